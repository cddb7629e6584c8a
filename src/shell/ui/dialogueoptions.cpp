/*
 * Builds the program's options dialog and moves values between its controls and logique_, which
 * holds the edited values and the flags in modifs telling what changed. The constructor builds the
 * tabs and the bottom panel, then charge fills the controls. While the dialog is open, some
 * handlers pass a choice straight to logique_ or to a global setting, while the other controls are
 * read by litControles when OK runs accept. The flag chargement_ is shared by charge, majModules
 * and many handlers, so that filling a control is not taken for a user's change.
 */
#include "shell/ui/dialogueoptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

#include "modelling/dialogueoptions.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/systeme.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"
#include "numeric/ui/chaineqt.h"

// The tabs are built before charge runs because charge writes to controls from all of them. The
// order of the addTab calls also fixes the indexes that execSurOnglet receives: 0 is Calcul, 4 is
// Acquisition, 6 is Graphique.
TOptionsDlg::TOptionsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OptionsDlg");
  setWindowTitle("Options");
  auto* l = new QVBoxLayout(this);
  onglets_ = new QTabWidget(this);
  onglets_->setObjectName("PageControl");
  onglets_->addTab(ongletCalcul(), "Calcul");
  onglets_->addTab(ongletAffichage(), "Affichage");
  onglets_->addTab(ongletRepertoires(), "Répertoires");
  onglets_->addTab(ongletImprimante(), "Imprimante");
  onglets_->addTab(ongletAcquisition(), "Acquisition");
  onglets_->addTab(ongletPreferences(), "Préférences");
  onglets_->addTab(ongletGraphique(), "Graphique");
  l->addWidget(onglets_);
  l->addWidget(panneauBas());
  charge();
}

// The box is created as a child of the dialog and moves under its tab page once it is placed in
// that page's layout. A box left out of any layout would stay a loose child of the dialog.
QCheckBox* TOptionsDlg::caseACocher(const char* nom, const QString& texte) {
  auto* c = new QCheckBox(texte, this);
  c->setObjectName(nom);
  return c;
}

QSpinBox* TOptionsDlg::compteur(const char* nom, int mini, int maxi) {
  auto* s = new QSpinBox(this);
  s->setObjectName(nom);
  s->setRange(mini, maxi);
  return s;
}

// Each button's id in the group is its position in items, so checkedId and button(id) work
// directly with the stored setting: for {"10", "12", "14"}, id 1 is "12". Reordering the items
// therefore changes the meaning of saved values. The box goes back through boite, which may be
// null, because callers must place it in their own layout; the button group belongs to the box and
// is deleted with it.
QButtonGroup* TOptionsDlg::groupeRadio(QWidget* parent, const char* nom, const QString& titre,
                                       const QStringList& items, QWidget** boite) {
  auto* g = new QGroupBox(titre, parent);
  g->setObjectName(nom);
  auto* l = new QVBoxLayout(g);
  auto* groupe = new QButtonGroup(g);
  groupe->setObjectName(QString(nom) + "Groupe");
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], g);
    r->setObjectName(QString(nom) + QString::number(i));
    groupe->addButton(r, i);
    l->addWidget(r);
  }
  if (boite) *boite = g;
  return groupe;
}

