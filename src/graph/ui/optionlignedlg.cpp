/*
 * Edits a line annotation: colour, width, style, caption, ornament and the variables tied to its
 * vertical and horizontal lines. Values pass from the annotation to coeur, to the controls and
 * back. active must run before valide, since it gives coeur the drawing and the graph it works on.
 * execute chains the two around the modal loop and skips valide on cancel.
 */
#include "graph/ui/optionlignedlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "graph/ui/boitesgraphe.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"

namespace {

constexpr int aideLigne = 54;
// Both tables are indexed by button id, and valide casts those ids to TtexteLigne and Tornement.
// Their order must match the enums, and their lengths the counts 5 and 3 passed to groupeRadio.
constexpr const char* nomsLegendes[] = {"sans", "pente", "équation", "écart Y", "écart X"};
constexpr const char* nomsOrnements[] = {"Sans", "Fléche", "Double flèche"};

// Builds a framed column of n radio buttons whose ids are their positions in items, and returns
// the frame. The button group comes back through groupe; it belongs to parent, not to the frame,
// and makes the buttons exclusive.
QGroupBox* groupeRadio(QWidget* parent, const QString& titre, const char* const* items, int n,
                       QButtonGroup*& groupe) {
  auto* g = new QGroupBox(titre, parent);
  auto* v = new QVBoxLayout(g);
  groupe = new QButtonGroup(parent);
  for (int i = 0; i < n; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(items[i]), g);
    groupe->addButton(r, i);
    v->addWidget(r);
  }
  return g;
}

}  // namespace

TOptionLigneDlg::TOptionLigneDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionLigneDlg"));
  setWindowTitle(QStringLiteral("Tracé de lignes"));
  auto* grille = new QGridLayout(this);
  auto* form = new QFormLayout;
  CouleurCombo = CreeBoiteCouleur(this, QStringLiteral("CouleurCombo"));
  form->addRow(QStringLiteral("Couleur"), CouleurCombo);
  SpinEditWidth = new QSpinBox(this);
  SpinEditWidth->setObjectName(QStringLiteral("SpinEditWidth"));
  SpinEditWidth->setRange(ToptionLigne::largeurMini, ToptionLigne::largeurMaxi);
  form->addRow(QStringLiteral("Epaisseur"), SpinEditWidth);
  LigneCombo = CreeBoiteTrait(this, QStringLiteral("LigneCombo"));
  form->addRow(QStringLiteral("Trait"), LigneCombo);
  SpinEditHauteur = new QSpinBox(this);
  SpinEditHauteur->setObjectName(QStringLiteral("SpinEditHauteur"));
  SpinEditHauteur->setRange(ToptionLigne::hauteurMini, ToptionLigne::hauteurMaxi);
  form->addRow(QStringLiteral("Taille du texte"), SpinEditHauteur);
  grille->addLayout(form, 0, 0);

  OptionsRG = groupeRadio(this, QStringLiteral("Légende"), nomsLegendes, 5, legendes_);
  OptionsRG->setObjectName(QStringLiteral("OptionsRG"));
  grille->addWidget(OptionsRG, 0, 1, 2, 1);
  MotifRG = groupeRadio(this, QStringLiteral("Ornement"), nomsOrnements, 3, ornements_);
  MotifRG->setObjectName(QStringLiteral("MotifRG"));
  grille->addWidget(MotifRG, 0, 2, 2, 1);

  auto* vert = new QGroupBox(QStringLiteral("Trait vertical"), this);
  auto* v1 = new QVBoxLayout(vert);
  Xcb = new QComboBox(vert);
  Xcb->setObjectName(QStringLiteral("Xcb"));
  v1->addWidget(Xcb);
  auto* horiz = new QGroupBox(QStringLiteral("Trait horizontal"), this);
  auto* v2 = new QVBoxLayout(horiz);
  Ycb = new QComboBox(horiz);
  Ycb->setObjectName(QStringLiteral("Ycb"));
  v2->addWidget(Ycb);
  auto* positions = new QVBoxLayout;
  positions->addWidget(vert);
  positions->addWidget(horiz);
  grille->addLayout(positions, 1, 0);

  auto* boutons = BoutonsDialogue(this, {.aide = aideLigne});
  grille->addWidget(boutons, 2, 0, 1, 3);
}

// Sets the two borrowed pointers before FormActivate, which needs them to load coeur, then fills
// the controls. The caption and ornament must be valid button ids, as button returns null for
// others.
void TOptionLigneDlg::active(Tdessin& d, TgrapheKor& g) {
  coeur.LDessin = &d;
  coeur.Lgraphe = &g;
  coeur.FormActivate();
  const ToptionLigne& c = coeur;
  ChoisitCouleur(CouleurCombo, c.couleur);
  LigneCombo->setCurrentIndex(c.style);
  legendes_->button(c.legende)->setChecked(true);
  SpinEditWidth->setValue(c.largeur);
  SpinEditHauteur->setValue(c.hauteur);
  ornements_->button(c.ornement)->setChecked(true);
  RemplitListe(Xcb, c.ListeVar, c.indexX);
  RemplitListe(Ycb, c.ListeVar, c.indexY);
}

// Reads every control into coeur before OKBtnClick, the step that ends the edit. Without a
// selection, the style, caption and ornament fall back to 0 through max, because Qt reports -1;
// the two variable indexes are passed on as they are, -1 included.
void TOptionLigneDlg::valide() {
  ToptionLigne& c = coeur;
  c.couleur = CouleurChoisie(CouleurCombo);
  c.largeur = SpinEditWidth->value();
  c.hauteur = SpinEditHauteur->value();
  c.style = static_cast<TPenStyle>(std::max(0, LigneCombo->currentIndex()));
  c.legende = static_cast<TtexteLigne>(std::max(0, legendes_->checkedId()));
  c.indexX = Xcb->currentIndex();
  c.indexY = Ycb->currentIndex();
  c.ornement = static_cast<ToptionLigne::Tornement>(std::max(0, ornements_->checkedId()));
  c.OKBtnClick();
}

bool TOptionLigneDlg::execute(Tdessin& d, TgrapheKor& g) {
  active(d, g);
  // On cancel coeur still holds the values loaded by active, and none of the changes made in the
  // controls reach it.
  if (exec() != QDialog::Accepted) return false;
  valide();
  return true;
}
