/*
 * Builds a two-tab dialog whose decisions are all delegated to the member choix: the widgets only
 * show its state and feed it. On show, choix is activated and then copied into the widgets. While
 * the dialog is open, clicks on a kind and tab changes are passed on to it. Both action buttons
 * and a double click on a kind end in one routine, which copies the widgets back into choix, asks
 * it to add or replace, and closes the dialog only if that succeeds.
 */
#include "analysis/ui/choixmodeleglbdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/formuleqt.h"

namespace {

struct TboutonGenre {
  const char* nom;
  TgenreModeleGr genre;
  const char* texte;
  bool filtre;
};
// The order here is the order on screen: entries with filtre false fill the left column, the
// others the "Filtres" box, each with its own row counter.
const TboutonGenre boutonsGenre[] = {
    {"DroiteBtn", mgAffine, "Droite", false},
    {"SpeedButton2", mgParabolique, "Parabole", false},
    {"SpeedButton5", mgEchelon, "A.(1-exp(-t/τ))", false},
    {"SpeedButton7", mgRadio, "A.exp(-t/τ)", false},
    {"SpeedButton1", mgPuissance, "Puissance", false},
    {"SpeedButton6", mgPasseBas1, "passe-bas", true},
    {"SpeedButton10", mgPasseHaut1, "passe-haut", true},
    {"SpeedButton11", mgPasseBande, "passe-bande", true},
    {"SpeedButton12", mgPasseBas2, "passe-bas ordre 2", true},
};

}  // namespace

TChoixModeleGlbDlg::TChoixModeleGlbDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChoixModeleGlbDlg"));
  setWindowTitle(QString::fromUtf8(captionChoixModeleGlb));
  auto* v = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  // Predefined kinds.
  auto* magnum = new QWidget(PageControl);
  magnum->setObjectName(QStringLiteral("ModMagnum"));
  auto* grille = new QGridLayout(magnum);
  auto* groupe = new QButtonGroup(this);
  groupe->setExclusive(true);
  auto* filtres = new QGroupBox(QStringLiteral("Filtres"), magnum);
  auto* grilleFiltres = new QGridLayout(filtres);
  int ligne = 0, ligneFiltre = 0;
  for (const TboutonGenre& b : boutonsGenre) {
    auto* bouton = new QToolButton(b.filtre ? static_cast<QWidget*>(filtres) : magnum);
    bouton->setObjectName(QString::fromUtf8(b.nom));
    bouton->setCheckable(true);
    bouton->setText(QString::fromUtf8(b.texte));
    groupe->addButton(bouton, b.genre);
    // Keyed by kind, so that a kind finds its button and the event filter can get back from a
    // button to its kind.
    boutons_[b.genre] = bouton;
    const TgenreModeleGr g = b.genre;
    connect(bouton, &QToolButton::clicked, this, [this, g] { choix.ClicGenre(g); });
    if (b.filtre)
      grilleFiltres->addWidget(bouton, ligneFiltre++, 0);
    else
      grille->addWidget(bouton, ligne++, 0);
    // The button is hidden but stays in the group and the map, so bouton() still returns it.
    if (b.genre == mgPasseBas2) bouton->setVisible(false);
  }
  // setChecked does not emit clicked, so this marks the button without calling choix.ClicGenre.
  boutons_[mgAffine]->setChecked(true);
  DecibelCB = new QCheckBox(QStringLiteral("en dB"), filtres);
  DecibelCB->setObjectName(QStringLiteral("DecibelCB"));
  grilleFiltres->addWidget(DecibelCB, ligneFiltre, 0);
  // The loop leaves ligne at 5, one per unfiltered kind, so the box spans rows 0 to 4 beside them.
  grille->addWidget(filtres, 0, 1, ligne, 1);
  // Typed line.
  auto* manuel = new QWidget(PageControl);
  manuel->setObjectName(QStringLiteral("ModManuel"));
  auto* mv = new QVBoxLayout(manuel);
  yEdit = new QLineEdit(manuel);
  yEdit->setObjectName(QStringLiteral("yEdit"));
  mv->addWidget(yEdit);
  auto* syntaxe = new QPushButton(QStringLiteral("&Syntaxe"), manuel);
  syntaxe->setObjectName(QStringLiteral("CalculetteBtn"));
  connect(syntaxe, &QPushButton::clicked, this, [] { AfficheAide(aideSyntaxeModele); });
  mv->addWidget(syntaxe);
  mv->addStretch(1);
  PageControl->addTab(magnum, QStringLiteral("&Prédéfinie"));
  PageControl->addTab(manuel, QStringLiteral("&Manuelle"));
  v->addWidget(PageControl);
  // Connected only after both addTab calls: adding the first tab already emits currentChanged, and
  // majBoutons would then use AjouteBtn and NouveauBtn while they are still null.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
    choix.ChangeOnglet(i == 0 ? ongletGlbPredefini : ongletGlbManuel);
    majBoutons();
  });

  auto* boutons = new QHBoxLayout;
  AjouteBtn = new QPushButton(QStringLiteral("Ajouter modèle"), this);
  AjouteBtn->setObjectName(QStringLiteral("AjouteBtn"));
  NouveauBtn = new QPushButton(this);
  NouveauBtn->setObjectName(QStringLiteral("NouveauBtn"));
  auto* annule = new QPushButton(QStringLiteral("Annuler"), this);
  annule->setObjectName(QStringLiteral("CancelBtn"));
  auto* aide = new QPushButton(QStringLiteral("Aide"), this);
  aide->setObjectName(QStringLiteral("HelpManuelBtn"));
  boutons->addWidget(AjouteBtn);
  boutons->addWidget(NouveauBtn);
  boutons->addWidget(annule);
  boutons->addWidget(aide);
  v->addLayout(boutons);
  connect(AjouteBtn, &QPushButton::clicked, this, [this] { action(false); });
  connect(NouveauBtn, &QPushButton::clicked, this, [this] { action(true); });
  connect(annule, &QPushButton::clicked, this, &QDialog::reject);
  connect(aide, &QPushButton::clicked, this, [] { AfficheAide(aideChoixModeleGlb); });
  // A double click on a kind: the kind, then the replace action.
  for (auto& entree : boutons_) entree.second->installEventFilter(this);
}