QWidget* TOptionsDlg::ongletCalcul() {
  auto* w = new QWidget;
  w->setObjectName("CalculTS");
  auto* l = new QGridLayout(w);
  auto* f = new QFormLayout;
  ordreFiltrage_ = compteur("OrdreFiltrageSE", 1, 32);
  f->addRow("Ordre de lissage par défaut", ordreFiltrage_);
  // The range and the step of two keep the arrows on odd counts from 3 to 15. The minimum is
  // raised or lowered later, according to the chosen degree.
  nbreDerivee_ = compteur("NbreEdit", 3, 15);
  nbreDerivee_->setSingleStep(2);
  f->addRow("Nombre de points pour le calcul pour la dérivée", nbreDerivee_);
  l->addLayout(f, 0, 0, 1, 2);
  QWidget* boite = nullptr;
  degre_ = groupeRadio(w, "DegreRG", "Méthode de calcul de la dérivée : type de lissage",
                       {"&Affine", "&Parabolique", "&Cubique"}, &boite);
  l->addWidget(boite, 1, 0);
  index_ = groupeRadio(w, "IndexRG", "Valeur de x[i] lorsque i est incorrect",
                       {"Nan (dérivation ...)", "0 (filtre ...)"}, &boite);
  l->addWidget(boite, 1, 1);
  extrapole_ = caseACocher("ExtrapoleDerCB", "Calcul de la dérivée aux points extrêmes");
  angle_ = caseACocher("AngleEnDegreCB", "Angle en degré");
  uniteSI_ = caseACocher("UniteSICB", "Prise en compte des préfixes d'unité");
  l->addWidget(extrapole_, 2, 0, 1, 2);
  l->addWidget(angle_, 3, 0);
  l->addWidget(uniteSI_, 3, 1);
  tailleMemo_ = groupeRadio(w, "fontSizeMemoRG", "Taille de la police des zones de calcul", {"10", "12", "14"}, &boite);
  l->addWidget(boite, 4, 0);
  auto* constantes = new QPushButton("Constantes universelles", w);
  constantes->setObjectName("ConstUniversBtn");
  constantes->setToolTip("Gestion des constantes universelles");
  connect(constantes, &QPushButton::clicked, this, [this] { OuvreConstantesUniv(this); });
  l->addWidget(constantes, 4, 1);
  auto* modelisation = new QGroupBox("Modélisation", w);
  auto* lm = new QVBoxLayout(modelisation);
  ajusteGr_ = caseACocher("AjustageAutoGrCB", "Ajustage automatique des modèles prédéfinis");
  ajusteLin_ = caseACocher("AjustageAutoLinCB", "Ajustage automatique des modèles linéaires");
  chi2_ = caseACocher("UseChi2CB", "Utilisation des incertitudes (χ²)");
  levenberg_ = caseACocher("LevenbergCB", "Algorithme de Levenberg-Marquardt");
  for (QCheckBox* c : {ajusteGr_, ajusteLin_, chi2_, levenberg_}) lm->addWidget(c);
  l->addWidget(modelisation, 5, 0, 1, 2);
  l->setRowStretch(6, 1);

  // Applied at once: the degree, the number of points, the x[i] rule.
  connect(degre_, &QButtonGroup::idClicked, this, [this](int i) {
    if (chargement_) return;
    // The choice goes to logique_ first, because the two lines below read back the global
    // NbreDerivee, which this call may have adjusted.
    logique_.ChoisitDegre(i);
    // Without the blocker, setMinimum or setValue could emit valueChanged and run the handler
    // below, which would count the correction as a step made by the user.
    const QSignalBlocker b(nbreDerivee_);
    // Item ids start at 0 while degrees start at 1, so "Parabolique" with id 1 asks for the
    // minimum of degree 2.
    nbreDerivee_->setMinimum(PointsMiniDerivee(i + 1));
    nbreDerivee_->setValue(NbreDerivee);
  });
  connect(index_, &QButtonGroup::idClicked, this, [this](int i) {
    if (chargement_) return;
    logique_.ChoisitIndexHorsBorne(i == 1);
    const QSignalBlocker b(nbreDerivee_);
    // The count is read back here too, so the box shows the value in force after the change of
    // rule.
    nbreDerivee_->setValue(NbreDerivee);
  });
  // The box does not impose its own value: the handler compares it with NbreDerivee, asks logique_
  // for one move up or down, then displays the result. If NbreDerivee is 5 and the arrow gives 7,
  // NbreDeriveeHaut is called once; typing 11 also makes just one call. If logique_ leaves the
  // count as it was, the box goes back to it.
  connect(nbreDerivee_, &QSpinBox::valueChanged, this, [this](int n) {
    if (chargement_) return;
    // The arrows step by two within the degree's limits.
    if (n > NbreDerivee) logique_.NbreDeriveeHaut();
    else if (n < NbreDerivee) logique_.NbreDeriveeBas();
    const QSignalBlocker b(nbreDerivee_);
    nbreDerivee_->setValue(NbreDerivee);
  });
  // The clicked signal comes from user action and not from setChecked, so these handlers need no
  // test of chargement_.
  connect(angle_, &QCheckBox::clicked, this, [this] { logique_.modifs.UniteSI = true; });
  connect(uniteSI_, &QCheckBox::clicked, this, [this] { logique_.modifs.UniteSI = true; });
  connect(tailleMemo_, &QButtonGroup::idClicked, this, [this] { logique_.modifs.Police = true; });
  // The chi2 weighting and the drawing of uncertainties go together.
  connect(chi2_, &QCheckBox::toggled, this, [this](bool b) {
    if (incertitude_) incertitude_->setChecked(b);
  });
  return w;
}

