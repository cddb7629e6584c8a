/*
 * Edits the entries of listeIndicateurs in place: the selected row of IndicateurCB gives
 * indicateur_, affiche copies its values into the widgets, and each widget's handler writes the
 * user's change straight back into the same object. The colour bar holds the same pointer, so a
 * repaint is enough to show a change of pKa, dpka or colour. Rows of IndicateurCB and positions in
 * listeIndicateurs must stay aligned, since the row number is the only link between them.
 * miseAJour_ mutes the selection signal while the rows are being rebuilt or added.
 */
#include "document/ui/indicateurdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/ui/couleurqt.h"

TindicateurDlg* indicateurDlg = nullptr;

namespace {


// One decimal and three significant digits, with the user's separator: the fields show a shortened
// text, while the indicator holds the full double.
QString texteReel(double v) {
  return QString::fromStdString(FormatFixe(v, 3, 1, separateurDecimal));
}

// nom is UTF-8 and only displayed; couleur becomes the item's data, by which choisitCouleur finds
// the row. Red is the low byte: 0x000080 is red 128, green 0, blue 0.
struct CouleurNommee {
  const char* nom;
  TCouleur couleur;
};
// Colours offered by the colour boxes (0x00BBGGRR).
constexpr CouleurNommee couleursProposees[] = {
    {"Noir", 0x000000},    {"Bordeaux", 0x000080}, {"Vert foncé", 0x008000},
    {"Olive", 0x008080},   {"Marine", 0x800000},   {"Violet", 0x800080},
    {"Sarcelle", 0x808000}, {"Gris", 0x808080},    {"Argent", 0xC0C0C0},
    {"Rouge", 0x0000FF},   {"Vert", 0x00FF00},     {"Jaune", 0x00FFFF},
    {"Bleu", 0xFF0000},    {"Fuchsia", 0xFF00FF},  {"Cyan", 0xFFFF00},
    {"Blanc", 0xFFFFFF},   {"Orange", 0x0F45FF},   {"Rose", 0x4154FE},
};

QPixmap pastille(TCouleur c) {
  QPixmap p(16, 12);
  p.fill(EnQColor(c));
  return p;
}

}  // namespace

// ---- Colour bar --------------------------------------------------------------------------

TbarreIndicateur::TbarreIndicateur(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 24);
}

// Keeps the pointer, not a copy: the indicator must outlive its display here, and whoever changes
// its fields must call update() on the bar. Null empties the bar.
void TbarreIndicateur::setIndicateur(Tindicateur* ind) {
  indicateur_ = ind;
  update();
}

void TbarreIndicateur::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!indicateur_) {
    p.fillRect(rect(), palette().window());
    return;
  }
  const int largeur = width();
  for (int x = 0; x <= largeur; ++x) {
    // The position is scaled to pH 0..14: in a bar 200 wide, x = 100 gives pH 7. At width 0 the
    // loop still runs once, hence the test before dividing.
    const double ph = largeur > 0 ? x * 14.0 / largeur : 0;
    p.setPen(EnQColor(indicateur_->couleurph(ph)));
    p.drawLine(x, 0, x, height());
  }
}

// ---- Dialog ----------------------------------------------------------------------------------

