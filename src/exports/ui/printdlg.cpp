/*
 * Prints the document or previews it, with the parts ticked by the user. The constructor loads the
 * kept choices from the ini file into cles_; showEvent applies them to the analysis windows'
 * groups and hideEvent stores them again. The print button and the preview both end in Imprime,
 * which sets the print device, gathers sources bound to the printer and runs ImprimeDocument. The
 * printer is one shared object, so settings made on it outlast a printout.
 */
#include "exports/ui/printdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>
#include <tuple>
#include <utility>

#include "datawindow/ui/fvaleurs.h"
#include "document/tables.h"
#include "exports/impressiondoc.h"
#include "exports/latex.h"
#include "exports/ui/choixexportqt.h"
#include "exports/ui/sourcesqt.h"
#include "graph/ui/actionsgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "numeric/ui/impressionqt.h"

// Upper limit of the copies box, read again at each showing; at 1 the box and its label are
// hidden.
int MaxCopies = 1;
void FixeMaxCopies(int n) { MaxCopies = n; }

TPrintDlg::TPrintDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintDlg");
  setWindowTitle("Impression");
  auto* l = new QVBoxLayout(this);
  choix_ = new TchoixExportQt(false, this);
  l->addWidget(choix_);
  auto* imprimer = new QGroupBox("Imprimer", this);
  auto* li = new QHBoxLayout(imprimer);
  date_ = new QCheckBox("date courante", imprimer);
  date_->setObjectName("DateCB");
  nomFichier_ = new QCheckBox("nom du fichier", imprimer);
  nomFichier_->setObjectName("NomFichierCB");
  grille_ = new QCheckBox("grilles de tableau", imprimer);
  grille_->setObjectName("GridPrintCB");
  for (QCheckBox* c : {date_, nomFichier_, grille_}) li->addWidget(c);
  l->addWidget(imprimer);
  auto* enteteGB = new QGroupBox("En-tête d'impression", this);
  auto* le = new QHBoxLayout(enteteGB);
  entete_ = new QLineEdit(enteteGB);
  entete_->setObjectName("EnteteEdit");
  le->addWidget(entete_);
  l->addWidget(enteteGB);
  auto* ligne = new QHBoxLayout;
  auto* copiesLabel = copiesLabel_ = new QLabel("Nombre de copies", this);
  copiesLabel->setObjectName("CopiesLabel");
  copies_ = new QSpinBox(this);
  copies_->setObjectName("CopiesSE");
  copies_->setRange(1, std::max(1, MaxCopies));
  ligne->addWidget(copiesLabel);
  ligne->addWidget(copies_);
  imprimantes_ = new QComboBox(this);
  imprimantes_->setObjectName("PrintCB");
  ligne->addWidget(imprimantes_);
  // The printer set-up, as the main window's "Param. imprimante".
  auto* parametres = new QPushButton("Imprimante", this);
  parametres->setObjectName("PrinterBtn");
  parametres->setToolTip("Paramètres de l'imprimante");
  ligne->addWidget(parametres);
  connect(parametres, &QPushButton::clicked, this, [this] { ParametreImprimante(this); });
  l->addLayout(ligne);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* ok = boutons->addButton("&Imprimer", QDialogButtonBox::AcceptRole);
  ok->setObjectName("PrintBtn");
  QPushButton* apercu = boutons->addButton("Aperçu", QDialogButtonBox::ActionRole);
  apercu->setObjectName("ApercuBtn");
  QPushButton* annuler = boutons->addButton("Annuler", QDialogButtonBox::RejectRole);
  annuler->setObjectName("CancelBtn");
  l->addWidget(boutons);
  connect(ok, &QPushButton::clicked, this, [this] {
    ImprimeSurImprimante();
    accept();
  });
  // Called by ImprimeSurImprimante when a destination is needed. A false result stops the
  // printing, and so does an empty choixDestination.
  choixDestination = [this](QPrinter&) { return ParametreImprimante(this); };
  connect(apercu, &QPushButton::clicked, this, &TPrintDlg::Apercu);
  connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
  // showEvent clears the list before filling it, which sends an empty name; that name must not
  // reach the printer.
  connect(imprimantes_, &QComboBox::currentTextChanged, this, [this](const QString& n) {
    if (!n.isEmpty()) imprimante().setPrinterName(n);
  });
  // FormCreate: the fourteen keys.
  TiniMemoire ini;
  if (!FichierIniUtilisateur.empty()) ini.Charge(FichierIniUtilisateur);
  // clesImpression and cles_ are indexed by one counter here and in EcritReglages, so a difference
  // in size stops the build.
  static_assert(std::size(clesImpression) == NbreClesImpression && std::tuple_size_v<decltype(cles_)> == NbreClesImpression);
  for (int k = 0; k < NbreClesImpression; ++k)
    cles_[static_cast<std::size_t>(k)] = ini.ReadBool("Impression", clesImpression[k], defautsImpression[k]);
  TchoixParties c;
  // These fixed positions must match those in EcritReglages. The keys of the analysis windows'
  // groups are found through clesPartie instead and wait in cles_ until showEvent.
  c.grandeurs = cles_[0];
  c.tableauVariab = cles_[1];
  c.modeleVariab = cles_[2];
  c.grapheVariab = cles_[3];
  c.tangente = cles_[4];
  c.tableauParam = cles_[6];
  choix_->lit(c);
  date_->setChecked(cles_[12]);
  nomFichier_->setChecked(cles_[13]);
  entete_->setText(QString::fromStdString(NomUtilisateur));
}

