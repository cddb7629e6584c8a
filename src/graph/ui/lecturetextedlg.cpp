/*
 * Edits a text annotation through a modal dialog whose working values live in coeur. The
 * constructor only builds the controls; active has coeur read the annotation and copies its fields
 * to the controls, and valide copies the controls back and lets coeur finish with OKBtnClick.
 * execute runs the two around exec, so a cancelled dialog never reaches valide. The last function
 * hooks this dialog and the line dialog into the annotation callbacks.
 */
#include "graph/ui/lecturetextedlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "graph/ui/boitesgraphe.h"
#include "graph/ui/optionlignedlg.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

namespace {

constexpr int aideTexte = 57;
// The position in this table is the button id, which valide casts to TmotifTexte. The order must
// therefore follow that enum, and the loop that creates the buttons must run over the same six
// entries.
constexpr const char* motifsTexte[] = {"&Sans", "&Croix", "&Flèche", "Ligne &verticale", "Ligne &horizontale",
                                       "Lignes de &rappel"};
constexpr const char* codesTexte[] = {
    "%X (resp. Y)= valeur de l'abscisse (resp. ordonnée)", "%S = signification de la page",
    "%Ci = valeur du ième paramètre expérimental ou calculé", "%Pi = valeur du ième paramètre de modélisation",
    "%Mi = expression du ième modèle"};

}  // namespace

