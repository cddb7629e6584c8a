/*
 * Edits the default colours, line styles and point motifs through four tabs over the settings
 * object coeur. The controls follow two paths. Those for the selected page, the selected curve and
 * the models pass each choice to coeur at once through signals, while the rest are loaded by
 * active and collected only in accept. The page and curve spin boxes act as selectors: changing
 * one makes montrePage or montreCourbe show that entry of the shared style tables.
 */
#include "graph/ui/optioncouleurdlg.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "docfiles/configfenetres.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/boitesgraphe.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

namespace {

constexpr int aideCouleurs = 54;
// Number of motifs requested for both the page and the curve motif boxes.
constexpr int nombreMotifsPage = 7;

// Makes a named spin box with its limits already set, so a value loaded later is clamped to them.
// The name goes through fromLatin1 and so should stay plain ASCII.
QSpinBox* spin(QWidget* parent, const char* nom, int mini, int maxi) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(nom));
  s->setRange(mini, maxi);
  return s;
}

}  // namespace

// Creates the controls and connects them, but loads no settings; exec does that through active.
// The connections at the end come after all the tabs because their handlers use controls created
// along the way.
TOptionCouleurDlg::TOptionCouleurDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionCouleurDlg"));
  setWindowTitle(QStringLiteral("Choix des couleurs par défaut"));
  auto* vbox = new QVBoxLayout(this);
  auto* onglets = new QTabWidget(this);
  onglets->setUsesScrollButtons(false);  // the four sheets' names shown whole
  vbox->addWidget(onglets);

  // ---- Pages
  auto* pages = new QWidget;
  auto* fp = new QFormLayout(pages);
  PageSE = spin(pages, "PageSE", 0, ToptionCouleur::pageMaxi);
  fp->addRow(QStringLiteral("Numéro de page"), PageSE);
  fp->addRow(new QLabel(QStringLiteral("(0 = page inactive)"), pages));
  CouleurComboPage = CreeBoiteCouleur(pages, QStringLiteral("CouleurComboPage"));
  fp->addRow(QStringLiteral("Couleur"), CouleurComboPage);
  LigneComboPage = CreeBoiteTrait(pages, QStringLiteral("LigneComboPage"));
  fp->addRow(QStringLiteral("Trait"), LigneComboPage);
  PointComboPage = CreeBoiteMotif(pages, QStringLiteral("PointComboPage"), nombreMotifsPage);
  fp->addRow(QStringLiteral("Motif"), PointComboPage);
  auto* reset = new QPushButton(QStringLiteral("RàZ"), pages);
  reset->setObjectName(QStringLiteral("ResetBtn"));
  fp->addRow(reset);
  auto* repere = new QGroupBox(QStringLiteral("Repérage des pages"), pages);
  auto* vr = new QHBoxLayout(repere);
  ReperePageRG = new QButtonGroup(this);
  int i = 0;
  // The order of these labels gives the ids 0, 1 and 2, which active and accept exchange directly
  // with coeur.reperePage. Reordering them would change the meaning of the stored value.
  for (const char* t : {"Trait", "Motif", "Couleur"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), repere);
    ReperePageRG->addButton(r, i++);
    vr->addWidget(r);
  }
  fp->addRow(repere);
  onglets->addTab(pages, QStringLiteral("&Pages"));

  // ---- Models
  auto* mod = new QWidget;
  auto* fm = new QFormLayout(mod);
  // Clearing the whole array first leaves slot 4, which belongs to no model, null rather than
  // undefined.
  for (QComboBox*& b : modeles) b = nullptr;
  for (int k = 1; k <= 4; ++k) {
    for (int signe : {1, -1}) {
      // Models use positive numbers and superpositions negative ones, shifted by 4 to index the
      // array: k = 3 fills slot 7 for the model and slot 1 for the superposition.
      const int m = signe * k;
      QComboBox* b = CreeBoiteCouleur(mod, QStringLiteral("Modele%1").arg(m));
      modeles[m + 4] = b;
      fm->addRow(signe > 0 ? QStringLiteral("Modéle %1").arg(k) : QStringLiteral("Superposition %1").arg(k), b);
      // b and m are captured by value since they change on each turn of the loop. activated is
      // emitted for a user's choice only, not when code sets the index, so filling the box does
      // not call CouleurModeleChange.
      connect(b, &QComboBox::activated, this, [this, b, m] { coeur.CouleurModeleChange(m, CouleurChoisie(b)); });
    }
  }
  onglets->addTab(mod, QStringLiteral("&Modéles"));

  // ---- Curves
  auto* courbes = new QWidget;
  auto* fc = new QFormLayout(courbes);
  CourbeSE = spin(courbes, "CourbeSE", 1, MaxOrdonnees);
  fc->addRow(QStringLiteral("Numéro de courbe"), CourbeSE);
  CouleurComboCourbe = CreeBoiteCouleur(courbes, QStringLiteral("CouleurComboCourbe"));
  fc->addRow(QStringLiteral("Couleur"), CouleurComboCourbe);
  PointComboCourbe = CreeBoiteMotif(courbes, QStringLiteral("PointComboCourbe"), nombreMotifsPage);
  fc->addRow(QStringLiteral("Motif"), PointComboCourbe);
  AxeColorCombo = CreeBoiteCouleur(courbes, QStringLiteral("AxeColorCombo"));
  fc->addRow(QStringLiteral("Couleur de la grille"), AxeColorCombo);
  WidthEcranSE = spin(courbes, "WidthEcranSE", 1, 5);
  fc->addRow(QStringLiteral("Epaisseur des traits"), WidthEcranSE);
  penWidthAxeSE = spin(courbes, "penWidthAxeSE", 1, 3);
  fc->addRow(QStringLiteral("Epaisseur des grilles"), penWidthAxeSE);
  TailleTickSE = spin(courbes, "TailleTickSE", 1, 3);
  fc->addRow(QStringLiteral("Taille des graduations"), TailleTickSE);
  onglets->addTab(courbes, QStringLiteral("Courbes"));

  // ---- Crosshair
  auto* ret = new QWidget;
  auto* vret = new QVBoxLayout(ret);
  auto* tang = new QGroupBox(QStringLiteral("Tangente"), ret);
  auto* ft = new QFormLayout(tang);
  TangenteColor = CreeBoiteCouleur(tang, QStringLiteral("TangenteColor"));
  ft->addRow(QStringLiteral("Couleur"), TangenteColor);
  TangenteCB = CreeBoiteTrait(tang, QStringLiteral("TangenteCB"));
  ft->addRow(QStringLiteral("Trait"), TangenteCB);
  MethodeTangenteColor = CreeBoiteCouleur(tang, QStringLiteral("MethodeTangenteColor"));
  ft->addRow(QStringLiteral("Méthode"), MethodeTangenteColor);
  vret->addWidget(tang);
  auto* reticule = new QGroupBox(QStringLiteral("Réticule"), ret);
  auto* fr = new QFormLayout(reticule);
  ReticuleColor = CreeBoiteCouleur(reticule, QStringLiteral("ReticuleColor"));
  fr->addRow(QStringLiteral("Couleur"), ReticuleColor);
  ReticuleCB = CreeBoiteTrait(reticule, QStringLiteral("ReticuleCB"));
  fr->addRow(QStringLiteral("Trait"), ReticuleCB);
  FondReticuleColor = CreeBoiteCouleur(reticule, QStringLiteral("FondReticuleColor"));
  fr->addRow(QStringLiteral("Fond du texte"), FondReticuleColor);
  vret->addWidget(reticule);
  auto* etiquette = new QGroupBox(QStringLiteral("Etiquette"), ret);
  auto* fe = new QFormLayout(etiquette);
  FondColor = CreeBoiteCouleur(etiquette, QStringLiteral("FondColor"));
  fe->addRow(QStringLiteral("Fond"), FondColor);
  vret->addWidget(etiquette);
  onglets->addTab(ret, QStringLiteral("Réticule"));

  // What applies at once.
  connect(PageSE, &QSpinBox::valueChanged, this, [this](int v) {
    coeur.page = v;
    montrePage();
  });
  connect(CouleurComboPage, &QComboBox::activated, this, [this] { coeur.CouleurPage(CouleurChoisie(CouleurComboPage)); });
  // The row number is cast straight to TPenStyle, so the rows of the box must follow the order of
  // that enum. The motif boxes depend on Tmotif in the same way.
  connect(LigneComboPage, &QComboBox::activated, this,
          [this](int s) { coeur.StylePage(static_cast<TPenStyle>(s)); });
  connect(PointComboPage, &QComboBox::activated, this, [this](int m) { coeur.MotifPage(static_cast<Tmotif>(m)); });
  // The boxes still show the values from before the reset, so the current page is displayed again
  // afterwards.
  connect(reset, &QPushButton::clicked, this, [this] {
    coeur.ResetBtnClick();
    montrePage();
  });
  connect(CourbeSE, &QSpinBox::valueChanged, this, [this](int v) {
    coeur.courbe = v;
    montreCourbe();
  });
  connect(CouleurComboCourbe, &QComboBox::activated, this,
          [this] { coeur.CouleurCourbeChange(CouleurChoisie(CouleurComboCourbe)); });
  connect(PointComboCourbe, &QComboBox::activated, this,
          [this](int m) { coeur.MotifCourbeChange(static_cast<Tmotif>(m)); });

  auto* boutons = BoutonsDialogue(this, {.aide = aideCouleurs});
  vbox->addWidget(boutons);
}