TPrintDlg::~TPrintDlg() = default;

QPrinter& TPrintDlg::imprimante() { return ImprimanteCourante(); }

// Returns false without printing when the user backs out. If an existing PDF file may not be
// replaced, the destination is asked for again and the name then chosen is tested in turn.
bool TPrintDlg::ImprimeSurImprimante() {
  QPrinter& p = imprimante();
  const bool pdf = p.outputFormat() == QPrinter::PdfFormat;
  // A PDF printer without a file name has no destination yet, so one is asked for before anything
  // else.
  const bool sansDestination = pdf && p.outputFileName().isEmpty();
  if (sansDestination && !(choixDestination && choixDestination(p))) return false;
  // A file already there (the last printout) is replaced only when the user
  // says so; else the box chooses another destination.
  while (pdf && !p.outputFileName().isEmpty() && QFileInfo::exists(p.outputFileName()) &&
         !RemplacementPermis(p.outputFileName().toStdString()))
    if (!(choixDestination && choixDestination(p))) return false;
  return Imprime(p);
}

namespace {

// Null for a group that has no keys; its boxes are then neither restored from cles_ nor saved into
// it.
const TclesPartie* clesPartie(const std::string& groupe) {
  for (const TclesPartie& c : clesParties)
    if (groupe == c.groupe) return &c;
  return nullptr;
}

}  // namespace

// cles_ is brought up to date before the ini file is considered, so even without a file the
// choices hold for the next showing of this dialog.
void TPrintDlg::EcritReglages() {
  const TchoixParties c = choix_->choix();
  cles_[0] = c.grandeurs;
  cles_[1] = c.tableauVariab;
  cles_[2] = c.modeleVariab;
  cles_[3] = c.grapheVariab;
  cles_[4] = c.tangente;
  cles_[6] = c.tableauParam;
  cles_[12] = date_->isChecked();
  cles_[13] = nomFichier_->isChecked();
  // The groups offered give their boxes; the others keep what was read.
  TsourcesExport s;
  // litAutres writes into a set of sources, so a bare one is built here from the group names noted
  // by showEvent, in the same order.
  for (const std::string& g : groupes_) {
    TpartieFenetre p;
    p.groupe = g;
    s.autres.push_back(std::move(p));
  }
  choix_->litAutres(s);
  for (const TpartieFenetre& p : s.autres)
    if (const TclesPartie* k = clesPartie(p.groupe)) {
      // A negative index means that the group has no key for that box, and its value is passed
      // over.
      for (const auto& [cle, valeur] : {std::pair{k->graphe, p.graphe}, std::pair{k->tableau, p.tableau},
                                        std::pair{k->modele, p.modelisation}})
        if (cle >= 0) cles_[static_cast<std::size_t>(cle)] = valeur;
    }
  if (FichierIniUtilisateur.empty()) return;
  // A failure is left unsaid.
  TiniFichier(FichierIniUtilisateur).Modifie([this](TiniMemoire& ini) {
    for (int k = 0; k < NbreClesImpression; ++k)
      ini.WriteBool("Impression", clesImpression[k], cles_[static_cast<std::size_t>(k)]);
    return true;
  });
}