TindicateurDlg::TindicateurDlg(QWidget* parent, bool chargeFichiers) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Indicateurs acide base"));
  setObjectName(QStringLiteral("indicateurDlg"));
  PaintBox1 = new TbarreIndicateur(this);
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  Label2 = new QLabel(QStringLiteral("Couleur acide"), this);
  Label3 = new QLabel(QStringLiteral("Couleur base"), this);
  acideCB = new QComboBox(this);
  acideCB->setObjectName(QStringLiteral("acideCB"));
  baseCB = new QComboBox(this);
  baseCB->setObjectName(QStringLiteral("baseCB"));
  // The colour is stored as uint in both boxes; findData in choisitCouleur and toUInt in
  // couleurChange rely on that same type.
  for (QComboBox* b : {acideCB, baseCB})
    for (const CouleurNommee& c : couleursProposees)
      b->addItem(QIcon(pastille(c.couleur)), QString::fromUtf8(c.nom),
                 QVariant::fromValue<uint>(c.couleur));
  nomEdit = new QLineEdit(this);
  nomEdit->setObjectName(QStringLiteral("nomEdit"));
  IndicateurCB = new QComboBox(this);
  IndicateurCB->setObjectName(QStringLiteral("IndicateurCB"));
  pkaEdit = new QLineEdit(this);
  pkaEdit->setObjectName(QStringLiteral("pkaEdit"));
  dpkaEdit = new QLineEdit(this);
  dpkaEdit->setObjectName(QStringLiteral("dpkaEdit"));
  SaveBtn = new QPushButton(QStringLiteral("Sauver"), this);
  SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
  AddBtn = new QPushButton(QStringLiteral("Ajouter"), this);
  AddBtn->setObjectName(QStringLiteral("AddBtn"));
  ResetBtn = new QPushButton(QStringLiteral("RàZ"), this);
  ResetBtn->setObjectName(QStringLiteral("ResetBtn"));
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // Buttons of a QDialog are auto-default unless told otherwise; with this off for all four, Enter
  // in a field ends the edit without also pressing a button.
  BitBtn1->setDefault(false);
  BitBtn1->setAutoDefault(false);
  for (QPushButton* b : {SaveBtn, AddBtn, ResetBtn}) b->setAutoDefault(false);

  auto* grille = new QGridLayout;
  grille->addWidget(IndicateurCB, 0, 0, 1, 2);
  grille->addWidget(new QLabel(QStringLiteral("Nom"), this), 1, 0);
  grille->addWidget(nomEdit, 1, 1);
  grille->addWidget(new QLabel(QStringLiteral("pKa"), this), 2, 0);
  grille->addWidget(pkaEdit, 2, 1);
  grille->addWidget(new QLabel(QStringLiteral("dpKa"), this), 3, 0);
  grille->addWidget(dpkaEdit, 3, 1);
  grille->addWidget(Label2, 4, 0);
  grille->addWidget(acideCB, 4, 1);
  grille->addWidget(Label3, 5, 0);
  grille->addWidget(baseCB, 5, 1);
  auto* boutons = new QHBoxLayout;
  for (QPushButton* b : {AddBtn, SaveBtn, ResetBtn, BitBtn1}) boutons->addWidget(b);
  auto* principal = new QVBoxLayout(this);
  principal->addWidget(PaintBox1);
  principal->addLayout(grille);
  principal->addLayout(boutons);

  // currentIndexChanged also fires when the code moves the selection, which remplitListe uses on
  // purpose; miseAJour_ blocks it when that is unwanted.
  connect(IndicateurCB, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
    if (!miseAJour_) IndicateurCBChange();
  });
  // activated and textEdited fire for user actions only, so affiche can fill the boxes and fields
  // without its values being written back.
  connect(acideCB, qOverload<int>(&QComboBox::activated), this, [this](int) { couleurChange(true); });
  connect(baseCB, qOverload<int>(&QComboBox::activated), this, [this](int) { couleurChange(false); });
  connect(pkaEdit, &QLineEdit::textEdited, this, [this] { pkaChange(false); });
  connect(pkaEdit, &QLineEdit::editingFinished, this, [this] { pkaChange(true); });
  connect(dpkaEdit, &QLineEdit::textEdited, this, [this] { dpkaChange(false); });
  connect(dpkaEdit, &QLineEdit::editingFinished, this, [this] { dpkaChange(true); });
  connect(nomEdit, &QLineEdit::editingFinished, this, [this] {
    if (indicateur_) indicateur_->nom = nomEdit->text().toStdString();
  });
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(ResetBtn, &QPushButton::clicked, this, [this] { ResetBtnClick(); });
  // Closing neither applies nor undoes anything: the edits are already in the indicators.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  if (chargeFichiers) listeIndicateurs.InitialiseDossiers();
  if (listeIndicateurs.Count() == 0) listeIndicateurs.AjouteStandard();
  // Must come after the connections: the first indicator is displayed through the selection
  // signal.
  remplitListe();
}

void TindicateurDlg::remplitListe() {
  miseAJour_ = true;
  IndicateurCB->clear();
  for (const auto& ind : listeIndicateurs.indicateurs)
    IndicateurCB->addItem(QString::fromStdString(ind->nom));
  miseAJour_ = false;
  // The first addItem into an empty box already selects row 0, with the signal muted. Going
  // through -1 makes the next call a real change, so that IndicateurCBChange runs. With no rows
  // the index stays at -1 and no signal comes, hence the direct call below.
  IndicateurCB->setCurrentIndex(-1);
  IndicateurCB->setCurrentIndex(IndicateurCB->count() > 0 ? 0 : -1);
  if (IndicateurCB->count() == 0) IndicateurCBChange();
}

