/*
 * Builds a modal Qt dialog for the axes, curves and options of a graph, and keeps its controls in
 * step with a core object, coeur, that holds the state. A user action goes through a handler that
 * changes the core, after which afficheEtat copies the core's state back into the controls. The
 * flag chargement_ is set during that copy so that signals caused by the copy itself are not taken
 * for user actions. Showing the dialog runs active, which prepares the core before the first copy,
 * and accept checks the typed point colouring before the core applies its changes.
 */
#include "graphwindow/ui/coordonneesdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "document/ui/indicateurdlg.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/boitesgraphe.h"
#include "graph/ui/optioncouleurdlg.h"
#include "graph/ui/selectpagedlg.h"
#include "graph/ui/surfacepainter.h"
#include "graphwindow/ui/optionsvecteursdlg.h"
#include "numeric/caracteres.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/chaineqt.h"

namespace {

// The labels in this source are UTF-8, so accented text such as "Tracé de grille" has to be
// decoded as such to display correctly.
QString enQt(const char* s) { return QString::fromUtf8(s); }

// Adds the items in array order, so a row number equals the array index. The handlers pass that
// row number to the core, and afficheEtat sets it back with setCurrentIndex, so reordering one of
// the arrays changes what a choice means. The box is not cleared first: a second call would append
// the same items again.
template <std::size_t N>
void remplit(QComboBox* c, const std::array<const char*, N>& items) {
  for (const char* t : items) c->addItem(enQt(t));
}

// A control that one curve shows and another hides keeps its room, so that
// choosing another curve's tab or another sheet moves nothing: a click
// lands where the button was seen.
void gardePlace(QWidget* w) {
  // sizePolicy() returns a copy, so the changed policy has to be set back on the widget to take
  // effect.
  QSizePolicy p = w->sizePolicy();
  p.setRetainSizeWhenHidden(true);
  w->setSizePolicy(p);
}

// Copies the tick, visibility and enabled state held by the core into a check box. The cast is
// unchecked, so w must really be a QCheckBox. setChecked does not emit clicked, the signal the
// check boxes are connected to, so this copy triggers no handler.
void montre(QWidget* w, const TcaseCoord& e) {
  auto* cb = static_cast<QCheckBox*>(w);
  cb->setChecked(e.coche);
  cb->setVisible(e.visible);
  cb->setEnabled(e.permis);
}

}  // namespace