void TPrintDlg::showEvent(QShowEvent* e) {
  TsourcesExport s = SourcesFenetres();
  // The analysis windows' groups open on the choices kept.
  groupes_.clear();
  // The kept values go into the sources first, because prepare sets up the boxes from them.
  for (TpartieFenetre& p : s.autres) {
    groupes_.push_back(p.groupe);
    if (const TclesPartie* k = clesPartie(p.groupe)) {
      if (k->graphe >= 0) p.graphe = cles_[static_cast<std::size_t>(k->graphe)];
      if (k->tableau >= 0) p.tableau = cles_[static_cast<std::size_t>(k->tableau)];
      if (k->modele >= 0) p.modelisation = cles_[static_cast<std::size_t>(k->modele)];
    }
  }
  choix_->prepare(s);
  grille_->setChecked(GrilleImpression);
  // FixeMaxCopies may have changed the limit since the constructor ran. A limit of 0 or less still
  // gives the range 1 to 1.
  copies_->setRange(1, std::max(1, MaxCopies));
  copies_->setValue(1);
  copies_->setVisible(MaxCopies > 1);
  copiesLabel_->setVisible(MaxCopies > 1);
  const QStringList noms = QPrinterInfo::availablePrinterNames();
  imprimantes_->clear();
  imprimantes_->addItems(noms);
  imprimantes_->setVisible(noms.size() > 1);
  entete_->setText(QString::fromStdString(NomUtilisateur));
  QDialog::showEvent(e);
}

// Hiding covers the ways of closing the dialog, Annuler included, so the choices are kept even
// when nothing is printed.
void TPrintDlg::hideEvent(QHideEvent* e) {
  EcritReglages();
  QDialog::hideEvent(e);
}

bool TPrintDlg::Imprime(QPrinter& imprimante) {
  imprimante.setCopyCount(copies_->value());
  imprimante.setDocName(QString("Korvanel ") + QString::fromStdString(nomFichierDocument));
  FixeGrilleImpression(grille_->isChecked());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  TimpressionQt peripherique(imprimante);
  // The device is a local object handed out by pointer, so the pointer must be withdrawn before
  // the method ends. That is the nullptr call below, and the catch lets an exception thrown while
  // printing get that far.
  ChoisitPeripheriqueImpression(&peripherique);
  TsourcesExport s = SourcesFenetres(&imprimante, &peripherique);
  // The state of the boxes must be in s before ImprimeDocument reads it; SourcesFenetres has just
  // built s afresh.
  choix_->litAutres(s);
  TchoixParties c = choix_->choix();
  c.titre = entete_->text().toStdString();
  c.date = date_->isChecked();
  c.nomFichier = nomFichier_->isChecked();
  bool ok = false;
  try {
    ok = ImprimeDocument(c, s, DateImpression());
  } catch (const std::exception& ex) {
    AfficheErreur(ex.what());
  }
  ChoisitPeripheriqueImpression(nullptr);
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  // The printer is shared, so 3 copies asked for now would carry over to the next job. The count
  // is left alone while a job is active, when Qt refuses such changes.
  if (imprimante.printerState() != QPrinter::Active) imprimante.setCopyCount(1);
  // BilanTravail has the last word: its result replaces that of ImprimeDocument and is what the
  // caller gets.
  ok = BilanTravail(imprimante, ok);
  if (FValeurs) FValeurs->TraceGrid();
  return ok;
}

void TPrintDlg::Apercu() {
  QPrintPreviewDialog apercu(&ImprimanteCourante(), this);
  apercu.setObjectName("ApercuImpression");
  // The preview asks for its pages on opening and again when the page set-up changes, so Imprime
  // can run several times, reading the boxes each time.
  connect(&apercu, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Imprime(*p); });
  apercu.exec();
}

TPrintDlg& PrintDlg(QWidget* parent) {
  static QPointer<TPrintDlg> d;
  // QPointer turns null if the parent deletes the dialog, and the next call then creates another;
  // while the dialog lives, parent is ignored.
  if (!d) d = new TPrintDlg(parent);
  return *d;
}