// Shows the colour, line style and motif of coeur.page, read from the shared tables and not from
// coeur. The page is clamped to 0..pageMaxi before it serves as an index.
void TOptionCouleurDlg::montrePage() {
  const auto n = static_cast<std::size_t>(std::clamp(coeur.page, 0, ToptionCouleur::pageMaxi));
  ChoisitCouleur(CouleurComboPage, couleurPage[n]);
  // A style above 4 is shown as row 4, so the box never receives a higher index.
  LigneComboPage->setCurrentIndex(std::min<int>(stylePage[n], 4));
  // The last row stands in for a motif the box does not offer: with 7 rows, motif 9 selects row 6.
  // Only the display is limited; the table keeps its value.
  PointComboPage->setCurrentIndex(std::min<int>(motifPage[n], PointComboPage->count() - 1));
}

// Curves are numbered from 1, so the clamp starts there and entry 0 of the tables is never shown.
void TOptionCouleurDlg::montreCourbe() {
  const auto k = static_cast<std::size_t>(std::clamp(coeur.courbe, 1, MaxOrdonnees));
  ChoisitCouleur(CouleurComboCourbe, static_cast<TCouleur>(couleurCourbe[k]));
  PointComboCourbe->setCurrentIndex(std::min(motifCourbe[k], PointComboCourbe->count() - 1));
}

