/*
 * Two modal dialogs edit the settings of a graph: how its velocity and acceleration vectors are
 * drawn, and the units imposed on its axes. Both follow the same cycle around their coeur member:
 * exec() calls active(), which runs FormActivate and loads the controls, then accept() writes the
 * controls back and calls OKBtnClick before closing. Nothing is written to coeur while the user
 * edits, so leaving without accept() drops the changes. The unit dialog also filters typed keys
 * and hides a unit's row while that unit is not imposed.
 */
#include "graphwindow/ui/optionsvecteursdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "document/grandeur.h"
#include "graph/ui/boitesgraphe.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

namespace {

// The unit's edit and its label "Unité", shown or hidden together.
void montreLigneUniteGraphe(QLineEdit* edit, bool visible) {
  // setRowVisible hides the label along with the field, which hiding the edit alone would not do.
  // The edit itself is shown or hidden if its parent's layout is not a form.
  if (auto* f = qobject_cast<QFormLayout*>(edit->parentWidget()->layout())) f->setRowVisible(edit, visible);
  else edit->setVisible(visible);
}

// Drops the keys a unit cannot hold.
class TfiltreUnite : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const QString t = k->text();
      // Returning true swallows the key before the edit sees it. Keys with no text, such as the
      // arrows, and control characters, such as Backspace, are not tested against the unit's
      // rules, so moving and deleting still work.
      if (!t.isEmpty() && t.at(0).isPrint() && !TuniteGraphe::ToucheAcceptee(t.toUcs4().value(0))) return true;
    }
    return QObject::eventFilter(o, e);
  }
};

}  // namespace

TOptionsVitesseDlg::TOptionsVitesseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionsVitesseDlg"));
  setWindowTitle(QStringLiteral("Options des vecteurs"));
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  EchelleVecteurSE = new QSpinBox(this);
  EchelleVecteurSE->setObjectName(QStringLiteral("EchelleVecteurSE"));
  // The range also clamps what active() loads: a stored scale of 150 would show as 100, and
  // accept() would then store 100. The same holds for the vector count, between 8 and 128.
  EchelleVecteurSE->setRange(1, 100);
  f->addRow(QStringLiteral("Taille des vecteurs (%)"), EchelleVecteurSE);
  NbreSE = new QSpinBox(this);
  NbreSE->setObjectName(QStringLiteral("NbreSE"));
  NbreSE->setRange(8, 128);
  f->addRow(QStringLiteral("Nombre maxi de vecteurs"), NbreSE);
  v->addLayout(f);
  // The member is taken by reference to pointer, so the helper both creates the box and fills the
  // field.
  auto cas = [&](QCheckBox*& c, const char* nom, const char* texte) {
    c = new QCheckBox(QString::fromUtf8(texte), this);
    c->setObjectName(QString::fromLatin1(nom));
    v->addWidget(c);
  };
  cas(UseSelectCB, "UseSelectCB", "Sélection des points de tracé");
  cas(CouleurPointCB, "CouleurPointCB", "Même couleur que les points");
  cas(ProjeteCB, "ProjeteCB", "Projette le vecteur vitesse");
  cas(ProlongeCB, "ProlongeCB", "Prolonge le vecteur accélération");
  // The position quantities whose velocity and acceleration are chosen.
  LabelX = new QLabel(this);
  LabelX->setObjectName(QStringLiteral("LabelX"));
  v->addWidget(LabelX);
  LabelY = new QLabel(this);
  LabelY->setObjectName(QStringLiteral("LabelY"));
  v->addWidget(LabelY);
  const char* noms[4] = {"VitesseX", "VitesseY", "AccelerationX", "AccelerationY"};
  for (int g = 0; g < 2; ++g) {
    auto* groupe = new QGroupBox(g == 0 ? QStringLiteral("Vitesse") : QStringLiteral("Accélération"), this);
    auto* fg = new QFormLayout(groupe);
    QComboBox* couleur = CreeBoiteCouleur(groupe, g == 0 ? QStringLiteral("CouleurVitesse") : QStringLiteral("CouleurAcceleration"));
    (g == 0 ? CouleurVitesse : CouleurAcceleration) = couleur;
    fg->addRow(QStringLiteral("Couleur"), couleur);
    for (int k = 0; k < 2; ++k) {
      QComboBox* b = new QComboBox(groupe);
      // The index 2 * g + k puts the velocity's x and y at 0 and 1 and the acceleration's at 2 and
      // 3; for example g = 1, k = 0 gives 2, AccelerationX. coeur's choix uses the same order, so
      // noms, composantes and choix must change together.
      b->setObjectName(QString::fromLatin1(noms[2 * g + k]));
      composantes[2 * g + k] = b;
      fg->addRow(k == 0 ? QStringLiteral("Coordonnée sur x") : QStringLiteral("Coordonnée sur y"), b);
    }
    v->addWidget(groupe);
  }
  v->addWidget(BoutonsDialogue(this, {.aide = 58}));
}

