// The modelling options dialog.
#include "modelling/ui/optionmodeledlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "graph/stylesgraphe.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/couleurqt.h"

namespace {

// The box is created without a parent. The layouts passed here are already installed on a page or
// group box, so addWidget gives the box to that widget, which then owns it.
QCheckBox* boite(QLayout* l, const char* texte) {
  auto* b = new QCheckBox(QString::fromUtf8(texte));
  l->addWidget(b);
  return b;
}

// Returns the buttons in the order of a, b, c, and the index in the array is the option value that
// FormActivate reads and OKBtnClick writes. The layout makes the three buttons children of one
// group box, and Qt keeps radio buttons with the same parent exclusive, so the three groups don't
// disturb each other.
std::array<QRadioButton*, 3> groupe(QLayout* l, const char* titre, const char* a, const char* b,
                                    const char* c) {
  auto* g = new QGroupBox(QString::fromUtf8(titre));
  auto* lg = new QVBoxLayout(g);
  std::array<QRadioButton*, 3> r{new QRadioButton(QString::fromUtf8(a)),
                                 new QRadioButton(QString::fromUtf8(b)),
                                 new QRadioButton(QString::fromUtf8(c))};
  for (auto* x : r) lg->addWidget(x);
  l->addWidget(g);
  return r;
}

// The colours offered by the boxes (Windows colour values: red low byte).
const std::array<TCouleur, 16> couleursProposees = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};


// Selects colour c, adding it when the box doesn't offer it. With the 16 proposed colours,
// 0x123456 is not found (-1), is appended as entry 16 and becomes current. The lookup compares
// item data, so a colour must be stored as qulonglong here and in the constructor. A colour
// already added is found again on the next call and not duplicated.
void choisitCouleur(QComboBox* b, TCouleur c) {
  int i = b->findData(static_cast<qulonglong>(c));
  if (i < 0) {
    b->addItem(QString::number(c, 16), static_cast<qulonglong>(c));
    b->setItemData(b->count() - 1, EnQColor(c), Qt::DecorationRole);
    i = b->count() - 1;
  }
  b->setCurrentIndex(i);
}

}  // namespace