// Builds the two tabs and the buttons without touching an annotation: coeur has no drawing or
// graph until active is called. Fixed limits are set here, while the page range and the lists of
// variables depend on the graph and wait for active.
TLectureTexteDlg::TLectureTexteDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LectureTexteDlg"));
  setWindowTitle(QStringLiteral("Texte"));
  auto* vbox = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  vbox->addWidget(Pages);

  // Kept as a member because active looks its tab up again to hide or show it.
  pageTexte_ = new QWidget;
  auto* vt = new QVBoxLayout(pageTexte_);
  Edit = new QPlainTextEdit(pageTexte_);
  Edit->setObjectName(QStringLiteral("Edit"));
  vt->addWidget(Edit, 2);
  auto* codes = new QPlainTextEdit(pageTexte_);
  codes->setReadOnly(true);
  // Without focus the list of codes stays out of the tab order, and typing remains in the editable
  // box above.
  codes->setFocusPolicy(Qt::NoFocus);
  QStringList lignes;
  for (const char* c : codesTexte) lignes << QString::fromUtf8(c);
  codes->setPlainText(lignes.join(QLatin1Char('\n')));
  codes->setMaximumHeight(90);
  vt->addWidget(codes, 1);
  Pages->addTab(pageTexte_, QStringLiteral("Texte"));

  auto* options = new QWidget;
  auto* go = new QGridLayout(options);
  PageGB = new QGroupBox(QStringLiteral("Page : "), options);
  auto* vp = new QVBoxLayout(PageGB);
  NumeroPageSE = new QSpinBox(PageGB);
  NumeroPageSE->setObjectName(QStringLiteral("NumeroPageSE"));
  vp->addWidget(NumeroPageSE);
  vp->addWidget(new QLabel(QStringLiteral("Page nulle signifie page courante"), PageGB));
  go->addWidget(PageGB, 0, 0);

  auto* cases = new QVBoxLayout;
  CadreCB = new QCheckBox(QStringLiteral("&Cadre"), options);
  CadreCB->setObjectName(QStringLiteral("CadreCB"));
  LigneRappelCB = new QCheckBox(QStringLiteral("&Ligne de rappel"), options);
  LigneRappelCB->setObjectName(QStringLiteral("LigneRappelCB"));
  VerticalCB = new QCheckBox(QStringLiteral("&Vertical"), options);
  VerticalCB->setObjectName(QStringLiteral("VerticalCB"));
  OpaqueCB = new QCheckBox(QStringLiteral("Fond opaque"), options);
  OpaqueCB->setObjectName(QStringLiteral("OpaqueCB"));
  OpaqueColorBox = CreeBoiteCouleur(options, QStringLiteral("OpaqueColorBox"));
  for (QWidget* w : std::initializer_list<QWidget*>{CadreCB, LigneRappelCB, VerticalCB, OpaqueCB, OpaqueColorBox})
    cases->addWidget(w);
  cases->addStretch(1);
  go->addLayout(cases, 0, 1, 2, 1);

  auto* form = new QFormLayout;
  SpinEditHauteur = new QSpinBox(options);
  SpinEditHauteur->setObjectName(QStringLiteral("SpinEditHauteur"));
  SpinEditHauteur->setRange(TlectureTexte::hauteurMini, TlectureTexte::hauteurMaxi);
  form->addRow(QStringLiteral("Taille (en % du graphe) :"), SpinEditHauteur);
  CouleurCombo = CreeBoiteCouleur(options, QStringLiteral("CouleurCombo"));
  auto* lc = new QLabel(QStringLiteral("Couleur du texte et des lignes"), options);
  labelCouleur_ = lc;
  form->addRow(lc, CouleurCombo);
  penwidthSE = new QSpinBox(options);
  penwidthSE->setObjectName(QStringLiteral("penwidthSE"));
  penwidthSE->setRange(TlectureTexte::largeurMini, TlectureTexte::largeurMaxi);
  form->addRow(QStringLiteral("Trait : "), penwidthSE);
  go->addLayout(form, 1, 0);

  MotifRG = new QGroupBox(QStringLiteral("&Motif"), options);
  MotifRG->setObjectName(QStringLiteral("MotifRG"));
  auto* vm = new QVBoxLayout(MotifRG);
  motifs_ = new QButtonGroup(this);
  // The explicit ids 0 to 5 let active find a button from c.motif and let valide turn checkedId
  // back into the motif.
  for (int i = 0; i < 6; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(motifsTexte[i]), MotifRG);
    motifs_->addButton(r, i);
    vm->addWidget(r);
  }
  go->addWidget(MotifRG, 0, 2, 2, 1);

  TitreRG = new QGroupBox(QStringLiteral("Position du texte définie selon"), options);
  TitreRG->setObjectName(QStringLiteral("TitreRG"));
  auto* vti = new QVBoxLayout(TitreRG);
  titres_ = new QButtonGroup(this);
  auto* phys = new QRadioButton(QStringLiteral("les coordonnées \"physiques\""), TitreRG);
  auto* ecran = new QRadioButton(QStringLiteral("les coordonnées écran"), TitreRG);
  // Id 0 stands for a false titre and id 1 for a true one; active and valide both rely on this
  // pairing.
  titres_->addButton(phys, 0);
  titres_->addButton(ecran, 1);
  vti->addWidget(phys);
  vti->addWidget(ecran);
  go->addWidget(TitreRG, 2, 0, 1, 2);

  auto* pos = new QGroupBox(QStringLiteral("Position du motif"), options);
  auto* fp = new QFormLayout(pos);
  Xcb = new QComboBox(pos);
  Xcb->setObjectName(QStringLiteral("Xcb"));
  Ycb = new QComboBox(pos);
  Ycb->setObjectName(QStringLiteral("Ycb"));
  fp->addRow(QStringLiteral("X"), Xcb);
  fp->addRow(QStringLiteral("Y"), Ycb);
  go->addWidget(pos, 2, 2);
  Pages->addTab(options, QStringLiteral("Options"));

  // toggled is emitted only when the state changes, so active also sets the visibility of the
  // colour box itself for the initial state.
  connect(OpaqueCB, &QCheckBox::toggled, OpaqueColorBox, &QWidget::setVisible);

  auto* boutons = BoutonsDialogue(this, {.aide = aideTexte});
  vbox->addWidget(boutons);
}