// Returns null for a kind that has no entry in the table.
QToolButton* TChoixModeleGlbDlg::bouton(TgenreModeleGr g) const {
  const auto it = boutons_.find(g);
  return it == boutons_.end() ? nullptr : it->second;
}

void TChoixModeleGlbDlg::majBoutons() {
  AjouteBtn->setVisible(choix.ajouteVisible);
  AjouteBtn->setText(QString::fromStdString(choix.ajouteTexte));
  NouveauBtn->setVisible(choix.nouveauVisible);
  NouveauBtn->setText(QString::fromStdString(choix.nouveauTexte));
  // These two buttons are looked up by object name, so the strings must match those set in the
  // constructor.
  EntreeSurAction({AjouteBtn, NouveauBtn}, {findChild<QPushButton*>(QStringLiteral("CalculetteBtn")),
                                            findChild<QPushButton*>(QStringLiteral("HelpManuelBtn"))});
}

// The tab must be stored before Activation, and the widgets are filled after it, so that they show
// the state it leaves in choix.
void TChoixModeleGlbDlg::showEvent(QShowEvent* e) {
  choix.onglet = PageControl->currentIndex() == 0 ? ongletGlbPredefini : ongletGlbManuel;
  choix.Activation();
  majBoutons();
  DecibelCB->setChecked(choix.decibel);
  yEdit->setText(FormuleQt(choix.yEdit));
  if (choix.onglet == ongletGlbManuel) SaisieEnFin(yEdit);
  QDialog::showEvent(e);
}

// The typed line is set up again after the base call, because QDialog handles focus itself while
// showing, after showEvent has run.
void TChoixModeleGlbDlg::setVisible(bool visible) {
  QDialog::setVisible(visible);
  if (visible && PageControl->currentIndex() != 0) SaisieEnFin(yEdit);
}

bool TChoixModeleGlbDlg::eventFilter(QObject* objet, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick)
    for (auto& [genre, bouton] : boutons_)
      if (bouton == objet) {
        // Called explicitly because setChecked emits no clicked signal; the int key is cast back
        // to its kind.
        choix.ClicGenre(static_cast<TgenreModeleGr>(genre));
        bouton->setChecked(true);
        action(true);
        // Consumes the event, so the button does not also handle the double click.
        return true;
      }
  return QDialog::eventFilter(objet, e);
}

// Copies tab, decibel box and typed line into choix before it acts. On failure the dialog stays
// open, with the part of the line that choix designates selected for correction.
void TChoixModeleGlbDlg::action(bool remplace) {
  choix.onglet = PageControl->currentIndex() == 0 ? ongletGlbPredefini : ongletGlbManuel;
  choix.decibel = DecibelCB->isChecked();
  choix.yEdit = FormuleDe(yEdit->text());
  const bool ok = remplace ? choix.Nouveau() : choix.Ajoute();
  if (!ok) {
    yEdit->setFocus();
    yEdit->setSelection(choix.selectionDebut, choix.selectionLongueur);
    return;
  }
  accept();
}