void TOptionsVitesseDlg::active() {
  coeur.FormActivate();
  const ToptionsVitesse& c = coeur;
  EchelleVecteurSE->setValue(c.echelle);
  NbreSE->setValue(c.nbre);
  UseSelectCB->setChecked(c.useSelect);
  CouleurPointCB->setChecked(c.memeCouleur);
  ProjeteCB->setChecked(c.projete);
  ProlongeCB->setChecked(c.prolonge);
  ChoisitCouleur(CouleurVitesse, c.couleurVitesse);
  ChoisitCouleur(CouleurAcceleration, c.couleurAcceleration);
  // With no quantity the label keeps its prefix and an empty name instead of reading through a
  // null pointer.
  LabelX->setText(QStringLiteral("Abscisse = ") + QString::fromStdString(c.grandeurX ? c.grandeurX->nom : std::string()));
  LabelY->setText(QStringLiteral("Ordonnée = ") + QString::fromStdString(c.grandeurY ? c.grandeurY->nom : std::string()));
  for (int k = 0; k < 4; ++k) {
    // The boxes outlive one opening of the dialog, so the old names are removed first; otherwise
    // they would pile up and shift the indexes that choix refers to.
    composantes[k]->clear();
    for (const std::string& n : c.ListeVar) composantes[k]->addItem(QString::fromStdString(n));
    // choix holds positions in ListeVar, so the names must be added before the selection is set.
    // An index of -1 leaves the box without a selection, and accept() reads -1 back.
    composantes[k]->setCurrentIndex(c.choix[static_cast<std::size_t>(k)]);
  }
}

int TOptionsVitesseDlg::exec() {
  active();
  return QDialog::exec();
}

void TOptionsVitesseDlg::accept() {
  ToptionsVitesse& c = coeur;
  c.echelle = EchelleVecteurSE->value();
  c.nbre = NbreSE->value();
  c.useSelect = UseSelectCB->isChecked();
  c.memeCouleur = CouleurPointCB->isChecked();
  c.projete = ProjeteCB->isChecked();
  c.prolonge = ProlongeCB->isChecked();
  c.couleurVitesse = CouleurChoisie(CouleurVitesse);
  c.couleurAcceleration = CouleurChoisie(CouleurAcceleration);
  for (int k = 0; k < 4; ++k) c.choix[static_cast<std::size_t>(k)] = composantes[k]->currentIndex();
  // The core acts on its own fields, so it is called after all the controls have been copied.
  c.OKBtnClick();
  QDialog::accept();
}

// ---- "Unité du graphe" ---------------------------------------------------------------------

TunitGrapheDlg::TunitGrapheDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("unitGrapheDlg"));
  setWindowTitle(QStringLiteral("Unité du graphe"));
  auto* v = new QVBoxLayout(this);
  // One filter object serves both edits; it keeps no state and belongs to the dialog, which
  // deletes it.
  auto* filtre = new TfiltreUnite(this);
  for (int g = 0; g < 2; ++g) {
    auto* groupe = new QGroupBox(this);
    auto* fg = new QFormLayout(groupe);
    auto* cb = new QCheckBox(QStringLiteral("Unité graphe imposée"), groupe);
    cb->setObjectName(g == 0 ? QStringLiteral("UniteXCB") : QStringLiteral("UniteYCB"));
    auto* edit = new QLineEdit(groupe);
    edit->setObjectName(g == 0 ? QStringLiteral("EditUniteX") : QStringLiteral("EditUniteY"));
    edit->installEventFilter(filtre);
    fg->addRow(cb);
    fg->addRow(QStringLiteral("Unité"), edit);
    // Ticking or clearing the box only shows or hides the row: the typed text stays in the edit,
    // and accept() stores it whether or not the unit is imposed.
    connect(cb, &QCheckBox::toggled, edit, [edit](bool b) { montreLigneUniteGraphe(edit, b); });
    (g == 0 ? UniteXCB : UniteYCB) = cb;
    (g == 0 ? EditUniteX : EditUniteY) = edit;
    (g == 0 ? groupeX_ : groupeY_) = groupe;
    v->addWidget(groupe);
  }
  v->addWidget(BoutonsDialogue(this));
}

void TunitGrapheDlg::active() {
  coeur.FormActivate();
  const TuniteGraphe& c = coeur;
  groupeX_->setTitle(QStringLiteral("Abscisse : ") + QString::fromStdString(c.varX ? c.varX->nom : std::string()));
  groupeY_->setTitle(QStringLiteral("Ordonnée : ") + QString::fromStdString(c.varY ? c.varY->nom : std::string()));
  UniteXCB->setChecked(c.imposeeX);
  UniteYCB->setChecked(c.imposeeY);
  EditUniteX->setText(QString::fromStdString(c.uniteX));
  EditUniteY->setText(QString::fromStdString(c.uniteY));
  // setChecked emits toggled only when the state changes. On a first opening with imposeeX false,
  // the new box is already unchecked, no signal comes and the row would stay visible, so both rows
  // are set here explicitly.
  montreLigneUniteGraphe(EditUniteX, c.imposeeX);
  montreLigneUniteGraphe(EditUniteY, c.imposeeY);
}

int TunitGrapheDlg::exec() {
  active();
  return QDialog::exec();
}

void TunitGrapheDlg::accept() {
  coeur.imposeeX = UniteXCB->isChecked();
  coeur.imposeeY = UniteYCB->isChecked();
  coeur.uniteX = EditUniteX->text().toStdString();
  coeur.uniteY = EditUniteY->text().toStdString();
  coeur.OKBtnClick();
  QDialog::accept();
}