// Keeps a reference to g, which must therefore outlive the dialog. The controls are built and
// connected first and filled by FormActivate last, because it writes to nearly all of them.
TOptionModeleDlg::TOptionModeleDlg(TsetOptionModele& g, bool chi2Permis, QWidget* parent)
    : QDialog(parent), graphe(g), chi2Permis_(chi2Permis) {
  setWindowTitle(QString::fromUtf8(titreOptionsModele));
  auto* principal = new QVBoxLayout(this);
  auto* onglets = new QTabWidget;
  principal->addWidget(onglets);

  auto* calculs = new QWidget;
  auto* lc = new QVBoxLayout(calculs);
  Chi2CB = boite(lc, "Utilisation des incertitudes (χ²)");
  LevenbergCB = boite(lc, "Levenberg-Marquardt");
  RecuitCB = boite(lc, "Recuit");
  UnitParamCB = boite(lc, "Unités auto. des paramètres");
  AjusteOrigineCB = boite(lc, "Valeur initiale (équa. diff.)");
  AjusteOrigineCB->setToolTip(QStringLiteral(
      "Détermination de la valeur initiale lors de modélisation par équations différentielles"));
  ModelePagesIndependantesCB = boite(lc, "Modéle dépendant de la page");
  ModeleManuelCB = boite(lc, "Modélisation manuelle");
  AjustageAutoLinCB = boite(lc, "Ajustage automatique des modèles linéaires");
  auto* lmc = new QFormLayout;
  NbreMCSE = new QSpinBox;
  // The spin box clamps what setValue gives it, so a loaded count outside 16..1048576 is shown at
  // the nearest bound, and that bound is what OK stores.
  NbreMCSE->setRange(16, 1 << 20);
  lmc->addRow(QStringLiteral("Nombre Itérations Monte-Carlo"), NbreMCSE);
  lc->addLayout(lmc);
  UniteSICB = boite(lc, "Prise en compte des préfixes d'unité");
  IncertitudeHelpBtn = new QPushButton(QStringLiteral("Aide incertitudes "));
  lc->addWidget(IncertitudeHelpBtn);
  onglets->addTab(calculs, QStringLiteral("Calculs"));

  auto* affichage = new QWidget;
  auto* la = new QVBoxLayout(affichage);
  auto* correl = new QGroupBox(QStringLiteral("Coefficient de corrélation"));
  auto* lcor = new QHBoxLayout(correl);
  AfficheCorrel = boite(lcor, "Affichage du coefficient");
  LabelCorrel = new QLabel(QStringLiteral("Nombre de chiffres"));
  ChiffreCorrelSE = new QSpinBox;
  ChiffreCorrelSE->setRange(2, 9);
  lcor->addWidget(LabelCorrel);
  lcor->addWidget(ChiffreCorrelSE);
  la->addWidget(correl);
  EchelleModeleCB = boite(la, "Echelle selon modélisation");
  ExtrapoleModeleCB = boite(la, "Inter/Extrapolation des modèles");
  IncertitudeCB = boite(la, "Tracé des ellipses d'incertitudes");
  VisuAjusteCB = boite(la, "Tracé pendant l'ajustement");
  BandeConfianceCB = boite(la, "Affichage bande de confiance à 95%");
  BandePredictionCB = boite(la, "Affichage bande de prédiction à 95%");
  AffichePvaleur = boite(la, "P-valeurs");
  ModelePourCentCB = boite(la, "Affichage écart données-modèle en %");
  IncertParamRG = groupe(la, "Incertitudes sur les paramètres", "type", "à 95%", "les deux");
  ChiffreSignifRG = groupe(la, "Nombre de chiffres significatifs incertitude", "Eduscol : deux chiffres",
                           "GUM : deux si commence par 1 2 3 ", "Unique : un chiffre");
  CoeffEllipseRG = groupe(la, "Taille des ellipses", "u", "2.u", "3.u");
  onglets->addTab(affichage, QStringLiteral("Affichage"));

  auto* pageCouleurs = new QWidget;
  auto* lcouleurs = new QFormLayout(pageCouleurs);
  for (int k = 0; k < 8; ++k) {
    // Turns the box's position into the index couleurModele expects: k = 0..3 gives 1..4 and k =
    // 4..7 gives -1..-4. For k = 5 the tag is -(5 - 3) = -2, labelled "Superposition 2".
    const int tag = k < 4 ? k + 1 : -(k - 3);
    auto* b = new QComboBox;
    // FormActivate reads this property back to know which model colour the box shows.
    b->setProperty("Tag", tag);
    for (TCouleur c : couleursProposees) {
      // The text is the hexadecimal value without leading zeros (0x000080 reads "80"); the
      // decoration set next shows the colour itself.
      b->addItem(QString::number(c, 16), static_cast<qulonglong>(c));
      b->setItemData(b->count() - 1, EnQColor(c), Qt::DecorationRole);
    }
    couleurs[static_cast<std::size_t>(k)] = b;
    lcouleurs->addRow(k < 4 ? QStringLiteral("Modéle %1").arg(k + 1) : QStringLiteral("Superposition %1").arg(k - 3), b);
    // The signal activated comes from a choice by the user, not from setCurrentIndex, so filling
    // the boxes in FormActivate writes no colour back. The choice goes straight to couleurModele
    // without waiting for OK.
    connect(b, &QComboBox::activated, this, [b, tag] {
      couleurModele(tag) = static_cast<TCouleur>(b->currentData().toULongLong());
    });
  }
  OptionCouleursBtn = new QPushButton(QStringLiteral("Autres couleurs"));
  OptionCouleursBtn->setToolTip(QStringLiteral("Couleurs, motifs des courbes"));
  lcouleurs->addRow(OptionCouleursBtn);
  onglets->addTab(pageCouleurs, QStringLiteral("Couleurs"));

  // OK runs OKBtnClick, which calls accept() itself once the options are written. The buttons made
  // for the bar come back in faits and fill the public pointers.
  TboutonsFaits faits;
  QDialogButtonBox* barre = BoutonsDialogue(this, {.aide = aideOptionsModele,
                                                   .surOK = [this] { OKBtnClick(); },
                                                   .abandon = QStringLiteral("Annuler"),
                                                   .libelleAide = QStringLiteral("Aide")},
                                            &faits);
  OKBtn = faits.ok;
  CancelBtn = faits.abandon;
  HelpBtn = faits.aide;
  principal->addWidget(barre);

  // The signal toggled also fires when code changes the box, so this runs during FormActivate too.
  // The visibility of the digit count is read after ChangeCorrel, which is given the new state
  // first.
  connect(AfficheCorrel, &QCheckBox::toggled, this, [this](bool on) {
    options.afficheCorrel = on;
    options.ChangeCorrel();
    ChiffreCorrelSE->setVisible(options.chiffresCorrelVisible);
    LabelCorrel->setVisible(options.chiffresCorrelVisible);
  });
  // The hook is tested at each click because it may be unset; FormActivate greys the button in
  // that case.
  connect(OptionCouleursBtn, &QPushButton::clicked, this, [] {
    if (dialogueCouleursDefaut) dialogueCouleursDefaut();
  });
  connect(IncertitudeHelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideIncertitudes); });
  FormActivate();
}

