/*
 * Shows the document's formulas as typeset blocks and offers the same page to the browser.
 * AfficheMathML writes the page, cuts it into laid-out blocks and asks the inner surface to size
 * itself; painting then walks those blocks again and hands each formula to DessineFormule. The
 * layout and the drawing must measure with the same font, which is why both build a
 * TmesureFormuleQt from the widget's font. The surface keeps no copy of the blocks and reads them
 * from its view.
 */
#include "exports/ui/vueformules.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "exports/mathml.h"
#include "exports/ui/aproposdlg.h"
#include "numeric/hooks.h"

namespace {
constexpr double tailleFormule = 20;
constexpr double marge = 16;
}  // namespace

QFont TmesureFormuleQt::police(double taille, TstyleFormule style) const {
  QFont f = base_;
  // Rounds to the nearest pixel, 13.6 giving 14, and keeps at least 1 because Qt refuses a pixel
  // size of zero.
  f.setPixelSize(std::max(1, static_cast<int>(taille + 0.5)));
  f.setItalic(style == TstyleFormule::italique);
  f.setBold(style == TstyleFormule::gras);
  return f;
}

double TmesureFormuleQt::largeur(std::string_view texte, double taille, TstyleFormule style) const {
  return QFontMetricsF(police(taille, style))
      .horizontalAdvance(QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
}
double TmesureFormuleQt::montee(double taille) const { return QFontMetricsF(police(taille, TstyleFormule::normal)).ascent(); }
double TmesureFormuleQt::descente(double taille) const {
  return QFontMetricsF(police(taille, TstyleFormule::normal)).descent();
}

void DessineFormule(QPainter& p, const TboiteFormule& b, double x0, double y0, const TmesureFormuleQt& mesure) {
  using T = TtraceFormule::Tgenre;
  for (const TtraceFormule& t : b.traces) {
    const double x = x0 + t.x, y = y0 + t.y, x2 = x0 + t.x2, y2 = y0 + t.y2;
    switch (t.genre) {
      case T::texte:
        p.setFont(mesure.police(t.taille, t.style));
        p.drawText(QPointF(x, y), QString::fromStdString(t.texte));
        break;
      case T::trait: p.drawLine(QPointF(x, y), QPointF(x2, y2)); break;
      case T::parentheseG:
      case T::parentheseD: {
        QPainterPath c;
        const bool g = t.genre == T::parentheseG;
        c.moveTo(g ? x2 : x, y);
        // The control point lies on the outer side, but a quadratic curve goes only halfway to it:
        // between x = 0 and x2 = 6 a left parenthesis has its ends at 6 and its belly at 3.
        c.quadTo(g ? x : x2, (y + y2) / 2, g ? x2 : x, y2);
        p.drawPath(c);
        break;
      }
      case T::accolade: p.drawLine(QPointF(x, y), QPointF(x, y2)); break;
      case T::racine: {
        QPainterPath r;
        // The sign starts 60 % of the way down, dips to the bottom at 35 % of the width and rises
        // to the top right corner: for a height of 20 it starts at 12.
        r.moveTo(x, (y + y2) * 0.5 + (y2 - y) * 0.1);
        r.lineTo(x + (x2 - x) * 0.35, y2);
        r.lineTo(x2, y);
        p.drawPath(r);
        break;
      }
    }
  }
}

class TvueFormules::Tsurface : public QWidget {
public:
  explicit Tsurface(TvueFormules& vue) : QWidget(&vue), vue_(vue) {
    setObjectName("SurfaceFormules");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
  }
  void dispose() {
    double l = 0, h = marge;
    for (const TblocFormule& b : vue_.blocs_) {
      l = std::max(l, b.boite.largeur);
      // These heights must equal the steps of paintEvent, otherwise the last blocks are cut off: a
      // title takes 1.6 × 20 = 32 pixels here, and 1.2 + 0.4 times the size there.
      h += (b.titre ? tailleFormule * 1.6 : b.boite.montee + b.boite.descente + tailleFormule * 0.8);
    }
    // Formulas are drawn indented by tailleFormule after the margin, hence the extra 20 pixels of
    // width.
    setMinimumSize(static_cast<int>(l + 2 * marge + tailleFormule), static_cast<int>(h + marge));
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    const TmesureFormuleQt mesure(font());
    double y = marge;
    for (const TblocFormule& b : vue_.blocs_) {
      if (b.titre) {
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(static_cast<int>(tailleFormule * 0.9));
        p.setFont(f);
        y += tailleFormule * 1.2;
        p.drawText(QPointF(marge, y), QString::fromStdString(b.texte));
        y += tailleFormule * 0.4;
        continue;
      }
      // y is the top of the block until here; DessineFormule wants the baseline, so the ascent is
      // added first and the descent after.
      y += b.boite.montee;
      DessineFormule(p, b.boite, marge + tailleFormule, y, mesure);
      y += b.boite.descente + tailleFormule * 0.8;
    }
  }

private:
  TvueFormules& vue_;
};

TvueFormules::TvueFormules(QWidget* parent) : QWidget(parent) {
  setObjectName("MathPlayerSheet");
  auto* l = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  etat_ = new QLabel(this);
  etat_->setObjectName("EtatFormules");
  auto* navigateur = new QPushButton("Ouvrir dans le navigateur", this);
  navigateur->setObjectName("NavigateurBtn");
  auto* desactiver = new QPushButton("Désactiver MathPlayer", this);
  desactiver->setObjectName("DesactiveBtn");
  haut->addWidget(etat_, 1);
  haut->addWidget(navigateur);
  haut->addWidget(desactiver);
  connect(desactiver, &QPushButton::clicked, this, &TvueFormules::desactive);
  l->addLayout(haut);
  defile_ = new QScrollArea(this);
  surface_ = new Tsurface(*this);
  defile_->setWidget(surface_);
  defile_->setWidgetResizable(true);
  l->addWidget(defile_, 1);
  connect(navigateur, &QPushButton::clicked, this, [this] {
    // The page may not have been written yet; if writing fails too, fichier_ stays empty and
    // nothing is opened.
    if (fichier_.isEmpty()) AfficheMathML();
    if (!fichier_.isEmpty() && !ouvreAdresseWeb(QUrl::fromLocalFile(fichier_)))
      AfficheErreur("Impossible d'ouvrir la page " + fichier_.toStdString());
  });
}

void TvueFormules::AfficheMathML() {
  std::string erreur;
  fichier_ = QString::fromStdString(::AfficheMathML(erreur));
  const TmesureFormuleQt mesure(font());
  blocs_ = DisposePage(pageMathML, tailleFormule, mesure);
  etat_->setText(fichier_.isEmpty() ? QString::fromStdString(erreur) : fichier_);
  // Must follow the assignment of blocs_, from which the surface computes its size.
  surface_->dispose();
}