QWidget* TOptionsDlg::ongletAffichage() {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  auto* f = new QFormLayout;
  chiffres_ = compteur("ChiffresSignifSE", precisionMin, precisionMax);
  f->addRow("Nombre de chiffres significatifs par défaut", chiffres_);
  l->addLayout(f);
  QWidget* boiteSeparateur = nullptr;
  separateur_ = groupeRadio(w, "SeparateurRG", "Séparateur décimal",
                            {"Celui du système", "Point : 1.5", "Virgule : 1,5 (arguments séparés par ;)"},
                            &boiteSeparateur);
  l->addWidget(boiteSeparateur);
  auto* police = new QHBoxLayout;
  auto* bouton = new QPushButton("Choix de la police graphique", w);
  bouton->setObjectName("FontBtn");
  testEdit_ = new QLineEdit("Aa Bb αλΩ ms⁻²", w);
  testEdit_->setObjectName("TestEdit");
  testEdit_->setReadOnly(true);
  police->addWidget(bouton);
  police->addWidget(testEdit_);
  l->addLayout(police);
  connect(bouton, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QFont choisie = QFontDialog::getFont(&ok, QFont(enQt(NomFonte)), this);
    if (!ok) return;
    // The preview takes the whole chosen font, size and style included, but only the family is
    // kept. When charge runs again, the preview is rebuilt from NomFonte alone.
    testEdit_->setFont(choisie);
    FixeNomFonte(enStd(choisie.family()));
  });
  auto* texte = new QGroupBox("Graphe avec variables textuelles", w);
  auto* ft = new QFormLayout(texte);
  hauteurTexte_ = compteur("SpinEditHauteur", 1, 8);
  nbreTexte_ = compteur("NbreSE", 8, 128);
  ft->addRow("Taille du texte  (% du graphe)", hauteurTexte_);
  ft->addRow("Nombre maxi affiché", nbreTexte_);
  l->addWidget(texte);
  for (QSpinBox* s : {hauteurTexte_, nbreTexte_})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (!chargement_) logique_.modifs.Graphe = true;
    });
  mathPlayer_ = caseACocher("UseMPCB", "MathPlayer");
  clavierGraphe_ = caseACocher("ClavierAvecGrapheCB", "Entrée des données au clavier avec graphe");
  connect(mathPlayer_, &QCheckBox::clicked, this, [this] { logique_.modifs.Preferences = true; });
  l->addWidget(mathPlayer_);
  l->addWidget(clavierGraphe_);
  l->addStretch(1);
  return w;
}

QWidget* TOptionsDlg::ongletRepertoires() {
  auto* w = new QWidget;
  w->setObjectName("DirTS");
  auto* l = new QGridLayout(w);
  l->addWidget(new QLabel("Choix", w), 0, 2);
  l->addWidget(new QLabel("RàZ", w), 0, 3);
  // One row of the folder table. The edit field is the address of a member pointer, so that the
  // loop can store the line edit it creates; reglage is null where the buttons have no global
  // setting to write directly.
  struct Tligne {
    const char* titre;
    const char* nom;
    QLineEdit** edit;
    std::string* reglage;                  // set at once by the buttons
    std::function<std::string()> defaut;   // null: no reset button
  };
  // The shared folder has neither a setting nor a default here, so its button only changes the
  // text, which litControles reads on OK. The temporary folder has no setting either, because it
  // must go through FixeRepertoireTemp.
  const Tligne lignes[] = {
      {"Répertoire partagé (réseau, envoyer/recevoir)", "GroupePathEdit", &groupe_, nullptr, nullptr},
      {"Répertoire temporaire", "TempDirEdit", &temp_, nullptr, &ToptionsDialogue::RepertoireTempDefaut},
      {"Répertoire des données", "DataPathEdit", &data_, &RepertoireData, &ToptionsDialogue::RepertoireDataDefaut},
      {"Répertoire des vidéos", "VideoPathEdit", &video_, &RepertoireVideo, &ToptionsDialogue::RepertoireVideoDefaut},
      {"Répertoires des sons", "wavpathEdit", &son_, &RepertoireSon, &ToptionsDialogue::RepertoireSonDefaut},
      {"Répertoire des images", "ImagesPathEdit", &images_, &RepertoireImages,
       &ToptionsDialogue::RepertoireImagesDefaut},
      {"Répertoire des modules Python de l'utilisateur", "PythonPathEdit", &python_, &RepertoirePython,
       &ToptionsDialogue::RepertoireDataDefaut},
      {"Répertoire .DLL Python", "PythonDllPathEdit", &pythonDll_, &PythonDll, [] { return std::string(); }},
  };
  int rang = 1;
  for (const Tligne& t : lignes) {
    auto* edit = new QLineEdit(w);
    edit->setObjectName(t.nom);
    *t.edit = edit;
    l->addWidget(new QLabel(QString::fromUtf8(t.titre), w), rang, 0);
    l->addWidget(edit, rang, 1);
    auto* choix = new QPushButton("…", w);
    choix->setObjectName(QString(t.nom) + "Choix");
    l->addWidget(choix, rang, 2);
    // This comparison relies on the new edit having just been stored through t.edit: for the
    // temporary folder's row, temp_ already points to it.
    const bool temporaire = edit == temp_;
    // The handlers outlive the local table, so they capture copies of its fields and never a
    // reference to t.
    std::string* reglage = t.reglage;
    connect(choix, &QPushButton::clicked, this, [this, edit, reglage, temporaire] {
      // The current text is passed in, and the same variable receives the chosen folder. When
      // ChoisitRepertoire returns false, neither the text nor the setting changes.
      std::string dossier = enStd(edit->text());
      if (!ChoisitRepertoire(dossier)) return;
      if (temporaire) {
        // A folder where no file can be created is refused.
        if (logique_.FixeRepertoireTemp(dossier)) edit->setText(enQt(dossier));
        return;
      }
      // The global setting is written at once, before OK, and the text is kept in step so that
      // litControles later reads the same folder.
      if (reglage) *reglage = dossier;
      edit->setText(enQt(dossier));
    });
    if (t.defaut) {
      auto* raz = new QPushButton("RàZ", w);
      raz->setObjectName(QString(t.nom) + "RaZ");
      l->addWidget(raz, rang, 3);
      const auto defaut = t.defaut;
      connect(raz, &QPushButton::clicked, this, [this, edit, reglage, temporaire, defaut] {
        const std::string d = defaut();
        if (temporaire) logique_.FixeRepertoireTemp(d);
        else if (reglage) *reglage = d;
        edit->setText(enQt(d));
      });
    }
    ++rang;
  }
  // litControles does not read this field back: the buttons write RepertoireImages directly, and
  // charge displays that global. Text typed here would be lost, hence the read-only state.
  images_->setReadOnly(true);  // set by its buttons only
  // After the eight rows rang is 9, an empty row that takes the spare height and keeps the folders
  // together at the top.
  l->setRowStretch(rang, 1);
  l->setColumnStretch(1, 1);
  return w;
}

