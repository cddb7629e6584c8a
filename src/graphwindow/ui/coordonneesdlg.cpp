#include "graphwindow/ui/coordonneesdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include "docfiles/ecritkw3.h"
#include "graph/stylesgraphe.h"
#include "graph/ui/optioncouleurdlg.h"
#include "graph/ui/selectpagedlg.h"
#include "graph/ui/surfacepainter.h"
#include "graphwindow/ui/optionsvecteursdlg.h"
#include "numeric/caracteres.h"
#include "numeric/hooks.h"

namespace {

QString enQt(const std::string& s) { return QString::fromStdString(s); }
QString enQt(const char* s) { return QString::fromUtf8(s); }


struct TcouleurNommee {
  TCouleur couleur;
  const char* nom;
};
constexpr TcouleurNommee couleursStandard[] = {
    {clBlack, "Noir"},   {clMaroon, "Marron"},  {clGreen, "Vert"},       {clOlive, "Olive"},
    {clNavy, "Marine"},  {clPurple, "Pourpre"}, {clTeal, "Sarcelle"},    {clGray, "Gris"},
    {clSilver, "Argent"}, {clRed, "Rouge"},     {clLime, "Vert clair"},  {clYellow, "Jaune"},
    {clBlue, "Bleu"},    {clFuchsia, "Fuchsia"}, {clAqua, "Cyan"},        {clWhite, "Blanc"}};

QIcon pastille(TCouleur c) {
  QPixmap p(14, 14);
  p.fill(TsurfacePainter::VersQColor(c));
  return QIcon(p);
}

QIcon trait(TPenStyle s) {
  QPixmap p(48, 12);
  p.fill(Qt::white);
  QPainter painter(&p);
  static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine};
  painter.setPen(QPen(Qt::black, 1, styles[s]));
  painter.drawLine(2, 6, 46, 6);
  return QIcon(p);
}

template <std::size_t N>
void remplit(QComboBox* c, const std::array<const char*, N>& items) {
  for (const char* t : items) c->addItem(enQt(t));
}

void montre(QWidget* w, const TcaseCoord& e) {
  auto* cb = static_cast<QCheckBox*>(w);
  cb->setChecked(e.coche);
  cb->setVisible(e.visible);
  cb->setEnabled(e.permis);
}

}  // namespace

