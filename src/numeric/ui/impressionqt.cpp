/*
 * Carries print jobs to a QPrinter through a painter that lives from debutTravail to finTravail.
 * ImprimeTravail installs the device, opens the job, lets the caller's function draw, closes the
 * job and has BilanTravail judge the printer's state. The program keeps one printer, made at first
 * use, changed by the settings dialog and replaced after a job that leaves it in a bad state.
 */
#include "numeric/ui/impressionqt.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdlib>
#include <memory>

#include "numeric/hooks.h"

TimpressionQt::TimpressionQt(QPrinter& imprimante) : imprimante_(imprimante) {}

TimpressionQt::~TimpressionQt() {
  if (peintre_) finTravail();
}

void TimpressionQt::debutTravail(const std::string& titre, bool paysage) {
  // The printer serves other jobs too: its orientation is noted here for finTravail to put back.
  // The job's own is set before the painter begins, as Qt asks for it to hold from the first page.
  orientation_ = static_cast<int>(imprimante_.pageLayout().orientation());
  orientationSauvee_ = true;
  imprimante_.setPageOrientation(paysage ? QPageLayout::Landscape : QPageLayout::Portrait);
  imprimante_.setDocName(QString::fromStdString(titre));
  peintre_ = std::make_unique<QPainter>(&imprimante_);
  // The printer's engine outlives the painter and keeps the last colour of
  // the job before (a graph's curve); a black pen equal to the painter's
  // own would not reach it, and the lines would come out in that colour.
  peintre_->setPen(Qt::white);
  peintre_->setPen(Qt::black);
  peintre_->setBackgroundMode(Qt::TransparentMode);
}

void TimpressionQt::finTravail() {
  if (peintre_) peintre_->end();
  peintre_.reset();
  // The flag lets a second call pass without touching the orientation.
  if (orientationSauvee_)
    imprimante_.setPageOrientation(static_cast<QPageLayout::Orientation>(orientation_));
  orientationSauvee_ = false;
}

void TimpressionQt::nouvellePage() { imprimante_.newPage(); }

// The whole sheet in device pixels, whereas largeurZone and hauteurZone give the printer's drawing
// area, inside the margins unless it prints full page.
int TimpressionQt::largeurPage() const { return imprimante_.pageLayout().fullRectPixels(imprimante_.resolution()).width(); }
int TimpressionQt::hauteurPage() const { return imprimante_.pageLayout().fullRectPixels(imprimante_.resolution()).height(); }
int TimpressionQt::largeurZone() const { return imprimante_.width(); }
int TimpressionQt::hauteurZone() const { return imprimante_.height(); }
bool TimpressionQt::paysage() const { return imprimante_.pageLayout().orientation() == QPageLayout::Landscape; }

void TimpressionQt::choisitPolice(const std::string& nom, int taille) {
  if (!peintre_) return;
  QFont f(QString::fromStdString(nom));
  f.setPointSize(taille > 0 ? taille : 10);
  peintre_->setFont(f);
  peintre_->setPen(Qt::black);
}

int TimpressionQt::hauteurLigne() const {
  // Measured for the printer's resolution, not the screen's: at 600 dpi, 10 points make about 83
  // pixels.
  return peintre_ ? std::abs(QFontMetrics(peintre_->font(), &imprimante_).height()) : 1;
}

int TimpressionQt::largeurTexte(const std::string& texte) const {
  return peintre_ ? QFontMetrics(peintre_->font(), &imprimante_).horizontalAdvance(QString::fromStdString(texte)) : 0;
}

void TimpressionQt::texte(int x, int y, const std::string& texte) {
  if (!peintre_) return;
  const QFontMetrics m(peintre_->font(), &imprimante_);
  // drawText wants the baseline while y is the top of the line: y = 100 with an ascent of 70 draws
  // at 170.
  peintre_->drawText(x, y + m.ascent(), QString::fromStdString(texte));
}

void TimpressionQt::trait(int x1, int y1, int x2, int y2) {
  if (peintre_) peintre_->drawLine(x1, y1, x2, y2);
}

bool ImprimeTravail(QPrinter& imprimante, bool paysage, const std::function<bool(QPainter&, int&)>& corps) {
  TimpressionQt peripherique(imprimante);
  ChoisitPeripheriqueImpression(&peripherique);
  int y = 0;
  ImprDebut(paysage, y);
  QPainter* p = peripherique.peintre();
  bool ok = ImprOuverte() && p;
  if (!ok)
    AfficheErreur(messageTravailNonOuvert);
  else
    ok = corps(*p, y);
  ImprFin();
  // Withdrawn before the local peripherique is destroyed, else the core would keep a dangling
  // pointer.
  ChoisitPeripheriqueImpression(nullptr);
  return BilanTravail(imprimante, ok);
}

namespace {

// Returned by reference so that BilanTravail can put another printer in its place.
std::unique_ptr<QPrinter>& imprimanteDuProgramme() {
  static std::unique_ptr<QPrinter> p;
  if (!p) {
    p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Freed with the application, before the platform it may hold.
    qAddPostRoutine([] { imprimanteDuProgramme().reset(); });
  }
  return p;
}

}  // namespace

QPrinter& ImprimanteCourante() { return *imprimanteDuProgramme(); }

bool ParametreImprimante(QWidget* parent) {
  QPrintDialog d(&ImprimanteCourante(), parent);
  d.setObjectName(QStringLiteral("PrinterSetupDialog"));
  return d.exec() == QDialog::Accepted;
}

bool BilanTravail(QPrinter& imprimante, bool ok) {
  const QPrinter::PrinterState etat = imprimante.printerState();
  // Once the job is closed the printer should be neither active nor in error; in either state the
  // result is false even when the drawing went well.
  if (etat != QPrinter::Active && etat != QPrinter::Error) return ok;
  if (ok) AfficheErreur("Impossible d'imprimer : erreur de l'imprimante");
  std::unique_ptr<QPrinter>& courante = imprimanteDuProgramme();
  // Only the program's own printer is replaced, its settings copied to the new one; a caller's
  // printer is left as it is.
  if (&imprimante == courante.get()) {
    auto neuve = std::make_unique<QPrinter>(QPrinter::HighResolution);
    neuve->setOutputFormat(imprimante.outputFormat());
    if (imprimante.outputFormat() == QPrinter::NativeFormat) neuve->setPrinterName(imprimante.printerName());
    neuve->setOutputFileName(imprimante.outputFileName());
    neuve->setPageLayout(imprimante.pageLayout());
    neuve->setColorMode(imprimante.colorMode());
    neuve->setDuplex(imprimante.duplex());
    // This frees the old printer, which imprimante still refers to: nothing after it may read
    // imprimante, and a reference taken earlier from ImprimanteCourante() must be asked for again.
    courante = std::move(neuve);
  }
  return false;
}