QWidget* TOptionsDlg::ongletImprimante() {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  auto* f = new QFormLayout;
  copies_ = compteur("MaxCopiesSE", 1, 36);
  f->addRow("Nombre maximal de copies", copies_);
  l->addLayout(f);
  QWidget* boite = nullptr;
  fonteImpr_ = groupeRadio(w, "FontSizeImprRG", "Taille de la police", {"10", "12"}, &boite);
  l->addWidget(boite);
  permute_ = caseACocher("PermuteCB", "Permute Col/Ligne des tableaux (impression, copie)");
  grillePrint_ = caseACocher("GridPrintCB", "Impression des grilles de tableau");
  mono_ = caseACocher("ImpMonoCB", "Forcer impression monochrome");
  for (QCheckBox* c : {permute_, grillePrint_, mono_}) l->addWidget(c);
  l->addStretch(1);
  return w;
}

QWidget* TOptionsDlg::ongletAcquisition() {
  auto* w = new QWidget;
  w->setObjectName("AcquisitionTS");
  auto* l = new QVBoxLayout(w);
  general_ = new QLabel("La configuration ne sera pas sauvée ", w);
  general_->setObjectName("GeneralLabel");
  generalBis_ = new QLabel("car bloquée par l'administrateur", w);
  generalBis_->setObjectName("GenerallabelBis");
  l->addWidget(general_);
  l->addWidget(generalBis_);
  // The rows follow the order of NomsAcquisition, since majAcquisition fills the list from it.
  // That is why the remove button can pass the row number to logique_.
  acqListe_ = new QListWidget(w);
  acqListe_->setObjectName("AcqListBox");
  l->addWidget(acqListe_);
  auto* boutons = new QHBoxLayout;
  ajoutAcq_ = new QPushButton("&Ajouter acquisition", w);
  ajoutAcq_->setObjectName("AddAcqBtn");
  retraitAcq_ = new QPushButton("&Enlever acquisition", w);
  retraitAcq_->setObjectName("DelAcqBtn");
  boutons->addWidget(ajoutAcq_);
  boutons->addWidget(retraitAcq_);
  l->addLayout(boutons);
  connect(ajoutAcq_, &QPushButton::clicked, this, [this] {
    const QString f = QFileDialog::getOpenFileName(this, "Programme d'acquisition", QString(),
                                                   "Programme d'acquisition (*)");
    // An empty name means the file dialog was cancelled, and the list stays as it is.
    if (f.isEmpty()) return;
    logique_.AjouteAcquisition(enStd(f));
    majAcquisition();
  });
  connect(retraitAcq_, &QPushButton::clicked, this, [this] {
    logique_.EnleveAcquisition(acqListe_->currentRow());
    majAcquisition();
  });
  dataModif_ = caseACocher("DataCanModifCB", "Permission de modifier les données");
  saveCfgAcq_ = caseACocher("SaveCfgAcqCB", "Sauver la config. de l'acquisition");
  tri_ = caseACocher("TriCB", "Ne pas trier les données");
  for (QCheckBox* c : {dataModif_, saveCfgAcq_, tri_}) l->addWidget(c);
  return w;
}