// Loads the controls from the annotation. Controls that do not apply are hidden but still filled,
// because valide reads them all whether they are visible or not.
void TLectureTexteDlg::active(Tdessin& d, TgrapheKor& g) {
  // Both pointers must be set before FormActivate, which takes no arguments and has to find the
  // drawing and the graph in coeur. They are borrowed, so d and g must outlive the edit.
  coeur.LDessin = &d;
  coeur.LGraphe = &g;
  coeur.FormActivate();
  const TlectureTexte& c = coeur;
  QStringList lignes;
  for (const std::string& l : c.Texte) lignes << QString::fromStdString(l);
  Edit->setPlainText(lignes.join(QLatin1Char('\n')));
  const int iTexte = Pages->indexOf(pageTexte_);
  Pages->setTabVisible(iTexte, c.NotSousDessin);
  // Index 1 is the options tab, the second one added; it is the one to show when the text tab is
  // hidden.
  Pages->setCurrentIndex(c.NotSousDessin ? iTexte : 1);
  for (QWidget* w : {static_cast<QWidget*>(LigneRappelCB), static_cast<QWidget*>(MotifRG),
                     static_cast<QWidget*>(CouleurCombo), labelCouleur_})
    w->setVisible(c.NotSousDessin);
  PageGB->setVisible(c.pageVisible);
  // The range comes before the value because a spin box clamps what it is given. With the default
  // maximum of 99, a page 120 out of 150 would otherwise load as 99.
  NumeroPageSE->setRange(0, c.pageMaxi);
  NumeroPageSE->setValue(c.numeroPage);
  CadreCB->setChecked(c.cadre);
  LigneRappelCB->setChecked(c.ligneRappel);
  VerticalCB->setChecked(c.vertical);
  SpinEditHauteur->setValue(c.hauteur);
  ChoisitCouleur(CouleurCombo, c.couleur);
  penwidthSE->setValue(c.largeur);
  // button returns null for an unknown id, so c.motif must lie in 0 to 5 here.
  motifs_->button(c.motif)->setChecked(true);
  OpaqueCB->setChecked(c.opaque);
  OpaqueColorBox->setVisible(c.opaque);
  ChoisitCouleur(OpaqueColorBox, c.couleurFond);
  titres_->button(c.titre ? 1 : 0)->setChecked(true);
  RemplitListe(Xcb, c.ListeVar, c.indexX);
  RemplitListe(Ycb, c.ListeVar, c.indexY);
  if (c.NotSousDessin) Edit->setFocus();
}

// Copies every control into coeur, then hands over to OKBtnClick, which must come last so that it
// sees the new values. It uses the pointers set by active, so active has to run first.
void TLectureTexteDlg::valide() {
  TlectureTexte& c = coeur;
  c.Texte.clear();
  const QString texte = Edit->toPlainText();
  // Splitting an empty string would give one empty line, so an empty box is kept apart and leaves
  // Texte with no line at all. Blank lines inside a text are kept: "a", a blank line and "b" give
  // three entries. Each line is cut to 255 UTF-16 units before its conversion to UTF-8, so its
  // byte length can be larger.
  if (!texte.isEmpty())
    for (const QString& l : texte.split(QLatin1Char('\n'))) c.Texte.push_back(l.left(255).toStdString());
  c.numeroPage = NumeroPageSE->value();
  c.cadre = CadreCB->isChecked();
  c.ligneRappel = LigneRappelCB->isChecked();
  c.vertical = VerticalCB->isChecked();
  c.hauteur = SpinEditHauteur->value();
  c.couleur = CouleurChoisie(CouleurCombo);
  c.largeur = penwidthSE->value();
  // checkedId is -1 when no button is checked; max turns that into motif 0 before the cast.
  c.motif = static_cast<TmotifTexte>(std::max(0, motifs_->checkedId()));
  c.opaque = OpaqueCB->isChecked();
  c.couleurFond = CouleurChoisie(OpaqueColorBox);
  c.titre = titres_->checkedId() == 1;
  c.indexX = Xcb->currentIndex();
  c.indexY = Ycb->currentIndex();
  c.OKBtnClick();
}

bool TLectureTexteDlg::execute(Tdessin& d, TgrapheKor& g) {
  active(d, g);
  if (exec() != QDialog::Accepted) return false;
  valide();
  return true;
}

// Fills only the hooks that are still empty, so a dialog installed earlier stays in place and a
// second call changes nothing. Each lambda builds its dialog on the stack, so no control state
// carries over from one edit to the next.
void InstalleDialoguesAnnotationQt() {
  // Made for each edit, over the active window.
  if (!dialogueTexte)
    dialogueTexte = [](Tdessin& d, TgrapheKor& g) {
      TLectureTexteDlg dlg(QApplication::activeWindow());
      return dlg.execute(d, g);
    };
  if (!dialogueLigne)
    dialogueLigne = [](Tdessin& d, TgrapheKor& g) {
      TOptionLigneDlg dlg(QApplication::activeWindow());
      return dlg.execute(d, g);
    };
}
