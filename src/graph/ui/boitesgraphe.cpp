/*
 * Builds the combo boxes for colours, pen styles and markers, and the icons of the first two. A
 * colour item carries its value as data, so colours are found by value wherever they stand in the
 * list. Pen styles and markers carry no data: their item index is the style or marker number, so
 * the order of the name tables matters.
 */
#include "graph/ui/boitesgraphe.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QVariant>

#include "graph/stylesgraphe.h"
#include "graph/ui/surfacepainter.h"

namespace {

struct TcouleurNommee {
  TCouleur couleur;
  const char* nom;
};
constexpr TcouleurNommee couleursNommees[] = {
    {clBlack, "Noir"},    {clMaroon, "Marron"},   {clGreen, "Vert"},      {clOlive, "Olive"},
    {clNavy, "Marine"},   {clPurple, "Pourpre"},  {clTeal, "Sarcelle"},   {clGray, "Gris"},
    {clSilver, "Argent"}, {clRed, "Rouge"},       {clLime, "Vert clair"}, {clYellow, "Jaune"},
    {clBlue, "Bleu"},     {clFuchsia, "Fuchsia"}, {clAqua, "Cyan"},       {clWhite, "Blanc"}};

// Same order as the styles table of IconeTrait: item 1, "Tirets", gets the Qt::DashLine icon.
constexpr const char* nomsTraits[] = {"Plein", "Tirets", "Pointillés", "Tiret point", "Mixte"};
constexpr const char* nomsMotifs[] = {"Croix",       "Croix diag.", "Cercle", "Carré", "Losange",
                                      "Disque",      "Carré plein", "Incertitude", "Echantillon",
                                      "Barre",       "Trait",       "Pixel",  "Reticule"};

}  // namespace

QIcon IconeCouleur(TCouleur c) {
  QPixmap p(14, 14);
  p.fill(TsurfacePainter::VersQColor(c));
  return QIcon(p);
}

// s indexes the table unchecked and must lie in 0..4. With the default width of 40 the line runs
// from x = 2 to x = 38.
QIcon IconeTrait(int s, int largeur) {
  QPixmap p(largeur, 12);
  p.fill(Qt::white);
  QPainter painter(&p);
  static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine};
  painter.setPen(QPen(Qt::black, 1, styles[s]));
  painter.drawLine(2, 6, largeur - 2, 6);
  return QIcon(p);
}

QComboBox* CreeBoiteCouleur(QWidget* parent, const QString& nomObjet) {
  auto* b = new QComboBox(parent);
  b->setObjectName(nomObjet);
  for (const auto& c : couleursNommees)
    b->addItem(IconeCouleur(c.couleur), QString::fromUtf8(c.nom), QVariant::fromValue(static_cast<uint>(c.couleur)));
  return b;
}

void ChoisitCouleur(QComboBox* boite, TCouleur c) {
  int i = boite->findData(QVariant::fromValue(static_cast<uint>(c)));
  // An unlisted colour gets its own item, named by eight hexadecimal digits: 0x80FF becomes
  // "$000080FF". The item stays, so choosing the same colour again finds it.
  if (i < 0) {
    boite->addItem(IconeCouleur(c), QStringLiteral("$%1").arg(c, 8, 16, QLatin1Char('0')).toUpper(),
                   QVariant::fromValue(static_cast<uint>(c)));
    i = boite->count() - 1;
  }
  boite->setCurrentIndex(i);
}

TCouleur CouleurChoisie(const QComboBox* boite) {
  // With no current item the data is invalid and toUInt gives 0.
  return static_cast<TCouleur>(boite->currentData().toUInt());
}

QComboBox* CreeBoiteTrait(QWidget* parent, const QString& nomObjet) {
  auto* b = new QComboBox(parent);
  b->setObjectName(nomObjet);
  for (int s = 0; s < 5; ++s) b->addItem(IconeTrait(s), QString::fromUtf8(nomsTraits[s]));
  return b;
}

QComboBox* CreeBoiteMotif(QWidget* parent, const QString& nomObjet, int n) {
  auto* b = new QComboBox(parent);
  b->setObjectName(nomObjet);
  // n is capped at the 13 names of the table; n = 6 lists "Croix" to "Disque", and zero or less
  // leaves the box empty.
  for (int m = 0; m < n && m < static_cast<int>(std::size(nomsMotifs)); ++m) b->addItem(QString::fromUtf8(nomsMotifs[m]));
  return b;
}

void RemplitListe(QComboBox* b, const TstrListe& l, int index) {
  b->clear();
  for (const std::string& s : l) b->addItem(QString::fromStdString(s));
  // Adding to an empty box already selects item 0, so the index is set last; -1 then leaves
  // nothing selected.
  b->setCurrentIndex(index);
}