QWidget* TOptionsDlg::ongletPreferences() {
  auto* w = new QWidget;
  auto* l = new QGridLayout(w);
  auto* titre = new QLabel("Modules accessibles", w);
  l->addWidget(titre, 0, 0);
  modules_ = new QListWidget(w);
  modules_->setObjectName("MenuPermisCLB");
  modules_->setToolTip("Cocher les modules qui seront accessibles");
  // The row number is the module's index in NomsModules, and the same number is given to
  // CocheModule and ModuleCoche, so the list must not be sorted. Items can be ticked but not
  // selected. They have no check state until majModules, called by charge, gives them one.
  for (int i = 0; i < NbreModules; ++i) {
    auto* item = new QListWidgetItem(QString::fromUtf8(NomsModules[i]), modules_);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
  }
  l->addWidget(modules_, 1, 0, 5, 1);
  // itemChanged is also emitted when the code sets a check state, not only on a click. Without the
  // test of chargement_, refreshing the list would send each tick back to logique_.
  connect(modules_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (chargement_) return;
    logique_.CocheModule(modules_->row(item), item->checkState() == Qt::Checked);
  });
  // Each preset names a member function of logique_, so one handler serves all the buttons. After
  // the call, majModules redraws the ticks from logique_ and the list is not changed directly.
  struct Tpreset {
    const char* nom;
    const char* texte;
    void (ToptionsDialogue::*action)();
  };
  const Tpreset presets[] = {{"ToutModuleBtn", "&Tous", &ToptionsDialogue::Tous},
                             {"AucunBtn", "&Aucun", &ToptionsDialogue::Aucun},
                             {"BiochimieBtn", "Biochimie", &ToptionsDialogue::Biochimie},
                             {"PhysiqueBtn", "Physique", &ToptionsDialogue::Physique}};
  int rang = 1;
  for (const Tpreset& p : presets) {
    auto* b = new QPushButton(QString::fromUtf8(p.texte), w);
    b->setObjectName(p.nom);
    l->addWidget(b, rang++, 1);
    // The member pointer is copied because the presets table is gone by the time the button is
    // clicked.
    const auto action = p.action;
    connect(b, &QPushButton::clicked, this, [this, action] {
      (logique_.*action)();
      majModules();
    });
  }
  l->setRowStretch(rang, 1);
  return w;
}