// Reloads the core's options and copies them to the controls, so a new call drops edits not yet
// confirmed by OK. The name o is a reference and not a copy: it sees what the handlers change in
// options while the controls are being filled.
void TOptionModeleDlg::FormActivate() {
  options.Charge(graphe, chi2Permis_);
  const ToptionsModeleDlg& o = options;
  // A hidden box keeps its check state, so OKBtnClick still reads the loaded chi2 value back from
  // it.
  Chi2CB->setVisible(o.chi2Visible);
  Chi2CB->setChecked(o.chi2);
  LevenbergCB->setChecked(o.levenberg);
  RecuitCB->setChecked(o.recuit);
  UnitParamCB->setChecked(o.unitParam);
  AjusteOrigineCB->setChecked(o.ajusteOrigine);
  ModelePagesIndependantesCB->setChecked(o.pagesIndependantes);
  ModeleManuelCB->setChecked(o.modeleManuel);
  AjustageAutoLinCB->setChecked(o.ajustageAutoLin);
  NbreMCSE->setValue(o.nbreMonteCarlo);
  UniteSICB->setChecked(o.uniteSI);
  // If this changes the box, the toggled handler runs at once and calls ChangeCorrel before the
  // next line reads the options. If the state is the same no signal comes, so the visibility is
  // set explicitly below.
  AfficheCorrel->setChecked(o.afficheCorrel);
  ChiffreCorrelSE->setValue(o.chiffresCorrel);
  ChiffreCorrelSE->setVisible(o.chiffresCorrelVisible);
  LabelCorrel->setVisible(o.chiffresCorrelVisible);
  EchelleModeleCB->setChecked(o.echelleModele);
  ExtrapoleModeleCB->setChecked(o.extrapoleModele);
  IncertitudeCB->setChecked(o.incertitude);
  VisuAjusteCB->setChecked(o.visuAjuste);
  BandeConfianceCB->setChecked(o.bandeConfiance);
  BandePredictionCB->setChecked(o.bandePrediction);
  AffichePvaleur->setChecked(o.pvaleur);
  ModelePourCentCB->setChecked(o.modelePourCent);
  // The clamp keeps a stored value outside 0..2 from indexing past the array: 5 checks the third
  // button and -1 the first. OK then stores the clamped choice.
  IncertParamRG[static_cast<std::size_t>(std::clamp(o.incertParam, 0, 2))]->setChecked(true);
  ChiffreSignifRG[static_cast<std::size_t>(std::clamp(o.chiffreSignif, 0, 2))]->setChecked(true);
  CoeffEllipseRG[static_cast<std::size_t>(std::clamp(o.coeffEllipse, 0, 2))]->setChecked(true);
  for (QComboBox* b : couleurs) choisitCouleur(b, couleurModele(b->property("Tag").toInt()));
  OptionCouleursBtn->setEnabled(static_cast<bool>(dialogueCouleursDefaut));
}

// Copies the controls into options, then hands the graph's options to Valide. Apart from the
// colours, edits stay in the dialog until this point, so Cancel loses them.
void TOptionModeleDlg::OKBtnClick() {
  ToptionsModeleDlg& o = options;
  // Index of the checked button, or 0 when none is checked.
  auto item = [](const std::array<QRadioButton*, 3>& r) {
    for (int i = 0; i < 3; ++i)
      if (r[static_cast<std::size_t>(i)]->isChecked()) return i;
    return 0;
  };
  o.chi2 = Chi2CB->isChecked();
  o.levenberg = LevenbergCB->isChecked();
  o.recuit = RecuitCB->isChecked();
  o.unitParam = UnitParamCB->isChecked();
  o.ajusteOrigine = AjusteOrigineCB->isChecked();
  o.pagesIndependantes = ModelePagesIndependantesCB->isChecked();
  o.modeleManuel = ModeleManuelCB->isChecked();
  o.ajustageAutoLin = AjustageAutoLinCB->isChecked();
  o.nbreMonteCarlo = NbreMCSE->value();
  o.uniteSI = UniteSICB->isChecked();
  o.afficheCorrel = AfficheCorrel->isChecked();
  o.chiffresCorrel = ChiffreCorrelSE->value();
  o.echelleModele = EchelleModeleCB->isChecked();
  o.extrapoleModele = ExtrapoleModeleCB->isChecked();
  o.incertitude = IncertitudeCB->isChecked();
  o.visuAjuste = VisuAjusteCB->isChecked();
  o.bandeConfiance = BandeConfianceCB->isChecked();
  o.bandePrediction = BandePredictionCB->isChecked();
  o.pvaleur = AffichePvaleur->isChecked();
  o.modelePourCent = ModelePourCentCB->isChecked();
  o.incertParam = item(IncertParamRG);
  o.chiffreSignif = item(ChiffreSignifRG);
  o.coeffEllipse = item(CoeffEllipseRG);
  // Must follow all the copies above, since Valide works from the fields of options; accept()
  // comes last so that the dialog closes with the graph's options already handled.
  o.Valide(graphe);
  accept();
}
