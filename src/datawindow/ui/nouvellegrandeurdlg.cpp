/*
 * Collects what is needed to create a quantity of one of seven kinds, each with its own page in a
 * stacked widget. Initialise resets donnees and fills the fields and variable lists from it, and
 * showEvent settles the derivative options and what is visible. accept gathers the widgets back
 * into donnees and lets Valide judge them. The kind is one number throughout: radio button, page
 * and TgenreNouvelle value must keep the same order.
 */
#include "datawindow/ui/nouvellegrandeurdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "datawindow/ui/filtrestouches.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/chaineqt.h"

TNewVarDlg::TNewVarDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("NewVarDlg");
  setWindowTitle("Création d'une grandeur");
  auto* l = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  auto* genres = new QGroupBox("Type de grandeur", this);
  genres->setObjectName("GenreGrandeurRG");
  auto* lg = new QVBoxLayout(genres);
  auto* groupe = new QButtonGroup(this);
  // The loop index serves as caption index, button id and, through genre(), page number and enum
  // value, so a new kind has to be inserted at the same place in all of them.
  for (int i = 0; i < 7; ++i) {
    GenreGrandeurRG[i] = new QRadioButton(captionsGenreNouvelle[i], genres);
    groupe->addButton(GenreGrandeurRG[i], i);
    lg->addWidget(GenreGrandeurRG[i]);
  }
  haut->addWidget(genres);
  auto* champs = new QFormLayout;
  NomEdit = new QLineEdit(this);
  NomEdit->setObjectName("NomEdit");
  UniteEdit = new QLineEdit(this);
  UniteEdit->setObjectName("UniteEdit");
  SignifEdit = new QLineEdit(this);
  SignifEdit->setObjectName("SignifEdit");
  InstalleFiltreTouches(NomEdit, FiltreNom);
  InstalleFiltreTouches(UniteEdit, FiltreUnite);
  champs->addRow("Symbole de la grandeur", NomEdit);
  champs->addRow("Unité de la grandeur", UniteEdit);
  champs->addRow("Commentaire", SignifEdit);
  haut->addLayout(champs);
  l->addLayout(haut);

  PageControl = new QStackedWidget(this);
  PageControl->setObjectName("PageControl");
  // The page index comes from the order of the addWidget calls; i only selects the title. The
  // calls below must therefore run from 0 to 6, or montreOnglet would show the wrong page.
  auto onglet = [this](const char* nom, int i) {
    auto* g = new QGroupBox(ongletsGenreNouvelle[i], PageControl);
    g->setObjectName(nom);
    PageControl->addWidget(g);
    return g;
  };
  // Experimental variable.
  new QVBoxLayout(onglet("ExpVarSheet", 0));
  // Experimental parameter.
  {
    auto* g = onglet("ExpParSheet", 1);
    auto* v = new QVBoxLayout(g);
    GenerationAutoCB = new QCheckBox("Génération automatique", g);
    GenerationAutoCB->setObjectName("GenerationAutoCB");
    v->addWidget(GenerationAutoCB);
    GenerationPanel = new QGroupBox(g);
    GenerationPanel->setObjectName("GenerationPanel");
    auto* f = new QFormLayout(GenerationPanel);
    ExpressionParam = new QLabel("=", GenerationPanel);
    ParametreEdit = new QLineEdit(GenerationPanel);
    ParametreEdit->setObjectName("ParametreEdit");
    ParametreEdit->setToolTip("Taper une fonction de iPage");
    f->addRow(ExpressionParam, ParametreEdit);
    NbrePagesSE = new QSpinBox(GenerationPanel);
    NbrePagesSE->setObjectName("NbrePagesSE");
    NbrePagesSE->setRange(1, 16);
    f->addRow("Nombre de pages", NbrePagesSE);
    f->addRow(new QLabel("Ex: iPage*2+1 génére 3, 5, 7 ...", GenerationPanel));
    v->addWidget(GenerationPanel);
    // toggled also fires when accept changes the box by code, so the panel follows there too. The
    // first state is set in showEvent, since an unchanged box emits nothing.
    connect(GenerationAutoCB, &QCheckBox::toggled, GenerationPanel, &QWidget::setVisible);
  }
  // Calculated quantity.
  {
    auto* g = onglet("FonctionSheet", 2);
    auto* f = new QFormLayout(g);
    NomFonctionLabel = new QLabel("=", g);
    FonctionEdit = new QLineEdit(g);
    FonctionEdit->setObjectName("FonctionEdit");
    f->addRow(NomFonctionLabel, FonctionEdit);
    EulerCB = new QCheckBox("Méthode d'Euler", g);
    EulerCB->setObjectName("EulerCB");
    EulerCB->setToolTip("Equa. diff. du premier ordre ");
    f->addRow(EulerCB);
    ValeurInitLabel = new QLabel("[0]=", g);
    ValeurInitEdit = new QLineEdit(g);
    ValeurInitEdit->setObjectName("ValeurInitEdit");
    f->addRow(ValeurInitLabel, ValeurInitEdit);
    // clicked, not toggled: accept sets this box by code, and that must not run EulerCBClick,
    // which rewrites or clears the function text.
    connect(EulerCB, &QCheckBox::clicked, this, &TNewVarDlg::EulerCBClick);
  }
  // Derivative.
  {
    auto* g = onglet("DeriveeSheet", 3);
    auto* f = new QFormLayout(g);
    NomDerivee = new QLabel("=", g);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(new QLabel("d", g));
    VarDeriveeYCB = new QComboBox(g);
    VarDeriveeYCB->setObjectName("VarDeriveeYCB");
    ligne->addWidget(VarDeriveeYCB);
    ligne->addWidget(new QLabel("/d", g));
    VarDeriveeXCB = new QComboBox(g);
    VarDeriveeXCB->setObjectName("VarDeriveeXCB");
    ligne->addWidget(VarDeriveeXCB);
    f->addRow(NomDerivee, ligne);
    ParametreDerivee = new QCheckBox("Options", g);
    ParametreDerivee->setObjectName("ParametreDerivee");
    f->addRow(ParametreDerivee);
    OptionsDeriveeGB = new QGroupBox(g);
    OptionsDeriveeGB->setObjectName("OptionsDeriveeGB");
    auto* o = new QHBoxLayout(OptionsDeriveeGB);
    // These two exclude each other because they share OptionsDeriveeGB as parent; no button group
    // is needed.
    LissageRG[0] = new QRadioButton("Affine", OptionsDeriveeGB);
    LissageRG[1] = new QRadioButton("Parabolique", OptionsDeriveeGB);
    o->addWidget(LissageRG[0]);
    o->addWidget(LissageRG[1]);
    o->addWidget(new QLabel("Nombre de points", OptionsDeriveeGB));
    NbreEdit = new QLineEdit(OptionsDeriveeGB);
    NbreEdit->setObjectName("NbreEdit");
    NbreEdit->setReadOnly(true);
    NbreEdit->setMaximumWidth(40);
    o->addWidget(NbreEdit);
    // Creates the up button, then the down one. Each keeps its direction in the captured monte.
    for (bool monte : {true, false}) {
      auto* b = new QToolButton(OptionsDeriveeGB);
      b->setArrowType(monte ? Qt::UpArrow : Qt::DownArrow);
      b->setObjectName(monte ? "NbreSpinHaut" : "NbreSpinBas");
      o->addWidget(b);
      connect(b, &QToolButton::clicked, this, [this, monte] {
        // The degree is read at the moment of the click, so the step follows the smoothing chosen
        // then, with 1 for affine and 2 for parabolic.
        const int degre = LissageRG[1]->isChecked() ? 2 : 1;
        NbreEdit->setText(QString::number(PasPointsDerivee(NbreEdit->text().toInt(), monte, degre)));
      });
    }
    f->addRow(OptionsDeriveeGB);
    connect(ParametreDerivee, &QCheckBox::toggled, OptionsDeriveeGB, &QWidget::setVisible);
  }
  // Integral.
  {
    auto* g = onglet("IntgSheet", 4);
    auto* f = new QFormLayout(g);
    NomIntg = new QLabel("=", g);
    IntegraleEdit = new QLineEdit(g);
    IntegraleEdit->setObjectName("IntegraleEdit");
    f->addRow(NomIntg, IntegraleEdit);
    VarIntgCB = new QComboBox(g);
    VarIntgCB->setObjectName("VarIntgCB");
    f->addRow("d", VarIntgCB);
  }
  // Smoothing.
  {
    auto* g = onglet("LissageSheet", 5);
    auto* f = new QFormLayout(g);
    VarLisseCB = new QComboBox(g);
    VarLisseCB->setObjectName("VarLisseCB");
    f->addRow("Variable", VarLisseCB);
    OrdreLissageSE = new QSpinBox(g);
    OrdreLissageSE->setObjectName("OrdreLissageSE");
    OrdreLissageSE->setRange(3, 6);
    f->addRow("Ordre", OrdreLissageSE);
    ModeleCB = new QCheckBox("Lissage par la modélisation", g);
    f->addRow(ModeleCB);
  }
  // Text variable.
  new QVBoxLayout(onglet("TexteVarSheet", 6));
  l->addWidget(PageControl);

  auto* boutons = BoutonsDialogue(this, {.aide = 38});
  l->addWidget(boutons);
  // idClicked reports user clicks only, which is why Initialise calls montreOnglet itself after
  // checking a button by code.
  connect(groupe, &QButtonGroup::idClicked, this, [this] { montreOnglet(); });
  // textChanged also fires for changes made by code, so the labels follow when Initialise clears
  // the name or accept writes back a different one.
  connect(NomEdit, &QLineEdit::textChanged, this, &TNewVarDlg::NomEditChange);
}