QWidget* TOptionsDlg::ongletGraphique() {
  auto* w = new QWidget;
  auto* l = new QGridLayout(w);
  auto* f = new QFormLayout;
  ordreSpline_ = compteur("OrdreSplineSE", 3, 7);
  ordreSpline_->setToolTip("Plus l'ordre est grand, plus le lissage est proche des points");
  dimPoint_ = compteur("DimPointSE", 1, 20);
  dimPoint_->setToolTip("1 = toujours 1 pixel; sinon % de la hauteur du graphe");
  f->addRow("Ordre du lissage des courbes", ordreSpline_);
  f->addRow("Taille des points par défaut", dimPoint_);
  auto* couleurs = new QPushButton("Couleurs, tailles  ...", w);
  couleurs->setObjectName("OptionsBtn");
  couleurs->setToolTip("Couleurs, motifs des courbes");
  // The button is enabled only if the hook was installed before this dialog was built; this state
  // is not updated afterwards.
  couleurs->setEnabled(static_cast<bool>(dialogueCouleursDefaut));
  connect(couleurs, &QPushButton::clicked, this, [this] {
    // The hook is tested again because it can be cleared after the button was enabled, when the
    // widget it was installed for is destroyed. It returns nothing, so the graphs are marked as
    // changed even if the colours dialog was cancelled.
    if (dialogueCouleursDefaut) dialogueCouleursDefaut();
    logique_.modifs.Graphe = true;
  });
  f->addRow(couleurs);
  l->addLayout(f, 0, 0);
  QWidget* boite = nullptr;
  traceDefaut_ = groupeRadio(w, "TraceDefautRG", "Tracé par défaut",
                             {"Segments entre points", "Points seuls", "Points et lissage"}, &boite);
  l->addWidget(boite, 0, 1);
  auto* cases = new QVBoxLayout;
  grille_ = caseACocher("GrilleCB", "Tracé de grille par défaut");
  zero_ = caseACocher("GraduationZeroCB", "Axes passant par zéro");
  pi_ = caseACocher("GraduationPiCB", "Radian traduit en π/n");
  italique_ = caseACocher("UseItalicCB", "Grandeurs en italique");
  unitePar_ = caseACocher("UniteParCB", "Unité avec parenthèse");
  for (QCheckBox* c : {grille_, zero_, pi_, italique_, unitePar_}) cases->addWidget(c);
  l->addLayout(cases, 1, 0);
  clip_ = groupeRadio(w, "grapheClipRG", "Format de la copie des graphes", {"SVG (vectoriel)", "Jpeg", "Bitmap", "Png"}, &boite);
  l->addWidget(boite, 1, 1);
  auto* incertitudes = new QGroupBox("Incertitudes", w);
  auto* li = new QGridLayout(incertitudes);
  auto* ecarts = new QLabel("Les incertitudes sont des écarts types", incertitudes);
  ecarts->setObjectName("IncertitudesLabel");
  li->addWidget(ecarts, 0, 0, 1, 2);
  incertitude_ = caseACocher("IncertitudeCB", "Tracé des incertitudes");
  li->addWidget(incertitude_, 1, 0, 1, 2);
  incertitudeRG_ = groupeRadio(incertitudes, "IncertitudeRG", "Tracé des incertitudes",
                               {"Ellipse", "Barre d'erreur", "Rectangle"}, &boite);
  li->addWidget(boite, 2, 0);
  ellipse_ = groupeRadio(incertitudes, "CoeffEllipseRG", "Taille des ellipses", {"u", "2.u", "3.u"}, &boite);
  li->addWidget(boite, 2, 1);
  l->addWidget(incertitudes, 2, 0, 1, 2);
  // This is the other half of the link set up in ongletCalcul. chi2_ already exists, since the
  // constructor builds that tab first.
  connect(incertitude_, &QCheckBox::toggled, this, [this](bool b) { chi2_->setChecked(b); });
  // The ellipse size goes to logique_ at the click and is not read by litControles. charge finds
  // the item to tick again from reglages.CoeffEllipse.
  connect(ellipse_, &QButtonGroup::idClicked, this, [this](int i) {
    if (!chargement_) logique_.ChoisitEllipse(i);
  });
  // Every other click on this tab: the graphs are redrawn after OK.
  auto graphe = [this] {
    if (!chargement_) logique_.modifs.Graphe = true;
  };
  for (QButtonGroup* g : {traceDefaut_, incertitudeRG_}) connect(g, &QButtonGroup::idClicked, this, graphe);
  for (QCheckBox* c : {grille_, zero_, pi_}) connect(c, &QCheckBox::clicked, this, graphe);
  for (QSpinBox* s : {ordreSpline_, dimPoint_}) connect(s, &QSpinBox::valueChanged, this, graphe);
  return w;
}

QWidget* TOptionsDlg::panneauBas() {
  auto* w = new QWidget(this);
  auto* l = new QHBoxLayout(w);
  auto* boite = new QGroupBox("Fenêtres", w);
  boite->setObjectName("FenetreRG");
  auto* lb = new QHBoxLayout(boite);
  // The ids 0 to 4 are the stored window layouts, which charge limits to the same range before
  // ticking a button.
  fenetres_ = new QButtonGroup(boite);
  const char* items[] = {"Maximisées", "Cascade", "Mosaïq. vert.", "Mosaïq. horiz.", "Manuelle"};
  for (int i = 0; i < 5; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(items[i]), boite);
    r->setObjectName(QString("FenetreRG%1").arg(i));
    fenetres_->addButton(r, i);
    lb->addWidget(r);
  }
  l->addWidget(boite, 1);
  auto* ok = new QPushButton("OK", w);
  ok->setObjectName("OKBtn");
  ok->setDefault(true);
  auto* annuler = new QPushButton("Annuler", w);
  annuler->setObjectName("CancelBtn");
  auto* aide = new QPushButton("Aide", w);
  aide->setObjectName("HelpBtn");
  l->addWidget(ok);
  l->addWidget(annuler);
  l->addWidget(aide);
  // accept is virtual, so this connection reaches TOptionsDlg::accept and not just the base
  // version. That is how the controls get read before the dialog closes.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
  connect(aide, &QPushButton::clicked, this, [] { AfficheAide(52); });
  return w;
}

// Rebuilds the whole list from logique_ and asks again whether adding and removing are allowed. It
// must follow each change to the acquisitions, or the buttons would reflect the previous list.
void TOptionsDlg::majAcquisition() {
  acqListe_->clear();
  for (const std::string& n : logique_.NomsAcquisition()) acqListe_->addItem(enQt(n));
  ajoutAcq_->setEnabled(logique_.AjoutAcquisitionPermis());
  retraitAcq_->setEnabled(logique_.RetraitAcquisitionPermis());
}