// Creates the controls first and connects them last, so the signals they emit while being filled
// and given their ranges reach no handler. The values shown do not come from here: variable lists,
// ticks and titles are set by afficheEtat when the dialog is activated.
TFcoordonneesPhys::TFcoordonneesPhys(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FcoordonneesPhys"));
  setWindowTitle(QStringLiteral("Coordonnées du graphe"));
  setModal(true);
  auto* principal = new QHBoxLayout(this);
  auto* gauche = new QVBoxLayout;
  // The stretch of 1 gives extra width to the left column, while the options and buttons on the
  // right, added without a stretch, keep their natural width.
  principal->addLayout(gauche, 1);

  // ---- Tabs and axis groups
  onglets_ = new QTabBar(this);
  onglets_->setObjectName(QStringLiteral("TabControl"));
  onglets_->setExpanding(false);
  gauche->addWidget(onglets_);
  auto* axes = new QHBoxLayout;
  gauche->addLayout(axes);

  groupeX_ = new QGroupBox(QStringLiteral("Abscisse"), this);
  groupeX_->setObjectName(QStringLiteral("GroupBoxX"));
  auto* gx = new QGridLayout(groupeX_);
  listeX_ = new QComboBox(groupeX_);
  listeX_->setObjectName(QStringLiteral("ListeX"));
  // The box is still empty here, because its names come later from ListeVar in afficheEtat.
  // Reserving room for 12 characters keeps it from being laid out too narrow.
  listeX_->setMinimumContentsLength(12);
  gx->addWidget(listeX_, 0, 0, 1, 2);
  labelGradX_ = new QLabel(QStringLiteral("Graduations"), groupeX_);
  gx->addWidget(labelGradX_, 1, 0);
  graduationX_ = new QComboBox(groupeX_);
  graduationX_->setObjectName(QStringLiteral("GraduationX"));
  remplit(graduationX_, itemsGraduationX);
  gx->addWidget(graduationX_, 1, 1);
  zeroX_ = new QCheckBox(QStringLiteral("Zéro inclus"), groupeX_);
  zeroX_->setObjectName(QStringLiteral("ZeroXCB"));
  gx->addWidget(zeroX_, 2, 0, 1, 2);
  gx->setRowStretch(3, 1);
  axes->addWidget(groupeX_);

  groupeY_ = new QGroupBox(QStringLiteral("Ordonnée"), this);
  groupeY_->setObjectName(QStringLiteral("GroupBoxY"));
  auto* gy = new QGridLayout(groupeY_);
  listeY_ = new QComboBox(groupeY_);
  listeY_->setObjectName(QStringLiteral("ListeY"));
  listeY_->setMinimumContentsLength(12);
  gy->addWidget(listeY_, 0, 0, 1, 2);
  labelEchelle_ = new QLabel(QStringLiteral("Echelle"), groupeY_);
  gy->addWidget(labelEchelle_, 1, 0);
  monde_ = new QComboBox(groupeY_);
  monde_->setObjectName(QStringLiteral("MondeCB"));
  remplit(monde_, itemsMonde);
  gy->addWidget(monde_, 1, 1);
  labelGradY_ = new QLabel(QStringLiteral("Graduations"), groupeY_);
  gy->addWidget(labelGradY_, 2, 0);
  graduationY_ = new QComboBox(groupeY_);
  graduationY_->setObjectName(QStringLiteral("GraduationY"));
  remplit(graduationY_, itemsGraduationY);
  gy->addWidget(graduationY_, 2, 1);
  zeroY_ = new QCheckBox(QStringLiteral("Zéro inclus"), groupeY_);
  zeroY_->setObjectName(QStringLiteral("ZeroYCB"));
  gy->addWidget(zeroY_, 3, 0, 1, 2);
  minidB_ = new QSpinBox(groupeY_);
  minidB_->setObjectName(QStringLiteral("MinidBEdit"));
  // QSpinBox clamps what it is given: if the core held 10, the box would show 0. The core would
  // keep its 10, since the handler does not run during a refresh.
  minidB_->setRange(-200, 0);
  minidB_->setSingleStep(10);
  gy->addWidget(minidB_, 4, 0, 1, 2);
  gy->setRowStretch(5, 1);
  axes->addWidget(groupeY_);

  // ---- Representation of the current curve
  groupeRepr_ = new QGroupBox(QStringLiteral("Options de représentation"), this);
  groupeRepr_->setObjectName(QStringLiteral("OptionsGB"));
  auto* gr = new QGridLayout(groupeRepr_);
  ligne_ = new QCheckBox(QStringLiteral("Ligne"), groupeRepr_);
  ligne_->setObjectName(QStringLiteral("LigneCB"));
  gr->addWidget(ligne_, 0, 0);
  ligneRG_ = new QComboBox(groupeRepr_);
  ligneRG_->setObjectName(QStringLiteral("LigneRG"));
  remplit(ligneRG_, itemsLigne);
  gr->addWidget(ligneRG_, 0, 1);
  ordreLissage_ = new QSpinBox(groupeRepr_);
  ordreLissage_->setObjectName(QStringLiteral("OrdreLissageSE"));
  ordreLissage_->setRange(3, 7);
  gr->addWidget(ordreLissage_, 0, 2);
  ligneCombo_ = new QComboBox(groupeRepr_);
  ligneCombo_->setObjectName(QStringLiteral("LigneCombo"));
  ligneCombo_->setIconSize(QSize(48, 12));
  // Rows are added in pen style order, with an icon and no text. StyleChange receives the row
  // number and afficheEtat uses k.style as the row, so this order must match the numbering of the
  // styles.
  for (int s = psSolid; s <= psDashDotDot; ++s) ligneCombo_->addItem(IconeTrait(s, 48), QString());
  gr->addWidget(ligneCombo_, 0, 3);
  point_ = new QCheckBox(QStringLiteral("Point"), groupeRepr_);
  point_->setObjectName(QStringLiteral("PointCB"));
  gr->addWidget(point_, 1, 0);
  pointCombo_ = new QComboBox(groupeRepr_);
  pointCombo_->setObjectName(QStringLiteral("PointCombo"));
  remplit(pointCombo_, itemsMotif);
  gr->addWidget(pointCombo_, 1, 1);
  auto* taille = new QHBoxLayout;
  labelTaille_ = new QLabel(QStringLiteral("Taille"), groupeRepr_);
  taille->addWidget(labelTaille_);
  taillePoint_ = new QSpinBox(groupeRepr_);
  taillePoint_->setObjectName(QStringLiteral("dimPointSE"));
  // The size applies to the point symbol. afficheEtat hides this box and its label when points are
  // off or when the motif is mIncert.
  taillePoint_->setRange(1, 9);
  taille->addWidget(taillePoint_);
  gr->addLayout(taille, 1, 2);
  pasPoint_ = new QSpinBox(groupeRepr_);
  pasPoint_->setObjectName(QStringLiteral("PasPointSE"));
  pasPoint_->setRange(1, 32);
  pasPoint_->setPrefix(QStringLiteral("Pas "));
  pasPoint_->setToolTip(QStringLiteral("Tracé de 1 point sur x"));
  gr->addWidget(pasPoint_, 1, 3);
  couleurCombo_ = CreeBoiteCouleur(groupeRepr_, QStringLiteral("CouleurCombo"));
  gr->addWidget(couleurCombo_, 2, 1);
  gr->addWidget(new QLabel(QStringLiteral("Couleur"), groupeRepr_), 2, 0);
  filDeFer_ = new QCheckBox(QStringLiteral("Fil de fer"), groupeRepr_);
  filDeFer_->setObjectName(QStringLiteral("FilDeFerCB"));
  filDeFer_->setToolTip(QStringLiteral("Relie les points de même numéro entre eux"));
  gr->addWidget(filDeFer_, 2, 2, 1, 2);
  // Creates the option sheets and the members placed on them, such as vitesse_ and niveauGris_. It
  // must run before the gardePlace loop and the connections below, which use those pointers.
  construitFeuilles(gr);
  gauche->addWidget(groupeRepr_);

  // ---- Pages: the way superposed pages are told apart shows with them
  auto* pagesLigne = new QHBoxLayout;
  superPages_ = new QCheckBox(QStringLiteral("Superposition des pages"), this);
  superPages_->setObjectName(QStringLiteral("SuperPagesCB"));
  pagesLigne->addWidget(superPages_);
  configPage_ = new QCheckBox(QStringLiteral("graphique lié à la page"), this);
  configPage_->setObjectName(QStringLiteral("ConfigPageCB"));
  pagesLigne->addWidget(configPage_);
  auto* selection = new QPushButton(QStringLiteral("Sélection"), this);
  selection->setObjectName(QStringLiteral("SelectionPagesBtn"));
  selection->setToolTip(QStringLiteral("Choix des pages superposées"));
  // Push buttons in a QDialog are auto-default unless told otherwise, so pressing Enter in another
  // control could trigger this one.
  selection->setAutoDefault(false);
  // Connected directly rather than through suite, so afficheEtat is not run when the page
  // selection closes.
  connect(selection, &QPushButton::clicked, this, [this] {
    ChoixDesPages(this, QStringLiteral("Choix des pages affichées sur le graphe"), false);
  });
  selection_ = selection;
  pagesLigne->addWidget(selection);
  pagesLigne->addStretch(1);
  gauche->addLayout(pagesLigne);
  // This group and the selection button are shown together by afficheEtat, when the superposition
  // box is both visible and ticked.
  groupePages_ = new QGroupBox(QStringLiteral("Gestion des pages"), this);
  groupePages_->setObjectName(QStringLiteral("GestionPagesGB"));
  auto* gp = new QGridLayout(groupePages_);
  gp->addWidget(new QLabel(QStringLiteral("Repérage des pages par "), groupePages_), 0, 0);
  reperePage_ = new QComboBox(groupePages_);
  reperePage_->setObjectName(QStringLiteral("ReperePageRG"));
  remplit(reperePage_, itemsReperePage);
  gp->addWidget(reperePage_, 0, 1);
  auto* precedente = new QPushButton(QStringLiteral("Page précédente F7"), groupePages_);
  precedente->setObjectName(QStringLiteral("PagePrecBtn"));
  precedente->setAutoDefault(false);
  gp->addWidget(precedente, 1, 0);
  pageActive_ = new QLineEdit(groupePages_);
  pageActive_->setObjectName(QStringLiteral("PageActiveEdit"));
  // The field just displays textePageActive from the core. The page is changed with the buttons on
  // either side or with F7 and F8.
  pageActive_->setReadOnly(true);
  gp->addWidget(pageActive_, 1, 1);
  auto* suivante = new QPushButton(QStringLiteral("Page suivante F8"), groupePages_);
  suivante->setObjectName(QStringLiteral("PageSuivBtn"));
  suivante->setAutoDefault(false);
  gp->addWidget(suivante, 1, 2);
  gp->setColumnStretch(3, 1);
  auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
  auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
  // The keys click the buttons instead of calling the core themselves, so keyboard and mouse share
  // one path: PagePrecedente or PageSuivante, then a refresh. A disabled button would ignore the
  // key as well.
  connect(f7, &QShortcut::activated, precedente, &QPushButton::click);
  connect(f8, &QShortcut::activated, suivante, &QPushButton::click);
  gauche->addWidget(groupePages_);

  // ---- Options of the graph and buttons
  auto* droite = new QVBoxLayout;
  principal->addLayout(droite);
  // Takes the member pointer by reference, so one call creates the check box, stores it in its
  // member and adds it to the right column. The order of the calls is the order on screen.
  auto caseOption = [this, droite](QCheckBox*& cb, const char* nom, const char* texte) {
    cb = new QCheckBox(enQt(texte), this);
    cb->setObjectName(enQt(nom));
    droite->addWidget(cb);
  };
  caseOption(grille_, "GrilleCB", "Tracé de grille");
  caseOption(orthonorme_, "OrthonormeCB", "Axes orthonormés");
  caseOption(memeZero_, "MemeZeroCB", "Zéros Y identiques");
  caseOption(memeX_, "MemeXCB", "Abscisse unique");
  caseOption(analyseur_, "AnalyseurCB", "Courbes séparées (et non superposées)");
  caseOption(memeEchelle_, "MemeEchelleCB", "Echelles identiques");
  caseOption(polaire_, "PolaireCB", "Polaire");
  caseOption(graduationZero_, "GraduationZeroCB", "Axes passant par zéro");
  auto* epaisseur = new QHBoxLayout;
  epaisseur->addWidget(new QLabel(QStringLiteral("Epaisseur des traits"), this));
  widthEcran_ = new QSpinBox(this);
  widthEcran_->setObjectName(QStringLiteral("widthEcranSE"));
  widthEcran_->setRange(1, 5);
  epaisseur->addWidget(widthEcran_);
  droite->addLayout(epaisseur);
  // Returns the new button, so that callers may keep it in a member, as with ajouter_, or in a
  // local variable when it is needed just to connect it, as with couleurs.
  auto bouton = [this, droite](const char* nom, const char* texte) {
    auto* b = new QPushButton(enQt(texte), this);
    b->setObjectName(enQt(nom));
    b->setAutoDefault(false);
    droite->addWidget(b);
    return b;
  };
  detail_ = bouton("DetailBtn", texteDetailPlus);
  // Being checkable, this button sends its new state with clicked, and DetailClick relies on that.
  // The other buttons are not checkable: their clicked signal carries false, which is why their
  // handlers ignore the argument.
  detail_->setCheckable(true);
  ajouter_ = bouton("AjouteBtn", "&Ajouter une courbe");
  supprimer_ = bouton("SupprimeBtn", "&Supprimer");
  sansModele_ = bouton("SansModeleBtn", "&Sans modélisation");
  echelleBloquee_ = new QLabel(QStringLiteral("Echelle bloquée"), this);
  echelleBloquee_->setObjectName(QStringLiteral("EchelleBloqueeLabel"));
  droite->addWidget(echelleBloquee_);
  zoomAuto_ = bouton("ZoomAutoBtn", "Echelle automatique");
  QPushButton* couleurs = bouton("CouleursBtn", "Couleurs");
  couleurs->setToolTip(QStringLiteral("Couleurs, motifs des courbes"));
  // The colour dialog works on its own: neither coeur nor the controls of this dialog are touched
  // when it closes.
  connect(couleurs, &QPushButton::clicked, this, [this] {
    TOptionCouleurDlg d(this);
    d.exec();
  });
  QPushButton* unites = bouton("UniteGrapheBtn", "Unité graphe imposée");
  connect(unites, &QPushButton::clicked, this, [this] {
    // The curve number is brought into 1 to MaxOrdonnees before it indexes the names: 0 becomes 1,
    // and a larger number becomes MaxOrdonnees. The clamp is done on the signed value, since a
    // negative number converted to size_t first would turn into a huge index.
    const auto c = static_cast<std::size_t>(std::clamp(coeur.CourbeCourante, 1, MaxOrdonnees));
    TunitGrapheDlg d(this);
    d.coeur.varX = TcoordonneesPhys::grandeurDe(coeur.Transfert.nomX[c]);
    d.coeur.varY = TcoordonneesPhys::grandeurDe(coeur.Transfert.nomY[c]);
    d.exec();
  });
  droite->addStretch(1);
  // The sheet controls in this list exist because construitFeuilles has already run. The sheets as
  // a whole, feuilles_, and the page group are left out, so hiding those gives their room back to
  // the layout.
  for (QWidget* w : std::initializer_list<QWidget*>{
           labelGradX_, graduationX_, zeroX_, labelEchelle_, monde_, labelGradY_, graduationY_, zeroY_, minidB_,
           ligne_, ligneRG_, ordreLissage_, ligneCombo_, point_, pointCombo_, labelTaille_, taillePoint_,
           pasPoint_, filDeFer_, vitesse_, acceleration_, optionsVecteurs_, coordonneesIncorrectes_,
           intensite_, contraste_, indicateur_, indicateurCombo_, configIndicateur_, spectre_,
           optionsIndicateur_, axeXinverse_, axeYinverse_, couleurSigne_, teinte_, signe_})
    gardePlace(w);
  droite->addWidget(BoutonsDialogue(this, {.aide = 9,
                                          .ok = QStringLiteral("OK"),
                                          .abandon = QStringLiteral("Annuler"),
                                          .libelleAide = QStringLiteral("Aide"),
                                          .sens = Qt::Vertical}));

  // ---- User actions go to the core, then the controls follow it
  auto suite = [this](auto&& f) {
    return [this, f](auto... v) {
      if (chargement_) return;
      f(v...);
      afficheEtat();
    };
  };
  // The handlers capture k by reference and outlive this constructor. That is valid because k is
  // itself a reference to the member coeur, so what they hold is the member and not a local
  // variable.
  TcoordonneesPhys& k = coeur;
  // The tab bar also emits currentChanged when tabs are added, removed or selected by code, which
  // is why afficheEtat blocks its signals while it rebuilds the tabs.
  connect(onglets_, &QTabBar::currentChanged, this, suite([&k](int i) { k.SelectOnglet(i); }));
  // The combo boxes use activated, which is emitted on a user's choice and not by setCurrentIndex.
  // It also fires when the entry already shown is chosen again, so the core method may be called
  // with an unchanged index.
  connect(listeX_, &QComboBox::activated, this, suite([&k](int i) { k.ChoixX(i); }));
  connect(listeY_, &QComboBox::activated, this, suite([&k](int i) { k.ChoixY(i); }));
  connect(graduationX_, &QComboBox::activated, this, suite([&k](int i) { k.GraduationXChange(i); }));
  connect(graduationY_, &QComboBox::activated, this, suite([&k](int i) { k.GraduationYChange(i); }));
  connect(monde_, &QComboBox::activated, this, suite([&k](int i) { k.MondeChange(i); }));
  connect(zeroX_, &QCheckBox::clicked, this, suite([&k](bool b) { k.ZeroXClick(b); }));
  connect(zeroY_, &QCheckBox::clicked, this, suite([&k](bool b) { k.ZeroYClick(b); }));
  // Unlike activated and clicked, valueChanged is also emitted when code calls setValue with a new
  // value. Without the chargement_ test, a refresh would call back into the core and start another
  // refresh from inside itself.
  connect(minidB_, &QSpinBox::valueChanged, this, suite([&k](int v) { k.MinidBChange(v); }));
  // Some options, like this one, are written straight into the core's field; others go through a
  // core method. In both cases the refresh done by suite follows.
  connect(grille_, &QCheckBox::clicked, this, suite([&k](bool b) { k.grille.coche = b; }));
  connect(orthonorme_, &QCheckBox::clicked, this, suite([&k](bool b) { k.OrthonormeClick(b); }));
  connect(memeZero_, &QCheckBox::clicked, this, suite([&k](bool b) { k.memeZero.coche = b; }));
  connect(memeX_, &QCheckBox::clicked, this, suite([&k](bool b) { k.MemeXClick(b); }));
  connect(analyseur_, &QCheckBox::clicked, this, suite([&k](bool b) { k.AnalyseurClick(b); }));
  connect(memeEchelle_, &QCheckBox::clicked, this, suite([&k](bool b) { k.MemeEchelleClick(b); }));
  connect(polaire_, &QCheckBox::clicked, this, suite([&k](bool b) { k.PolaireClick(b); }));
  connect(graduationZero_, &QCheckBox::clicked, this, suite([&k](bool b) { k.graduationZero.coche = b; }));
  connect(axeXinverse_, &QCheckBox::clicked, this, suite([&k](bool b) { k.AxeXinverseClick(b); }));
  connect(axeYinverse_, &QCheckBox::clicked, this, suite([&k](bool b) { k.AxeYinverseClick(b); }));
  connect(widthEcran_, &QSpinBox::valueChanged, this, suite([&k](int v) { k.widthEcran = v; }));
  connect(ajouter_, &QPushButton::clicked, this, suite([&k](bool) { k.AjouteCourbe(); }));
  connect(supprimer_, &QPushButton::clicked, this, suite([&k](bool) { k.SupprimeCourbe(); }));
  connect(sansModele_, &QPushButton::clicked, this, suite([&k](bool) { k.SansModelisationClick(); }));
  connect(zoomAuto_, &QPushButton::clicked, this, suite([&k](bool) { k.ZoomAutoClick(); }));
  connect(ligne_, &QCheckBox::clicked, this, suite([&k](bool b) { k.LigneClick(b); }));
  connect(ligneRG_, &QComboBox::activated, this, suite([&k](int i) { k.LigneKindChange(i); }));
  connect(point_, &QCheckBox::clicked, this, suite([&k](bool b) { k.PointClick(b); }));
  connect(pointCombo_, &QComboBox::activated, this, suite([&k](int i) { k.MotifChange(i); }));
  // The row number says nothing by itself here: the colour is stored as an unsigned integer in the
  // item's data. Any item added to this box must carry such data, as the one added in afficheEtat
  // does.
  connect(couleurCombo_, &QComboBox::activated, this, suite([this, &k](int i) {
            k.CouleurChange(static_cast<TCouleur>(couleurCombo_->itemData(i).toUInt()));
          }));
  connect(ligneCombo_, &QComboBox::activated, this, suite([&k](int i) { k.StyleChange(i); }));
  connect(ordreLissage_, &QSpinBox::valueChanged, this, suite([&k](int v) { k.ordreLissage = v; }));
  connect(taillePoint_, &QSpinBox::valueChanged, this, suite([&k](int v) { k.taillePoint = v; }));
  connect(pasPoint_, &QSpinBox::valueChanged, this, suite([&k](int v) { k.pasPoint = v; }));
  connect(tailleTexte_, &QSpinBox::valueChanged, this, suite([&k](int v) { k.tailleTexte = v; }));
  connect(nbreTexte_, &QSpinBox::valueChanged, this, suite([&k](int v) { k.nbreTexte = v; }));
  connect(filDeFer_, &QCheckBox::clicked, this, suite([&k](bool b) { k.filDeFer.coche = b; }));
  connect(superPages_, &QCheckBox::clicked, this, suite([&k](bool b) { k.SuperPagesClick(b); }));
  connect(configPage_, &QCheckBox::clicked, this, suite([&k](bool b) { k.configPage.coche = b; }));
  connect(reperePage_, &QComboBox::activated, this, suite([&k](int i) { k.ReperePageChange(i); }));
  connect(precedente, &QPushButton::clicked, this, suite([&k](bool) { k.PagePrecedente(); }));
  connect(suivante, &QPushButton::clicked, this, suite([&k](bool) { k.PageSuivante(); }));
  connect(detail_, &QPushButton::clicked, this, suite([&k](bool b) { k.DetailClick(b); }));
  connect(feuilles_, &QTabWidget::currentChanged, this, suite([&k](int i) { k.SelectFeuille(i); }));
  connect(vitesse_, &QCheckBox::clicked, this, suite([&k](bool b) { k.VitesseClick(b); }));
  connect(acceleration_, &QCheckBox::clicked, this, suite([&k](bool b) { k.AccelerationClick(b); }));
  connect(intensite_, &QCheckBox::clicked, this, suite([&k](bool b) { k.IntensiteClick(b); }));
  connect(niveauGris_, &QSlider::valueChanged, this, suite([&k](int v) { k.NiveauGrisChange(v); }));
  connect(spectre_, &QCheckBox::clicked, this, suite([&k](bool b) { k.SpectreClick(b); }));
  connect(indicateur_, &QCheckBox::clicked, this, suite([&k](bool b) { k.IndicateurClick(b); }));
  connect(indicateurCombo_, &QComboBox::activated, this, suite([&k](int i) { k.IndicateurChoix(i); }));
  // The signal hands over the item, so its row is looked up to give the core the position of the
  // option. itemChanged is emitted for changes made by code too, hence the blocker around the
  // ticks in afficheEtat.
  connect(optionsIndicateur_, &QListWidget::itemChanged, this, suite([this, &k](QListWidgetItem* item) {
            k.OptionIndicateurClick(optionsIndicateur_->row(item), item->checkState() == Qt::Checked);
          }));
  // editingFinished comes on Enter or when the field loses focus, so the core is not called for
  // each character typed. The signal has no argument, so the text is read from the field.
  connect(couleurPoint_, &QLineEdit::editingFinished, this,
          suite([this, &k] { k.CouleurPointChange(couleurPoint_->text().toStdString()); }));
  connect(couleurSigne_, &QCheckBox::clicked, this, suite([&k](bool b) { k.CouleurSigneClick(b); }));
  // Opens the vector options for the quantities of the current curve, with the same clamp of the
  // curve number as for the units dialog. AfficheOptionsCourbe runs just when the dialog is
  // accepted, but the refresh by suite follows in either case.
  connect(optionsVecteurs_, &QPushButton::clicked, this, suite([this, &k](bool) {
            const auto c = static_cast<std::size_t>(std::clamp(k.CourbeCourante, 1, MaxOrdonnees));
            TOptionsVitesseDlg d(this);
            d.coeur.grandeurX = TcoordonneesPhys::grandeurDe(k.Transfert.nomX[c]);
            d.coeur.grandeurY = TcoordonneesPhys::grandeurDe(k.Transfert.nomY[c]);
            if (d.exec() == QDialog::Accepted) k.AfficheOptionsCourbe();
          }));
  // After accepted changes the core rebuilds its indicator items. The refresh that follows then
  // sees that the texts differ and refills the combo box.
  connect(configIndicateur_, &QPushButton::clicked, this, suite([this, &k](bool) {
            TindicateurDlg d(this, false);
            if (d.exec() == QDialog::Accepted) k.RemplitIndicateurs();
          }));
}

