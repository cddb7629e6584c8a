/*
 * Edits the statistics settings through two partners: r_ holds the stored values, while options
 * works out the name lists, the selections and which fields show for the chosen class mode.
 * showEvent loads both into the widgets, a click on a class button goes through options and
 * refreshes the lists, and accept checks the number fields before writing anything back. prepare
 * belongs before showing, because it clears settings in r_ that showEvent then copies to the check
 * boxes.
 */
#include "analysis/ui/statoptdlg.h"
#include "numeric/ui/boutonsdialogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include "numeric/hooks.h"
#include "numeric/ui/chaineqt.h"

namespace {
// The position in this table is the class mode itself: it is passed to ClicClasse and stored in
// r_.classe, so reordering the texts would change what saved settings mean.
const char* textesClasses[5] = {"Automatique", "Nombre de classes imposé", "Amplitude des classes imposée",
                                "Effectif et moyenne donnés", "Fréquence et moyenne données"};
}  // namespace

TStatOptDlg::TStatOptDlg(TreglagesStat& reglages, QWidget* parent)
    : QDialog(parent), options(reglages), r_(reglages) {
  setObjectName("StatOptDlg");
  setWindowTitle("Statistique");
  auto* h = new QHBoxLayout(this);
  auto* gauche = new QVBoxLayout;
  auto* classes = new QGroupBox("Classes", this);
  auto* vc = new QVBoxLayout(classes);
  for (int i = 0; i < 5; ++i) {
    classe[i] = new QRadioButton(textesClasses[i], classes);
    vc->addWidget(classe[i]);
    // clicked comes from the user and not from setChecked, so loading the stored mode in showEvent
    // does not run ClicClasse.
    connect(classe[i], &QRadioButton::clicked, this, [this, i] {
      options.ClicClasse(i);
      remplit();
    });
  }
  auto* g = new QGridLayout;
  LabelNombre = new QLabel("Nombre", classes);
  NombreSpin = new QSpinBox(classes);
  NombreSpin->setRange(3, 30);
  LabelAmplitude = new QLabel("Amplitude", classes);
  EditAmplitude = new QLineEdit(classes);
  LabelDebut = new QLabel("Début", classes);
  EditDebut = new QLineEdit(classes);
  g->addWidget(LabelNombre, 0, 0);
  g->addWidget(NombreSpin, 0, 1);
  g->addWidget(LabelAmplitude, 1, 0);
  g->addWidget(EditAmplitude, 1, 1);
  g->addWidget(LabelDebut, 2, 0);
  g->addWidget(EditDebut, 2, 1);
  vc->addLayout(g);
  gauche->addWidget(classes);
  auto* nom = new QGroupBox("Nom", this);
  auto* vn = new QVBoxLayout(nom);
  ListeGr = new QListWidget(nom);
  vn->addWidget(ListeGr);
  gauche->addWidget(nom);
  EffectifGB = new QGroupBox("Effectif", this);
  auto* ve = new QVBoxLayout(EffectifGB);
  EffectifCB = new QComboBox(EffectifGB);
  EffectifCB->setToolTip("Nom de la variable donnant l'effectif");
  ve->addWidget(EffectifCB);
  gauche->addWidget(EffectifGB);
  h->addLayout(gauche);

  auto* droite = new QVBoxLayout;
  auto* graphe = new QGroupBox("Affichage graphique", this);
  auto* vg = new QGridLayout(graphe);
  intSigmaCB = new QCheckBox("m ±", graphe);
  NsigmaSE = new QSpinBox(graphe);
  NsigmaSE->setRange(1, 3);
  vg->addWidget(intSigmaCB, 0, 0);
  vg->addWidget(NsigmaSE, 0, 1);
  vg->addWidget(new QLabel("s", graphe), 0, 2);
  intSigmaMoyCB = new QCheckBox("m ±", graphe);
  NsigmaMoySE = new QSpinBox(graphe);
  NsigmaMoySE->setRange(1, 3);
  vg->addWidget(intSigmaMoyCB, 1, 0);
  vg->addWidget(NsigmaMoySE, 1, 1);
  vg->addWidget(new QLabel("u(m)", graphe), 1, 2);
  int ligne = 2;
  // The boxes and textes must keep the same order. ligne starts at 2, below the two sigma rows, so
  // row 2 takes textes[0] and row 8 takes textes[6].
  for (QCheckBox** c : {&CourbeGaussCB, &DistributionCB, &MoyenneCB, &CourbePoissonCB, &CourbeBinomeCB, &GrilleCB,
                        &SuperPagesCB}) {
    static const char* textes[] = {"Courbe de Gauss", "Distribution", "Moyenne", "Distribution de Poisson",
                                   "Distribution binomiale", "Tracé de grille", "Superposition des pages"};
    *c = new QCheckBox(textes[ligne - 2], graphe);
    vg->addWidget(*c, ligne++, 0, 1, 3);
  }
  droite->addWidget(graphe);
  auto* cible = new QGroupBox("Référence", this);
  auto* gc = new QGridLayout(cible);
  EditCible = new QLineEdit(cible);
  EditIncertCible = new QLineEdit(cible);
  gc->addWidget(new QLabel(" Valeur : ", cible), 0, 0);
  gc->addWidget(EditCible, 0, 1);
  gc->addWidget(new QLabel(" Incert. type : ", cible), 1, 0);
  gc->addWidget(EditIncertCible, 1, 1);
  droite->addWidget(cible);
  droite->addWidget(new QLabel("s=écart type d'échantillon", this));
  droite->addWidget(new QLabel("u(m)=incertitude-type sur la moyenne", this));
  droite->addWidget(BoutonsDialogue(this, {.aide = 56}));
  h->addLayout(droite);
}