TFcoordonneesPhys::TFcoordonneesPhys(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FcoordonneesPhys"));
  setWindowTitle(QStringLiteral("Coordonnées du graphe"));
  setModal(true);
  auto* principal = new QHBoxLayout(this);
  auto* gauche = new QVBoxLayout;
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
  axeXinverse_ = new QCheckBox(QStringLiteral("axe X inversé"), groupeX_);
  axeXinverse_->setObjectName(QStringLiteral("axeXinverseCB"));
  gx->addWidget(axeXinverse_, 3, 0, 1, 2);
  gx->setRowStretch(4, 1);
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
  minidB_->setRange(-200, 0);
  minidB_->setSingleStep(10);
  gy->addWidget(minidB_, 4, 0, 1, 2);
  axeYinverse_ = new QCheckBox(QStringLiteral("axe Y inversé"), groupeY_);
  axeYinverse_->setObjectName(QStringLiteral("axeYinverseCB"));
  gy->addWidget(axeYinverse_, 5, 0, 1, 2);
  gy->setRowStretch(6, 1);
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
  for (int s = psSolid; s <= psDashDotDot; ++s) ligneCombo_->addItem(trait(static_cast<TPenStyle>(s)), QString());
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
  taillePoint_->setRange(1, 9);
  taille->addWidget(taillePoint_);
  gr->addLayout(taille, 1, 2);
  pasPoint_ = new QSpinBox(groupeRepr_);
  pasPoint_->setObjectName(QStringLiteral("PasPointSE"));
  pasPoint_->setRange(1, 32);
  pasPoint_->setPrefix(QStringLiteral("Pas "));
  pasPoint_->setToolTip(QStringLiteral("Tracé de 1 point sur x"));
  gr->addWidget(pasPoint_, 1, 3);
  couleurCombo_ = new QComboBox(groupeRepr_);
  couleurCombo_->setObjectName(QStringLiteral("CouleurCombo"));
  for (const auto& c : couleursStandard)
    couleurCombo_->addItem(pastille(c.couleur), enQt(c.nom), QVariant::fromValue(static_cast<uint>(c.couleur)));
  gr->addWidget(couleurCombo_, 2, 1);
  gr->addWidget(new QLabel(QStringLiteral("Couleur"), groupeRepr_), 2, 0);
  filDeFer_ = new QCheckBox(QStringLiteral("Fil de fer"), groupeRepr_);
  filDeFer_->setObjectName(QStringLiteral("FilDeFerCB"));
  filDeFer_->setToolTip(QStringLiteral("Relie les points de même numéro entre eux"));
  gr->addWidget(filDeFer_, 2, 2, 1, 2);
  auto* textes = new QHBoxLayout;
  textes->addWidget(new QLabel(QStringLiteral("Taille du texte (% du graphe)"), groupeRepr_));
  tailleTexte_ = new QSpinBox(groupeRepr_);
  tailleTexte_->setObjectName(QStringLiteral("SpinEditHauteur"));
  tailleTexte_->setRange(1, 9);
  textes->addWidget(tailleTexte_);
  textes->addWidget(new QLabel(QStringLiteral("Nombre maxi affiché"), groupeRepr_));
  nbreTexte_ = new QSpinBox(groupeRepr_);
  nbreTexte_->setObjectName(QStringLiteral("NbreSE"));
  nbreTexte_->setRange(8, 99);
  textes->addWidget(nbreTexte_);
  textes->addStretch(1);
  gr->addLayout(textes, 3, 0, 1, 4);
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
  selection->setAutoDefault(false);
  connect(selection, &QPushButton::clicked, this, [this] {
    TSelectPageDlg d(this);
    d.setWindowTitle(QStringLiteral("Choix des pages affichées sur le graphe"));
    d.coeur.appelPrint = false;
    d.exec();
  });
  connect(superPages_, &QCheckBox::toggled, selection, &QWidget::setVisible);
  pagesLigne->addWidget(selection);
  pagesLigne->addStretch(1);
  gauche->addLayout(pagesLigne);
  groupePages_ = new QGroupBox(QStringLiteral("Gestion des pages"), this);
  groupePages_->setObjectName(QStringLiteral("GestionPagesGB"));
  auto* gp = new QHBoxLayout(groupePages_);
  gp->addWidget(new QLabel(QStringLiteral("Repérage des pages par "), groupePages_));
  reperePage_ = new QComboBox(groupePages_);
  reperePage_->setObjectName(QStringLiteral("ReperePageRG"));
  remplit(reperePage_, itemsReperePage);
  gp->addWidget(reperePage_);
  gp->addStretch(1);
  gauche->addWidget(groupePages_);

  // ---- Options of the graph and buttons
  auto* droite = new QVBoxLayout;
  principal->addLayout(droite);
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
  auto bouton = [this, droite](const char* nom, const char* texte) {
    auto* b = new QPushButton(enQt(texte), this);
    b->setObjectName(enQt(nom));
    b->setAutoDefault(false);
    droite->addWidget(b);
    return b;
  };
  ajouter_ = bouton("AjouteBtn", "&Ajouter une courbe");
  supprimer_ = bouton("SupprimeBtn", "&Supprimer");
  sansModele_ = bouton("SansModeleBtn", "&Sans modélisation");
  echelleBloquee_ = new QLabel(QStringLiteral("Echelle bloquée"), this);
  echelleBloquee_->setObjectName(QStringLiteral("EchelleBloqueeLabel"));
  droite->addWidget(echelleBloquee_);
  zoomAuto_ = bouton("ZoomAutoBtn", "Echelle automatique");
  QPushButton* couleurs = bouton("CouleursBtn", "Couleurs");
  couleurs->setToolTip(QStringLiteral("Couleurs, motifs des courbes"));
  connect(couleurs, &QPushButton::clicked, this, [this] {
    TOptionCouleurDlg d(this);
    d.exec();
  });
  QPushButton* unites = bouton("UniteGrapheBtn", "Unité graphe imposée");
  connect(unites, &QPushButton::clicked, this, [this] {
    const auto c = static_cast<std::size_t>(std::clamp(coeur.CourbeCourante, 1, MaxOrdonnees));
    TunitGrapheDlg d(this);
    d.coeur.varX = TcoordonneesPhys::grandeurDe(coeur.Transfert.nomX[c]);
    d.coeur.varY = TcoordonneesPhys::grandeurDe(coeur.Transfert.nomY[c]);
    d.exec();
  });
  droite->addStretch(1);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                       Qt::Vertical, this);
  boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
  boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  boutons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Aide"));
  droite->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(boutons, &QDialogButtonBox::helpRequested, this, [] { AfficheAide(9); });

  // ---- User actions go to the core, then the controls follow it
  auto suite = [this](auto&& f) {
    return [this, f](auto... v) {
      if (chargement_) return;
      f(v...);
      afficheEtat();
    };
  };
  TcoordonneesPhys& k = coeur;
  connect(onglets_, &QTabBar::currentChanged, this, suite([&k](int i) { k.SelectOnglet(i); }));
  connect(listeX_, &QComboBox::activated, this, suite([&k](int i) { k.ChoixX(i); }));
  connect(listeY_, &QComboBox::activated, this, suite([&k](int i) { k.ChoixY(i); }));
  connect(graduationX_, &QComboBox::activated, this, suite([&k](int i) { k.GraduationXChange(i); }));
  connect(graduationY_, &QComboBox::activated, this, suite([&k](int i) { k.GraduationYChange(i); }));
  connect(monde_, &QComboBox::activated, this, suite([&k](int i) { k.MondeChange(i); }));
  connect(zeroX_, &QCheckBox::clicked, this, suite([&k](bool b) { k.ZeroXClick(b); }));
  connect(zeroY_, &QCheckBox::clicked, this, suite([&k](bool b) { k.ZeroYClick(b); }));
  connect(minidB_, &QSpinBox::valueChanged, this, suite([&k](int v) { k.MinidBChange(v); }));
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
  connect(reperePage_, &QComboBox::activated, this, suite([&k](int i) { k.reperePage = i; }));
}