// The state is prepared before the base class handles the event.
void TFcoordonneesPhys::showEvent(QShowEvent* e) {
  active();
  QDialog::showEvent(e);
}

// Brings the dialog up to date in a fixed order: load the indicators if there are none, let the
// core prepare its state, then copy that state to the controls. Refreshing before FormActivate
// would display what the core held earlier.
void TFcoordonneesPhys::active() {
  // The indicators are read from their files the first time they are offered.
  if (listeIndicateurs.Count() == 0) listeIndicateurs.InitialiseDossiers();
  coeur.FormActivate();
  afficheEtat();
}

// Validates before anything is applied. If the colouring is refused, the dialog stays open with
// the cursor in the field and neither OKBtnClick nor QDialog::accept is called.
void TFcoordonneesPhys::accept() {
  // The point colouring typed last is taken before it is checked.
  if (couleurPoint_->hasFocus()) coeur.CouleurPointChange(couleurPoint_->text().toStdString());
  if (!coeur.CouleurPointValide()) {
    couleurPoint_->setFocus();
    return;
  }
  // The core finishes its work before QDialog::accept closes the dialog and ends exec, so the
  // caller finds the changes already made.
  coeur.OKBtnClick();
  QDialog::accept();
}

// Copies the whole state of the core into the controls, in that direction only: k is const, so
// nothing here can change the core directly. It is run by active and after each action wrapped by
// suite, so it must give the same result when repeated.
void TFcoordonneesPhys::afficheEtat() {
  // From here to the last line of this method the handlers made by suite return at once. Any early
  // return added in between would leave the flag set, and user actions would then be ignored.
  chargement_ = true;
  const TcoordonneesPhys& k = coeur;
  // Tabs
  {
    const QSignalBlocker b(onglets_);
    while (onglets_->count() > static_cast<int>(k.titresOnglets.size())) onglets_->removeTab(onglets_->count() - 1);
    // Surplus tabs have already been removed from the end; here missing ones are added and the
    // texts renewed. With two tabs and three titles, t = 2 reaches the count of 2, so one empty
    // tab is added and then named.
    for (std::size_t i = 0; i < k.titresOnglets.size(); ++i) {
      const int t = static_cast<int>(i);
      if (t >= onglets_->count()) onglets_->addTab(QString());
      onglets_->setTabText(t, enQt(k.titresOnglets[i]));
    }
    onglets_->setCurrentIndex(k.ongletCourant);
  }
  // Lists
  QStringList liste;
  for (const std::string& s : k.ListeVar) liste << enQt(s);
  for (QComboBox* c : {listeX_, listeY_}) {
    const QSignalBlocker b(c);
    QStringList actuels;
    for (int i = 0; i < c->count(); ++i) actuels << c->itemText(i);
    // The box is refilled just when the names differ, which spares it a rebuild at each user
    // action. Clearing loses the current row, so the selection is set afterwards in any case.
    if (actuels != liste) {
      c->clear();
      c->addItems(liste);
    }
  }
  {
    const QSignalBlocker bx(listeX_), by(listeY_);
    listeX_->setCurrentIndex(k.ItemX());
    listeY_->setCurrentIndex(k.ItemY());
  }
  groupeX_->setTitle(enQt(k.titreGroupeX));
  groupeY_->setTitle(enQt(k.titreGroupeY));
  graduationX_->setCurrentIndex(k.graduationX);
  graduationX_->setVisible(k.graduationXVisible);
  labelGradX_->setVisible(k.graduationXVisible);
  montre(zeroX_, k.zeroX);
  montre(zeroY_, k.zeroY);
  graduationY_->setCurrentIndex(k.graduationY);
  graduationY_->setVisible(k.graduationYVisible);
  labelGradY_->setVisible(k.graduationYVisible);
  monde_->setCurrentIndex(k.mondeY);
  monde_->setVisible(k.mondeVisible);
  // The label needs both conditions, so it cannot remain alone when the scale box beside it is
  // hidden.
  labelEchelle_->setVisible(k.labelEchelleVisible && k.mondeVisible);
  {
    const QSignalBlocker b(minidB_);
    minidB_->setValue(k.minidB);
  }
  minidB_->setVisible(k.minidBVisible);
  minidB_->setToolTip(enQt(BulleAide(k.hintMini)));
  montre(axeXinverse_, k.axeXinverse);
  montre(axeYinverse_, k.axeYinverse);
  montre(grille_, k.grille);
  montre(orthonorme_, k.orthonorme);
  montre(memeZero_, k.memeZero);
  montre(memeX_, k.memeX);
  montre(analyseur_, k.analyseur);
  montre(memeEchelle_, k.memeEchelle);
  montre(polaire_, k.polaire);
  montre(graduationZero_, k.graduationZero);
  widthEcran_->setValue(k.widthEcran);
  ajouter_->setVisible(k.ajouterVisible);
  supprimer_->setVisible(k.supprimerVisible);
  sansModele_->setVisible(k.sansModelisationVisible);
  echelleBloquee_->setVisible(k.echelleBloqueeVisible);
  // The button that restores the automatic scale appears together with the label saying the scale
  // is locked.
  zoomAuto_->setVisible(k.echelleBloqueeVisible);
  // Representation
  groupeRepr_->setTitle(enQt(k.titreRepresentation));
  montre(ligne_, k.ligne);
  ligne_->setToolTip(enQt(k.hintLigne));
  ligneRG_->setCurrentIndex(k.ligneKind);
  ligneRG_->setVisible(k.ligneKindVisible);
  ligneRG_->setEnabled(k.ligneKindPermis);
  ordreLissage_->setValue(k.ordreLissage);
  ordreLissage_->setVisible(k.ordreLissageVisible);
  montre(point_, k.point);
  pointCombo_->setCurrentIndex(k.motif);
  pointCombo_->setVisible(k.point.coche);
  pointCombo_->setToolTip(QString::fromUtf8(k.hintMotif()));
  taillePoint_->setValue(k.taillePoint);
  taillePoint_->setVisible(k.point.coche && k.motif != mIncert);
  // isVisibleTo(this) tells whether the box would show once the dialog is shown. isVisible would
  // be false as long as the dialog is hidden, and the label would then be hidden along with it.
  labelTaille_->setVisible(taillePoint_->isVisibleTo(this));
  pasPoint_->setValue(k.pasPoint);
  pasPoint_->setVisible(k.pasPointVisible);
  // A colour missing from the list gets an entry of its own. findData then returns -1, the item is
  // appended, and its row is the last one: 16 in a box that had 16 entries. On the next refresh
  // the same colour is found, so it is not added twice.
  int ic = couleurCombo_->findData(QVariant::fromValue(static_cast<uint>(k.couleur)));
  if (ic < 0) {
    couleurCombo_->addItem(IconeCouleur(k.couleur), QStringLiteral("Personnalisée"),
                           QVariant::fromValue(static_cast<uint>(k.couleur)));
    ic = couleurCombo_->count() - 1;
  }
  couleurCombo_->setCurrentIndex(ic);
  ligneCombo_->setCurrentIndex(k.style);
  ligneCombo_->setVisible(k.detail);
  tailleTexte_->setValue(k.tailleTexte);
  nbreTexte_->setValue(k.nbreTexte);
  montre(filDeFer_, k.filDeFer);
  montre(superPages_, k.superPages);
  montre(configPage_, k.configPage);
  reperePage_->setCurrentIndex(k.reperePage);
  // The tick alone is not enough: a box that is ticked but hidden, because superposition does not
  // apply, must not bring up the page controls.
  groupePages_->setVisible(k.superPages.visible && k.superPages.coche);
  selection_->setVisible(k.superPages.visible && k.superPages.coche);
  pageActive_->setText(enQt(k.textePageActive));
  // Details and sheets
  detail_->setVisible(k.detailVisible);
  detail_->setChecked(k.detail);
  detail_->setText(enQt(k.texteDetail()));
  feuilles_->setVisible(k.detail);
  // Disabling the current tab makes the tab bar move to another one. That is why the permissions
  // are set before the current sheet is chosen below, and why chargement_ has to be set: the move
  // emits currentChanged.
  feuilles_->setTabEnabled(feuilleMecanique, k.mecaniquePermise);
  feuilles_->setTabEnabled(feuilleOptique, k.optiquePermise);
  feuilles_->setTabEnabled(feuilleChimie, k.chimiePermise);
  {
    // The blocker silences the tab widget itself but not its inner tab bar, so the page still
    // changes on screen while SelectFeuille is not called.
    const QSignalBlocker b(feuilles_);
    feuilles_->setCurrentIndex(k.feuille);
  }
  montre(vitesse_, k.vitesse);
  vitesse_->setToolTip(enQt(BulleAide(k.hintVitesse)));
  montre(acceleration_, k.acceleration);
  acceleration_->setToolTip(enQt(BulleAide(k.hintAcceleration)));
  optionsVecteurs_->setVisible(k.optionsVecteursVisible);
  coordonneesIncorrectes_->setVisible(k.coordonneesIncorrectesVisible);
  montre(intensite_, k.intensite);
  contraste_->setVisible(k.contrasteVisible);
  niveauGris_->setValue(k.niveauGris);
  {
    const QSignalBlocker b(indicateurCombo_);
    QStringList items;
    for (const std::string& t : k.itemsIndicateur) items << enQt(t);
    QStringList actuels;
    for (int i = 0; i < indicateurCombo_->count(); ++i) actuels << indicateurCombo_->itemText(i);
    // As with the variable lists, the items are rebuilt just when their texts have changed, and
    // the chosen row is then set again from the core.
    if (items != actuels) {
      indicateurCombo_->clear();
      indicateurCombo_->addItems(items);
    }
    indicateurCombo_->setCurrentIndex(k.indicateurChoisi);
  }
  montre(indicateur_, k.indicateurCase);
  indicateurCombo_->setVisible(k.indicateurListeVisible);
  {
    const QSignalBlocker b(optionsIndicateur_);
    // Row i of the list shows entry i of optionsIndicateur, so the core's array needs at least as
    // many entries as there are rows.
    for (int i = 0; i < optionsIndicateur_->count(); ++i)
      optionsIndicateur_->item(i)->setCheckState(k.optionsIndicateur[static_cast<std::size_t>(i)] ? Qt::Checked
                                                                                                    : Qt::Unchecked);
  }
  optionsIndicateur_->setVisible(k.indicateurListeVisible);
  montre(spectre_, k.spectre);
  // The text is left alone while the user is in the field; otherwise a refresh could replace what
  // is being typed. accept uses the same focus test to collect text not yet sent to the core.
  if (!couleurPoint_->hasFocus()) couleurPoint_->setText(enQt(k.couleurPointTexte));
  montre(couleurSigne_, k.couleurSigne);
  explicationCouleur_->setText(enQt(k.explicationCouleur));
  teinte_->setVisible(k.teinteVisible);
  signe_->setVisible(k.signeVisible);
  chargement_ = false;
}