// Hiding a box is not enough: its setting is cleared too, so that a choice kept from an earlier
// use does not stay on where the user cannot see it.
void TStatOptDlg::prepare(bool poissonPermis, bool plusieursPages) {
  CourbePoissonCB->setVisible(poissonPermis);
  CourbeBinomeCB->setVisible(poissonPermis);
  if (!poissonPermis) {
    r_.poisson = r_.binome = false;
  }
  SuperPagesCB->setVisible(plusieursPages);
  if (!plusieursPages) r_.superposition = false;
}

// Rebuilds both lists from options, so the selections shown are those options holds and not the
// ones on screen before. A choixNom outside the list, such as -1, selects no row.
void TStatOptDlg::remplit() {
  ListeGr->clear();
  for (const auto& n : options.noms) ListeGr->addItem(enQt(n));
  if (options.choixNom >= 0 && options.choixNom < ListeGr->count()) ListeGr->setCurrentRow(options.choixNom);
  EffectifCB->clear();
  for (const auto& n : options.effectifs) EffectifCB->addItem(enQt(n));
  EffectifCB->setCurrentIndex(options.choixEffectif);
  montre();
}

void TStatOptDlg::montre() {
  // A spin box lowers its value to fit a new maximum: with 25 shown and a maximum of 20, it
  // becomes 20.
  NombreSpin->setMaximum(options.nombreMaxi);
  LabelNombre->setVisible(options.nombreVisible);
  NombreSpin->setVisible(options.nombreVisible);
  for (QWidget* w : {static_cast<QWidget*>(LabelAmplitude), static_cast<QWidget*>(EditAmplitude),
                     static_cast<QWidget*>(LabelDebut), static_cast<QWidget*>(EditDebut)})
    w->setVisible(options.amplitudeVisible);
  EffectifGB->setVisible(options.effectifVisible);
  EffectifGB->setTitle(enQt(options.effectifTitre));
}

// Activation runs before remplit, which reads the lists and visibility flags from options. The
// check boxes and fields come straight from r_.
void TStatOptDlg::showEvent(QShowEvent* e) {
  options.Activation();
  // A stored mode outside the table is brought to its nearest end, so 7 checks the fifth button.
  classe[std::clamp(r_.classe, 0, 4)]->setChecked(true);
  // The limit is widened before the value is set, since an earlier showing may have left a lower
  // one that would cut the stored count. The limit for the current data comes back through
  // remplit, which ends in montre.
  NombreSpin->setMaximum(32);
  NombreSpin->setValue(r_.nombreClasses);
  EditAmplitude->setText(enQt(r_.amplitude));
  EditDebut->setText(enQt(r_.debut));
  intSigmaCB->setChecked(r_.sigma);
  NsigmaSE->setValue(r_.nSigma);
  intSigmaMoyCB->setChecked(r_.sigmaMoy);
  NsigmaMoySE->setValue(r_.nSigmaMoy);
  CourbeGaussCB->setChecked(r_.gauss);
  DistributionCB->setChecked(r_.distribution);
  MoyenneCB->setChecked(r_.moyenne);
  CourbePoissonCB->setChecked(r_.poisson);
  CourbeBinomeCB->setChecked(r_.binome);
  GrilleCB->setChecked(r_.grille);
  SuperPagesCB->setChecked(r_.superposition);
  EditCible->setText(enQt(r_.cible));
  EditIncertCible->setText(enQt(r_.incertCible));
  remplit();
  QDialog::showEvent(e);
}

void TStatOptDlg::accept() {
  // A number field that does not read keeps the dialog open, settings as they were.
  QLineEdit* const champs[] = {EditAmplitude, EditDebut, EditCible, EditIncertCible};
  // faux is an index into champs, so the texts passed below must stay in the same order as that
  // array. With a wrong third text, for example, index 2 gives the focus to EditCible.
  int faux = -1;
  const std::string erreur = ToptionsStat::ErreurNombres(
      {enStd(EditAmplitude->text()), enStd(EditDebut->text()), enStd(EditCible->text()),
       enStd(EditIncertCible->text())},
      faux);
  if (!erreur.empty()) {
    AfficheErreur(erreur);
    champs[faux]->setFocus();
    champs[faux]->selectAll();
    return;
  }
  // The two list selections must reach options before OK is called, since options does not read
  // the widgets itself.
  options.choixNom = ListeGr->currentRow();
  options.choixEffectif = EffectifCB->currentIndex();
  options.OK();
  // If no button is checked, r_.classe keeps its value.
  for (int i = 0; i < 5; ++i)
    if (classe[i]->isChecked()) r_.classe = i;
  r_.nombreClasses = NombreSpin->value();
  r_.amplitude = enStd(EditAmplitude->text());
  r_.debut = enStd(EditDebut->text());
  r_.sigma = intSigmaCB->isChecked();
  r_.nSigma = NsigmaSE->value();
  r_.sigmaMoy = intSigmaMoyCB->isChecked();
  r_.nSigmaMoy = NsigmaMoySE->value();
  r_.gauss = CourbeGaussCB->isChecked();
  r_.distribution = DistributionCB->isChecked();
  r_.moyenne = MoyenneCB->isChecked();
  // isVisible is false for a child of a hidden dialog, so these two must be read before
  // QDialog::accept closes it; afterwards both settings would come out false. A box hidden by
  // prepare gives false even if it is checked.
  r_.poisson = CourbePoissonCB->isVisible() && CourbePoissonCB->isChecked();
  r_.binome = CourbeBinomeCB->isVisible() && CourbeBinomeCB->isChecked();
  r_.grille = GrilleCB->isChecked();
  r_.superposition = SuperPagesCB->isChecked();
  r_.cible = enStd(EditCible->text());
  r_.incertCible = enStd(EditIncertCible->text());
  QDialog::accept();
}