void TindicateurDlg::IndicateurCBChange() {
  indicateur_ = listeIndicateurs.Item(IndicateurCB->currentIndex());
  affiche();
}

// A colour absent from the box gets its own row, named in hexadecimal (0xABCDEF gives
// "$00ABCDEF"). The row stays, so the next search finds it.
void TindicateurDlg::choisitCouleur(QComboBox* boite, TCouleur c) {
  int i = boite->findData(QVariant::fromValue<uint>(c));
  if (i < 0) {
    const QString nom = QStringLiteral("$%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
    boite->addItem(QIcon(pastille(c)), nom, QVariant::fromValue<uint>(c));
    i = boite->count() - 1;
  }
  boite->setCurrentIndex(i);
}

// Without an indicator the fields are emptied and disabled, and the colour boxes keep their last
// choice, greyed.
void TindicateurDlg::affiche() {
  const bool actif = indicateur_ != nullptr;
  for (QWidget* w : std::initializer_list<QWidget*>{nomEdit, pkaEdit, dpkaEdit, acideCB, baseCB})
    w->setEnabled(actif);
  if (actif) {
    pkaEdit->setText(texteReel(indicateur_->pKa));
    dpkaEdit->setText(texteReel(indicateur_->dpka));
    choisitCouleur(acideCB, indicateur_->couleurAcide());
    choisitCouleur(baseCB, indicateur_->couleurBase());
    nomEdit->setText(QString::fromStdString(indicateur_->nom));
  } else {
    pkaEdit->clear();
    dpkaEdit->clear();
    nomEdit->clear();
  }
  PaintBox1->setIndicateur(indicateur_);
}

void TindicateurDlg::couleurChange(bool acide) {
  if (!indicateur_) return;
  QComboBox* b = acide ? acideCB : baseCB;
  const TCouleur c = b->currentData().toUInt();
  if (acide)
    indicateur_->setCouleurAcide(c);
  else
    indicateur_->setCouleurBase(c);
  PaintBox1->update();
}

// While typing (fin false), text that gives no finite number is left alone so that the user can go
// on, and the last good value stays in force. When the edit ends (fin true), that value is put
// back in the field.
void TindicateurDlg::pkaChange(bool fin) {
  if (!indicateur_) return;
  const double v = StrToReel(pkaEdit->text().toStdString());
  if (std::isfinite(v)) {
    indicateur_->pKa = v;
    PaintBox1->update();
  } else if (fin) {
    pkaEdit->setText(texteReel(indicateur_->pKa));
  }
}

void TindicateurDlg::dpkaChange(bool fin) {
  if (!indicateur_) return;
  const double v = StrToReel(dpkaEdit->text().toStdString());
  if (std::isfinite(v)) {
    indicateur_->dpka = v;
    PaintBox1->update();
  } else if (fin) {
    dpkaEdit->setText(texteReel(indicateur_->dpka));
  }
}

void TindicateurDlg::AddBtnClick() {
  indicateur_ = listeIndicateurs.Ajoute();
  // indicateur_ is already the new entry, so the signal is muted and affiche called once. Adding
  // the row at the end relies on Ajoute placing the entry last in the list.
  miseAJour_ = true;
  IndicateurCB->addItem(QString::fromStdString(indicateur_->nom));
  IndicateurCB->setCurrentIndex(IndicateurCB->count() - 1);
  miseAJour_ = false;
  affiche();
}

void TindicateurDlg::SaveBtnClick() {
  // No field needs collecting first, the handlers having kept the indicators up to date.
  if (!listeIndicateurs.Sauve()) AfficheErreur("Erreur d'écriture du fichier");
}

void TindicateurDlg::ResetBtnClick() {
  const bool ok = listeIndicateurs.RaZ();
  // Refilled whatever the result, and before the message: indicateur_ and the bar must not keep
  // pointing at entries from before the reset.
  remplitListe();
  if (!ok) AfficheErreur("Erreur d'écriture du fichier");
}