int TNewVarDlg::genre() const {
  for (int i = 0; i < 7; ++i)
    if (GenreGrandeurRG[i]->isChecked()) return i;
  // With no button checked, as before the first Initialise, the kind falls back to the first.
  return 0;
}

void TNewVarDlg::montreOnglet() { PageControl->setCurrentIndex(genre()); }

// Call it before each new entry. It leaves the Euler, derivative options and automatic generation
// boxes as they were, and showEvent then adapts the visible fields to them.
void TNewVarDlg::Initialise(int index) {
  donnees.Initialise(index);
  // NomEdit comes before FonctionEdit for a reason: clearing a name while the Euler box is checked
  // on the calculated page makes NomEditChange write a template into FonctionEdit, which is then
  // cleared in its turn.
  for (QLineEdit* e : {NomEdit, UniteEdit, SignifEdit, IntegraleEdit, FonctionEdit, ParametreEdit}) e->clear();
  const std::vector<std::string> v = VariablesNouvelle();
  for (QComboBox* c : {VarIntgCB, VarLisseCB, VarDeriveeXCB, VarDeriveeYCB}) {
    c->clear();
    for (const std::string& n : v) c->addItem(enQt(n));
  }
  // The selections must follow the filling. In these non-editable lists, setCurrentText picks the
  // matching entry and changes nothing if there is none, which leaves the first variable selected.
  VarLisseCB->setCurrentText(enQt(donnees.varLisse));
  VarDeriveeXCB->setCurrentText(enQt(donnees.varDeriveeX));
  VarIntgCB->setCurrentText(enQt(donnees.varIntg));
  VarDeriveeYCB->setCurrentText(enQt(donnees.varDeriveeY));
  GenreGrandeurRG[static_cast<std::size_t>(donnees.genre)]->setChecked(true);
  montreOnglet();
}