// The option sheets of the curve, below its line and point controls.
void TFcoordonneesPhys::construitFeuilles(QGridLayout* gr) {
  feuilles_ = new QTabWidget(groupeRepr_);
  feuilles_->setObjectName(QStringLiteral("OptionsPC"));
  feuilles_->setUsesScrollButtons(false);
  auto feuille = [this](const char* nom) {
    auto* w = new QWidget(feuilles_);
    w->setObjectName(enQt(nom));
    // The title is picked by the number of tabs already present: 0 for the first call, 1 for the
    // second. The calls must therefore follow the order of titresFeuilles, and also that of
    // constants such as feuilleOptique, which afficheEtat uses as tab numbers.
    feuilles_->addTab(w, enQt(titresFeuilles[static_cast<std::size_t>(feuilles_->count())]));
    return w;
  };
  // Mechanics
  auto* meca = new QGridLayout(feuille("MecaniqueTS"));
  // The controls are created as children of the tab widget, but adding them to a sheet's layout
  // moves them under that sheet. A control not added to such a layout would stay outside the
  // sheets.
  vitesse_ = new QCheckBox(QStringLiteral("Vitesse"), feuilles_);
  vitesse_->setObjectName(QStringLiteral("VitesseCB"));
  meca->addWidget(vitesse_, 0, 0);
  acceleration_ = new QCheckBox(QStringLiteral("Accélération"), feuilles_);
  acceleration_->setObjectName(QStringLiteral("AccelerationCB"));
  meca->addWidget(acceleration_, 1, 0);
  optionsVecteurs_ = new QPushButton(QStringLiteral("&Options"), feuilles_);
  optionsVecteurs_->setObjectName(QStringLiteral("OptionsVecteurBtn"));
  optionsVecteurs_->setAutoDefault(false);
  meca->addWidget(optionsVecteurs_, 0, 1);
  coordonneesIncorrectes_ = new QLabel(enQt(texteCoordonneesIncorrectes), feuilles_);
  coordonneesIncorrectes_->setObjectName(QStringLiteral("CoordIncorrectesLabel"));
  coordonneesIncorrectes_->setToolTip(enQt(BulleAide(hintCoordonneesIncorrectes)));
  meca->addWidget(coordonneesIncorrectes_, 1, 1);
  meca->setColumnStretch(2, 1);
  meca->setRowStretch(2, 1);
  // Optics
  auto* optique = new QGridLayout(feuille("OptiqueTS"));
  intensite_ = new QCheckBox(QStringLiteral("Niveau de gris"), feuilles_);
  intensite_->setObjectName(QStringLiteral("IntensiteCB"));
  optique->addWidget(intensite_, 0, 0);
  // The slider and its two labels share this container, so one setVisible call in afficheEtat
  // shows or hides the three together.
  contraste_ = new QWidget(feuilles_);
  contraste_->setObjectName(QStringLiteral("ContrastePanel"));
  auto* hc = new QHBoxLayout(contraste_);
  hc->setContentsMargins(0, 0, 0, 0);
  hc->addWidget(new QLabel(QStringLiteral("Contraste faible"), contraste_));
  niveauGris_ = new QSlider(Qt::Horizontal, contraste_);
  niveauGris_->setObjectName(QStringLiteral("NiveauGrisTB"));
  // The range is symmetrical, so 0 sits in the middle between the low contrast label on the left
  // and the high one on the right.
  niveauGris_->setRange(-8, 8);
  niveauGris_->setTickPosition(QSlider::TicksBelow);
  niveauGris_->setMinimumWidth(120);
  hc->addWidget(niveauGris_);
  hc->addWidget(new QLabel(QStringLiteral("élevé"), contraste_));
  optique->addWidget(contraste_, 1, 0);
  optique->setColumnStretch(1, 1);
  optique->setRowStretch(2, 1);
  // Chemistry
  auto* chimie = new QGridLayout(feuille("ChimieTS"));
  indicateur_ = new QCheckBox(QStringLiteral("Indicateur"), feuilles_);
  indicateur_->setObjectName(QStringLiteral("IndicateurCB"));
  chimie->addWidget(indicateur_, 0, 0);
  indicateurCombo_ = new QComboBox(feuilles_);
  indicateurCombo_->setObjectName(QStringLiteral("IndicateurCombo"));
  // The box follows the width of its items whenever they are replaced; by default its width would
  // be settled when it is first shown.
  indicateurCombo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  chimie->addWidget(indicateurCombo_, 0, 1);
  configIndicateur_ = new QPushButton(QStringLiteral("..."), feuilles_);
  configIndicateur_->setObjectName(QStringLiteral("ConfigIndicateurBtn"));
  configIndicateur_->setToolTip(QStringLiteral("Configuration des indicateurs"));
  configIndicateur_->setAutoDefault(false);
  chimie->addWidget(configIndicateur_, 0, 2);
  spectre_ = new QCheckBox(QStringLiteral("Spectre"), feuilles_);
  spectre_->setObjectName(QStringLiteral("CouleursSpectreCB"));
  chimie->addWidget(spectre_, 1, 0);
  optionsIndicateur_ = new QListWidget(feuilles_);
  optionsIndicateur_->setObjectName(QStringLiteral("OptionsIndicateurLB"));
  for (const char* t : itemsOptionsIndicateur) {
    auto* item = new QListWidgetItem(enQt(t), optionsIndicateur_);
    // Without the selectable flag a click cannot highlight a row, so the list serves purely as a
    // set of tick boxes.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // An item shows no box until it has a check state, so one is given here even though
    // afficheEtat sets the real value later.
    item->setCheckState(Qt::Unchecked);
  }
  // Limits the list to about three rows: with rows 17 pixels high, 17 * 3 + 6 = 57 pixels. The
  // items must already be there, because sizeHintForRow(0) returns -1 for an empty list, which
  // would give a height of 3.
  optionsIndicateur_->setMaximumHeight(optionsIndicateur_->sizeHintForRow(0) * 3 + 6);
  chimie->addWidget(optionsIndicateur_, 1, 1, 1, 2);
  chimie->setColumnStretch(3, 1);
  // Texts
  auto* texte = new QGridLayout(feuille("TexteTS"));
  texte->addWidget(new QLabel(QStringLiteral("Taille du texte (% du graphe)"), feuilles_), 0, 0);
  tailleTexte_ = new QSpinBox(feuilles_);
  tailleTexte_->setObjectName(QStringLiteral("SpinEditHauteur"));
  tailleTexte_->setRange(1, 9);
  texte->addWidget(tailleTexte_, 0, 1);
  texte->addWidget(new QLabel(QStringLiteral("Nombre maxi affiché"), feuilles_), 1, 0);
  nbreTexte_ = new QSpinBox(feuilles_);
  nbreTexte_->setObjectName(QStringLiteral("NbreSE"));
  nbreTexte_->setRange(8, 99);
  texte->addWidget(nbreTexte_, 1, 1);
  texte->setColumnStretch(2, 1);
  // Astronomy
  auto* astro = new QVBoxLayout(feuille("AstronomieTS"));
  axeXinverse_ = new QCheckBox(QStringLiteral("axe X inversé"), feuilles_);
  axeXinverse_->setObjectName(QStringLiteral("axeXinverseCB"));
  astro->addWidget(axeXinverse_);
  axeYinverse_ = new QCheckBox(QStringLiteral("axe Y inversé"), feuilles_);
  axeYinverse_->setObjectName(QStringLiteral("axeYinverseCB"));
  astro->addWidget(axeYinverse_);
  astro->addStretch(1);
  // Colouring of the points
  auto* pt = new QGridLayout(feuille("PointTS"));
  explicationCouleur_ = new QLabel(feuilles_);
  explicationCouleur_->setObjectName(QStringLiteral("ExplicationCouleurLabel"));
  pt->addWidget(explicationCouleur_, 0, 0, 1, 3);
  couleurPoint_ = new QLineEdit(feuilles_);
  couleurPoint_->setObjectName(QStringLiteral("CouleurPointEdit"));
  couleurPoint_->setToolTip(QStringLiteral("Grandeur de la page qui colore les points"));
  pt->addWidget(couleurPoint_, 1, 0);
  couleurSigne_ = new QCheckBox(QStringLiteral("Signe"), feuilles_);
  couleurSigne_->setObjectName(QStringLiteral("CouleurSigneCB"));
  couleurSigne_->setToolTip(QStringLiteral("Choix entre signe et hue"));
  pt->addWidget(couleurSigne_, 1, 1);
  teinte_ = new QLabel(feuilles_);
  teinte_->setObjectName(QStringLiteral("TeinteImage"));
  {
    QPixmap p(120, 14);
    QPainter painter(&p);
    QLinearGradient g(0, 0, 120, 0);
    // Places seven stops 50 degrees of hue apart, from red at 0 to magenta at 300: k = 3 sits at
    // the middle with 3 / 6 * 300 = 150 degrees. The gradient blends colours directly between
    // stops, so with the two ends alone the greens and blues would be missing. Ending at 300 keeps
    // the scale from returning to red.
    for (int k = 0; k <= 6; ++k) g.setColorAt(k / 6.0, QColor::fromHsvF(k / 6.0 * 300.0 / 360.0, 1, 1));
    painter.fillRect(p.rect(), g);
    teinte_->setPixmap(p);
  }
  pt->addWidget(teinte_, 1, 2);
  // Both this label and the colour strip belong to the same sheet; teinteVisible and signeVisible
  // in the core decide which of them is shown.
  signe_ = new QLabel(enQt(texteSigne), feuilles_);
  signe_->setObjectName(QStringLiteral("SigneLabel"));
  pt->addWidget(signe_, 2, 2);
  pt->setColumnStretch(0, 1);
  // Rows 0 to 2 of the grid hold the line, point and colour controls placed by the constructor, so
  // the sheets go in row 3 across its four columns.
  gr->addWidget(feuilles_, 3, 0, 1, 4);
}