void TOptionsDlg::majModules() {
  // The former value is restored rather than false because charge calls this method halfway
  // through. Clearing the flag here would let the controls filled afterwards, such as
  // ordreSpline_, act as if the user had changed them.
  const bool avant = chargement_;
  chargement_ = true;
  for (int i = 0; i < modules_->count(); ++i)
    modules_->item(i)->setCheckState(logique_.ModuleCoche(i) ? Qt::Checked : Qt::Unchecked);
  chargement_ = avant;
}

// Reloads logique_ and then copies its values to the controls with chargement_ raised. A control
// added to the dialog needs a line here, and one in litControles unless its handler applies the
// choice itself.
void TOptionsDlg::charge() {
  chargement_ = true;
  logique_.Charge();
  const TvaleursOptions& v = logique_.valeurs;
  ordreFiltrage_->setValue(v.OrdreFiltrage);
  degre_->button(logique_.DegreItem())->setChecked(true);
  // The minimum must be set before the value. If the box still had a minimum of 5 from an earlier
  // degree, setting 3 would be raised to 5.
  nbreDerivee_->setMinimum(PointsMiniDerivee(logique_.DegreItem() + 1));
  nbreDerivee_->setValue(NbreDerivee);
  index_->button(v.indiceHorsBorneNul ? 1 : 0)->setChecked(true);
  extrapole_->setChecked(v.ExtrapoleDerivee);
  angle_->setChecked(v.AngleEnDegre);
  uniteSI_->setChecked(v.UniteSI);
  // Sizes 10, 12 and 14 are items 0, 1 and 2. Any other stored size falls on item 1, so a button
  // is always ticked.
  tailleMemo_->button(v.TailleMemo == 10 ? 0 : (v.TailleMemo == 14 ? 2 : 1))->setChecked(true);
  ajusteGr_->setChecked(v.AjusteAutoGr);
  ajusteLin_->setChecked(v.AjusteAutoLin);
  levenberg_->setChecked(v.Levenberg);
  chiffres_->setValue(v.precision);
  // button(id) returns null for an unknown id, and the call on it would crash. Clamping turns a
  // stored 7 into 2, the last item; the other clamps in this method serve the same purpose.
  separateur_->button(std::clamp(v.SeparateurDecimal, 0, 2))->setChecked(true);
  testEdit_->setFont(QFont(enQt(NomFonte)));
  hauteurTexte_->setValue(v.TailleTexteGraphe);
  nbreTexte_->setValue(v.NbreTexte);
  mathPlayer_->setChecked(v.UseMathPlayer);
  clavierGraphe_->setChecked(v.ClavierAvecGraphe);
  groupe_->setText(enQt(v.Groupe));
  temp_->setText(enQt(v.Temp));
  data_->setText(enQt(v.Data));
  video_->setText(enQt(v.Video));
  son_->setText(enQt(v.Son));
  images_->setText(enQt(RepertoireImages));
  python_->setText(enQt(v.Python));
  pythonDll_->setText(enQt(v.PythonDll));
  copies_->setValue(v.MaxCopies);
  fonteImpr_->button(v.TailleFonteImpr == 12 ? 1 : 0)->setChecked(true);
  permute_->setChecked(v.Permute);
  grillePrint_->setChecked(v.GrilleImpression);
  mono_->setChecked(v.ImpressionMonochrome);
  // The two labels warning that the configuration will not be saved appear only when a general
  // configuration was loaded.
  general_->setVisible(reglages.configGeneraleChargee);
  generalBis_->setVisible(reglages.configGeneraleChargee);
  majAcquisition();
  dataModif_->setChecked(v.DataModif);
  saveCfgAcq_->setChecked(v.SaveCfgAcq);
  tri_->setChecked(v.DataTrie);
  majModules();
  ordreSpline_->setValue(v.OrdreLissage);
  dimPoint_->setValue(v.TaillePoint);
  traceDefaut_->button(std::clamp(v.TracePoint, 0, 2))->setChecked(true);
  grille_->setChecked(v.Grille);
  zero_->setChecked(v.ZeroGradue);
  pi_->setChecked(v.GraduationPi);
  italique_->setChecked(v.Italique);
  clip_->button(std::clamp(v.FormatClipGraphe, 0, 3))->setChecked(true);
  unitePar_->setChecked(v.UnitePar);
  // χ² and the uncertainty drawing are one choice shown twice.
  chi2_->setChecked(v.AvecChi2);
  // The handlers linking the two boxes run even during loading. With TraceIncertitude true and
  // AvecChi2 false, the line above unticks both, then this one ticks the drawing box, whose
  // handler ticks chi2_ again. Both boxes end up ticked.
  incertitude_->setChecked(v.TraceIncertitude || v.AvecChi2);
  incertitudeRG_->button(std::clamp(v.IncertRect, 0, 2))->setChecked(true);
  ellipse_->button(ToptionsDialogue::ItemEllipse(reglages.CoeffEllipse))->setChecked(true);
  fenetres_->button(std::clamp(v.DispositionFenetres, 0, 4))->setChecked(true);
  // Flags left from an earlier use of the dialog are dropped once the controls are filled, so
  // modifs records only what changes from here on.
  logique_.modifs = {};
  chargement_ = false;
}