// Brings the optional fields in line with their boxes at each showing, because the signals act
// only on a change and several boxes keep their state between uses.
void TNewVarDlg::showEvent(QShowEvent* e) {
  GenerationAutoCB->setVisible(GenerationAutoVisible());
  // Both conditions count: the box may still be checked from earlier use while automatic
  // generation is not on offer.
  GenerationPanel->setVisible(GenerationAutoVisible() && GenerationAutoCB->isChecked());
  montreOnglet();
  NbreEdit->setText(enQt(donnees.nbrePointsDerivee));
  // Any degree of 2 or more shows as parabolic, and accept gives back only 1 or 2.
  LissageRG[donnees.degreDerivee >= 2 ? 1 : 0]->setChecked(true);
  OptionsDeriveeGB->setVisible(ParametreDerivee->isChecked());
  ValeurInitEdit->setVisible(EulerCB->isChecked());
  ValeurInitLabel->setVisible(EulerCB->isChecked());
  QDialog::showEvent(e);
}

// Keeps the left-hand sides in step with the symbol: typing v gives "v=" on four labels and
// "v[0]=" for the initial value. On the calculated page with Euler checked, the function label
// becomes "v[i]=" and the function text is replaced by a template built for the new name.
void TNewVarDlg::NomEditChange() {
  const QString n = NomEdit->text();
  for (QLabel* l : {NomDerivee, NomIntg, NomFonctionLabel, ExpressionParam}) l->setText(n + "=");
  ValeurInitLabel->setText(n + "[0]=");
  if (genre() == 2 && EulerCB->isChecked()) {
    FonctionEdit->setText(enQt(ModeleEuler(enStd(n), true)));
    NomFonctionLabel->setText(n + "[i]=");
  }
}