// Refreshes coeur with FormActivate, then copies it to the controls.
void TOptionCouleurDlg::active() {
  coeur.FormActivate();
  const ToptionCouleur& c = coeur;
  PageSE->setValue(c.page);
  CourbeSE->setValue(c.courbe);
  // Called explicitly because setValue emits nothing when the spin box already holds that number,
  // and the boxes would then keep old contents.
  montrePage();
  montreCourbe();
  ReperePageRG->button(c.reperePage)->setChecked(true);
  ChoisitCouleur(AxeColorCombo, c.couleurAxe);
  WidthEcranSE->setValue(c.widthEcran);
  penWidthAxeSE->setValue(c.widthGrid);
  TailleTickSE->setValue(c.tailleTick);
  ChoisitCouleur(TangenteColor, c.couleurTangente);
  TangenteCB->setCurrentIndex(std::min<int>(c.styleTangente, 4));
  ChoisitCouleur(MethodeTangenteColor, c.couleurMethTangente);
  ChoisitCouleur(ReticuleColor, c.couleurReticule);
  ReticuleCB->setCurrentIndex(std::min<int>(c.styleReticule, 4));
  ChoisitCouleur(FondReticuleColor, c.fondReticule);
  ChoisitCouleur(FondColor, c.fondEtiquette);
  // Slot 4 is skipped because its pointer is null.
  for (int k = -4; k <= 4; ++k)
    if (k != 0) ChoisitCouleur(modeles[k + 4], couleurModele(k));
}

// Reloads the controls at each showing, so a dialog object used twice does not keep choices left
// over from a cancelled run. Calling active beforehand is not required.
int TOptionCouleurDlg::exec() {
  active();
  return QDialog::exec();
}

// Runs on OK. The page, curve and model choices are not copied here, as their handlers have
// already passed them on. OKBtnClick comes after the last field so that it sees them all, and the
// base accept then closes the dialog.
void TOptionCouleurDlg::accept() {
  ToptionCouleur& c = coeur;
  c.reperePage = std::max(0, ReperePageRG->checkedId());
  c.couleurAxe = CouleurChoisie(AxeColorCombo);
  c.widthEcran = WidthEcranSE->value();
  c.widthGrid = penWidthAxeSE->value();
  c.tailleTick = TailleTickSE->value();
  c.couleurTangente = CouleurChoisie(TangenteColor);
  // currentIndex is -1 when nothing is selected; max makes that style 0 instead of casting a
  // negative number.
  c.styleTangente = static_cast<TPenStyle>(std::max(0, TangenteCB->currentIndex()));
  c.couleurMethTangente = CouleurChoisie(MethodeTangenteColor);
  c.couleurReticule = CouleurChoisie(ReticuleColor);
  c.styleReticule = static_cast<TPenStyle>(std::max(0, ReticuleCB->currentIndex()));
  c.fondReticule = CouleurChoisie(FondReticuleColor);
  c.fondEtiquette = CouleurChoisie(FondColor);
  c.OKBtnClick();
  QDialog::accept();
}