// Loading again before each display replaces whatever the controls still held, for instance edits
// abandoned with Annuler. The result is the one from exec, accepted or rejected.
int TOptionsDlg::execSurOnglet(int onglet) {
  charge();
  onglets_->setCurrentIndex(onglet);
  return exec();
}

// The reverse of charge for the controls that wait for OK. The degree, the number of points, the
// graph font, the images folder, the modules, the acquisition programs and the ellipse size are
// absent, because their handlers have already passed them on.
void TOptionsDlg::litControles() {
  TvaleursOptions& v = logique_.valeurs;
  v.OrdreFiltrage = ordreFiltrage_->value();
  v.ExtrapoleDerivee = extrapole_->isChecked();
  v.indiceHorsBorneNul = index_->checkedId() == 1;
  v.AngleEnDegre = angle_->isChecked();
  v.UniteSI = uniteSI_->isChecked();
  static constexpr int tailles[3] = {10, 12, 14};
  // Turns the item back into a size, the inverse of the choice made in charge: id 2 gives 14. With
  // no button ticked, checkedId is -1 and the clamp gives item 0, size 10.
  v.TailleMemo = tailles[std::clamp(tailleMemo_->checkedId(), 0, 2)];
  v.AjusteAutoGr = ajusteGr_->isChecked();
  v.AjusteAutoLin = ajusteLin_->isChecked();
  v.AvecChi2 = chi2_->isChecked();
  v.Levenberg = levenberg_->isChecked();
  v.precision = chiffres_->value();
  // checkedId returns -1 when nothing is ticked; max stores 0, the first item, instead of a
  // negative setting. The other groups read this way follow the same rule.
  v.SeparateurDecimal = std::max(0, separateur_->checkedId());
  v.TailleTexteGraphe = hauteurTexte_->value();
  v.NbreTexte = nbreTexte_->value();
  v.UseMathPlayer = mathPlayer_->isChecked();
  v.ClavierAvecGraphe = clavierGraphe_->isChecked();
  v.Groupe = enStd(groupe_->text());
  v.Temp = enStd(temp_->text());
  // Folders typed by hand reach logique_ only here, whereas those picked with the buttons have
  // already been written to their global setting.
  v.Data = enStd(data_->text());
  v.Video = enStd(video_->text());
  v.Son = enStd(son_->text());
  v.Python = enStd(python_->text());
  v.PythonDll = enStd(pythonDll_->text());
  v.MaxCopies = copies_->value();
  v.TailleFonteImpr = fonteImpr_->checkedId() == 1 ? 12 : 10;
  v.Permute = permute_->isChecked();
  v.GrilleImpression = grillePrint_->isChecked();
  v.ImpressionMonochrome = mono_->isChecked();
  v.DataModif = dataModif_->isChecked();
  v.SaveCfgAcq = saveCfgAcq_->isChecked();
  v.DataTrie = tri_->isChecked();
  v.OrdreLissage = ordreSpline_->value();
  v.TaillePoint = dimPoint_->value();
  v.TracePoint = std::max(0, traceDefaut_->checkedId());
  v.Grille = grille_->isChecked();
  v.ZeroGradue = zero_->isChecked();
  v.GraduationPi = pi_->isChecked();
  v.Italique = italique_->isChecked();
  v.FormatClipGraphe = std::max(0, clip_->checkedId());
  v.UnitePar = unitePar_->isChecked();
  v.TraceIncertitude = incertitude_->isChecked();
  v.IncertRect = std::max(0, incertitudeRG_->checkedId());
  v.DispositionFenetres = std::max(0, fenetres_->checkedId());
}

// The controls must be read first, because AppliqueOK works on the values held by logique_. The
// base accept comes last and closes the dialog with the accepted result that execSurOnglet
// returns.
void TOptionsDlg::accept() {
  litControles();
  // A settings file that cannot be written keeps the values in memory.
  logique_.AppliqueOK();
  QDialog::accept();
}