// Switches the calculated page between a plain formula and Euler's step-by-step form, with the
// initial value shown only for the latter.
void TNewVarDlg::EulerCBClick(bool coche) {
  ValeurInitEdit->setVisible(coche);
  ValeurInitLabel->setVisible(coche);
  const QString n = NomEdit->text();
  if (coche) {
    NomFonctionLabel->setText(n + "[i]=");
    FonctionEdit->setText(enQt(ModeleEuler(enStd(n), false)));
    FonctionEdit->setToolTip("Complèter entre les parenthèses");
  } else {
    NomFonctionLabel->setText(n + "=");
    // A bracket is taken as the mark of the indexed Euler form, which makes no sense as a plain
    // formula. A text such as 2*x has none and is kept.
    if (FonctionEdit->text().contains('[')) FonctionEdit->clear();
    FonctionEdit->setToolTip({});
  }
}

// Copies the fields of every page, whichever kind is chosen, so donnees also holds entries from
// pages the user is not looking at; d.genre tells Valide which kind is meant.
void TNewVarDlg::accept() {
  TnouvelleGrandeur& d = donnees;
  d.genre = static_cast<TgenreNouvelle>(genre());
  d.nom = enStd(NomEdit->text());
  d.unite = enStd(UniteEdit->text());
  d.signif = enStd(SignifEdit->text());
  d.fonction = enStd(FonctionEdit->text());
  d.euler = EulerCB->isChecked();
  d.valeurInit = enStd(ValeurInitEdit->text());
  d.varDeriveeY = enStd(VarDeriveeYCB->currentText());
  d.varDeriveeX = enStd(VarDeriveeXCB->currentText());
  d.optionsDerivee = ParametreDerivee->isChecked();
  d.degreDerivee = LissageRG[1]->isChecked() ? 2 : 1;
  d.nbrePointsDerivee = enStd(NbreEdit->text());
  d.integrande = enStd(IntegraleEdit->text());
  d.varIntg = enStd(VarIntgCB->currentText());
  d.varLisse = enStd(VarLisseCB->currentText());
  d.ordreLissage = OrdreLissageSE->value();
  // A box that is hidden but still checked must not count, hence the same double condition as in
  // showEvent.
  d.generationAuto = GenerationAutoVisible() && GenerationAutoCB->isChecked();
  d.expressionParametre = enStd(ParametreEdit->text());
  d.nbrePages = NbrePagesSE->value();
  const bool ok = d.Valide();
  // Done before the result is tested, so that on acceptance and refusal alike the widgets show the
  // name, Euler and generation values Valide left in donnees.
  NomEdit->setText(enQt(d.nom));
  EulerCB->setChecked(d.euler);
  GenerationAutoCB->setChecked(d.generationAuto);
  if (ok) {
    QDialog::accept();
    return;
  }
  // A refusal keeps the dialog open and leads to the field concerned; aucun leaves the focus where
  // it is.
  switch (d.focus) {
    case TchampNouvelle::nom: NomEdit->setFocus(); break;
    case TchampNouvelle::unite: UniteEdit->setFocus(); break;
    case TchampNouvelle::fonction:
      FonctionEdit->setFocus();
      // Selects the part Valide points at, as a start counted from 0 and a length: 3 and 2 select
      // the fourth and fifth characters. The integral below works the same way.
      FonctionEdit->setSelection(d.debutSelection, d.longueurSelection);
      break;
    case TchampNouvelle::integrale:
      IntegraleEdit->setFocus();
      IntegraleEdit->setSelection(d.debutSelection, d.longueurSelection);
      break;
    case TchampNouvelle::parametre: ParametreEdit->setFocus(); break;
    case TchampNouvelle::aucun: break;
  }
}