void TFcoordonneesPhys::showEvent(QShowEvent* e) {
  active();
  QDialog::showEvent(e);
}

void TFcoordonneesPhys::active() {
  coeur.FormActivate();
  afficheEtat();
}

void TFcoordonneesPhys::accept() {
  coeur.OKBtnClick();
  QDialog::accept();
}

void TFcoordonneesPhys::afficheEtat() {
  chargement_ = true;
  const TcoordonneesPhys& k = coeur;
  // Tabs
  {
    const QSignalBlocker b(onglets_);
    while (onglets_->count() > static_cast<int>(k.titresOnglets.size())) onglets_->removeTab(onglets_->count() - 1);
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
  pointCombo_->setToolTip(TraceIncertitude ? QStringLiteral("Ellipse d'incertitude") : QStringLiteral("Motif du point"));
  taillePoint_->setValue(k.taillePoint);
  taillePoint_->setVisible(k.point.coche && k.motif != mIncert);
  labelTaille_->setVisible(taillePoint_->isVisibleTo(this));
  pasPoint_->setValue(k.pasPoint);
  pasPoint_->setVisible(k.pasPointVisible);
  int ic = couleurCombo_->findData(QVariant::fromValue(static_cast<uint>(k.couleur)));
  if (ic < 0) {
    couleurCombo_->addItem(pastille(k.couleur), QStringLiteral("Personnalisée"),
                           QVariant::fromValue(static_cast<uint>(k.couleur)));
    ic = couleurCombo_->count() - 1;
  }
  couleurCombo_->setCurrentIndex(ic);
  ligneCombo_->setCurrentIndex(k.style);
  tailleTexte_->setValue(k.tailleTexte);
  nbreTexte_->setValue(k.nbreTexte);
  montre(filDeFer_, k.filDeFer);
  montre(superPages_, k.superPages);
  montre(configPage_, k.configPage);
  reperePage_->setCurrentIndex(k.reperePage);
  groupePages_->setVisible(k.superPages.visible && k.superPages.coche);
  chargement_ = false;
}
