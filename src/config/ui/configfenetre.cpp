/*
 * Builds the options dialog and keeps its controls in step with one in-memory settings object, s_.
 * The helpers caseCle, spinCle, radioCle and couleurCle each make a control named "section.key",
 * connect it so that a user's change goes into s_, and add to charges_ a function that copies the
 * setting back to the control. The constructor reads the settings files, builds the tabs with
 * these helpers, then calls charge(), which runs those functions. Code that changes s_ by another
 * way than a bound control must refresh the display afterwards, with charge() or one of the maj
 * functions. Configure() and Libere() act on the files, and the window closes when they return
 * true.
 */
#include "config/ui/configfenetre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QStatusTipEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/ui/aideconfig.h"
#include "config/ui/cfgcouleurdlg.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/ui/dateconstruction.h"

namespace {


// Unpacks a colour stored with red in the low byte, then green, then blue: 33023 is 0x0080FF, so
// red 255, green 128, blue 0. This is the reverse of the packing done in couleurCle.
QColor couleurDe(long long c) {
  const auto v = static_cast<std::uint32_t>(c);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// The layout returned is already installed on the new page, so whatever is added to it becomes a
// child of that page. The title goes through fromUtf8 because it is a plain char string with
// accents.
QVBoxLayout* onglet(QTabWidget* t, const char* titre) {
  auto* w = new QWidget(t);
  auto* v = new QVBoxLayout(w);
  t->addTab(w, QString::fromUtf8(titre));
  return v;
}

// A captioned group placed in l; its controls go into the layout returned.
QBoxLayout* groupeTitre(QBoxLayout* l, const char* titre) {
  // The group box is made without a parent; adding it to l gives it one, and with it an owner.
  auto* g = new QGroupBox(QString::fromUtf8(titre));
  auto* v = new QVBoxLayout(g);
  l->addWidget(g);
  return v;
}

}  // namespace

// The order matters: settings read first, controls and their reload functions next, charge() last.
// Adding an option bound to a key takes one helper call in the right tab, since the helper
// registers the reload itself.
TCfgOptionsDlg::TCfgOptionsDlg(const std::string& machine, const std::string& lu, const std::string& utilisateur,
                               QWidget* parent)
    : QDialog(parent), machine_(machine), utilisateur_(utilisateur) {
  setObjectName(QStringLiteral("CfgOptionsDlg"));
  setWindowTitle(QStringLiteral("Options de Korvanel (%1)").arg(DateConstructionCourte()));
  // Fills s_ before the final charge(), which shows its contents. The paths read are lu and
  // utilisateur, while machine_ is kept for Configure(), Libere() and the help.
  s_.litFichiers(lu, utilisateur);
  auto* racine = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  onglets_ = new QTabWidget(this);
  onglets_->setUsesScrollButtons(false);  // the nine tabs' names shown whole
  haut->addWidget(onglets_, 1);
  racine->addLayout(haut);

  // ---- Calcul
  QVBoxLayout* l = onglet(onglets_, "Calcul");
  // The pointer is kept because the "Graphique" tab makes a second spin box on this key and links
  // the two.
  QSpinBox* lissageCalcul = spinCle(l, "Ordre du lissage des courbes", "Graphique", "OrdreLissage", 3, 7);
  {
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Nombre de points utilisés pour le calcul pour la dérivée"), this));
    derivee_ = new QLabel(this);
    derivee_->setObjectName(QStringLiteral("NbreDerivee"));
    auto* moins = new QToolButton(this);
    moins->setArrowType(Qt::DownArrow);
    auto* plus = new QToolButton(this);
    plus->setArrowType(Qt::UpArrow);
    // The arrows act on the settings, not on the label: s_ works out the new number and charge()
    // brings it back to the display.
    connect(moins, &QToolButton::clicked, this, [this] {
      s_.DeriveeMoins();
      charge();
    });
    connect(plus, &QToolButton::clicked, this, [this] {
      s_.DeriveePlus();
      charge();
    });
    h->addWidget(derivee_);
    h->addWidget(moins);
    h->addWidget(plus);
    l->addLayout(h);
    // The label has no key helper of its own, so its reload is registered by hand; without it the
    // number would stay blank.
    charges_.push_back([this] { derivee_->setText(QString::number(s_.entier("Derivee", "Nombre"))); });
  }
  // The first choice is stored as 1, so the value is the degree of the smoothing: 1 for "Affine",
  // 2 for "Parabolique", 3 for "Cubique".
  radioCle(l, "Méthode de calcul de la dérivée : type de lissage", {"&Affine", "&Parabolique", "&Cubique"},
           "Derivee", "Degre", 1);
  caseCle(l, "Angle en degré", "Calcul", "Degre");
  caseCle(l, "Calcul de la dérivée aux points extrêmes", "Derivee", "Extrapole");
  l->addStretch();

  // ---- Affichage
  l = onglet(onglets_, "Affichage");
  // Pairs of caption and key. The two can differ: the button "Commentaire" edits the key "Comm.",
  // so changing a caption leaves the stored setting alone, but changing the second string binds
  // the button to another key.
  for (const auto& [texte, cle] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Nom", "Nom"}, {"Commentaire", "Comm."}, {"Expression", "Exp"}, {"Unité", "Unite"},
           {"Résultat", "Resultat"}, {"Valeur non exp.", "NonExp"}})
    couleurCle(l, texte, "Color", cle);
  spinCle(l, "Nombre de chiffres significatifs par défaut", "Format", "Chiffres", 3, 7);
  spinCle(l, "Taille des variables textuelles sur le graphe ", "Fonte", "TexteGraphe", 2, 20);
  spinCle(l, "Nombre de texte maxi affiché", "Graphe", "NbreTexte", 8, 128);
  {
    auto* police = new QPushButton(QStringLiteral("Choix de la police graphique"), this);
    police->setObjectName(QStringLiteral("FontBtn"));
    echantillon_ = new QLineEdit(QStringLiteral("Aa Bb Cc λ⁴ Ω α₅"), this);
    echantillon_->setObjectName(QStringLiteral("TestEdit"));
    echantillon_->setReadOnly(true);
    // The family name alone is kept from the font dialog. A size picked there has no effect,
    // because majEchantillon() rebuilds the font with the size held under "Fonte", "Taille". On
    // cancel, ok is false and the setting stays as it was.
    connect(police, &QPushButton::clicked, this, [this] {
      bool ok = false;
      const QFont f = QFontDialog::getFont(&ok, echantillon_->font(), this, QStringLiteral("Police graphique"));
      if (ok) s_.setTexte("Graphe", "Font", f.family().toStdString());
      majEchantillon();
    });
    auto* h = new QHBoxLayout;
    h->addWidget(police);
    h->addWidget(echantillon_, 1);
    l->addLayout(h);
    charges_.push_back([this] { majEchantillon(); });
  }
  // Either font size shows in the sample.
  connect(radioCle(l, "Taille de la police écran", {"10", "12"}, "Fonte", "Taille", -1), &QButtonGroup::idClicked,
          this, [this] { majEchantillon(); });
  caseCle(l, "Radian traduit en π/n", "Korvanel", "GraduationPi");
  caseCle(l, "MathPlayer", "Korvanel", "MathPlayer");
  l->addStretch();

  // ---- Fichiers, répertoires
  l = onglet(onglets_, "Fichiers, répertoires");
  {
    QBoxLayout* g = groupeTitre(l, "Fichiers graphiques");
    spinCle(g, "Hauteur", "Graphe", "YmaxBitmap", 480, 2048);
    spinCle(g, "Largeur", "Graphe", "XmaxBitmap", 640, 2048);
  }
  for (const auto& [texte, cle] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Répertoire partagé (réseau)", "Groupe"}, {"Répertoire temporaire", "Temp"}}) {
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QString::fromUtf8(texte), this));
    auto* chemin = new QLabel(this);
    auto* choix = new QToolButton(this);
    choix->setText(QStringLiteral("..."));
    // A named copy made in each turn of the loop, which the two lambdas below capture by value;
    // they run long after the loop variables are gone.
    const std::string c = cle;
    connect(choix, &QToolButton::clicked, this, [this, c] {
      const QString d = QFileDialog::getExistingDirectory(this, QString(), enQt(s_.texte("Repertoire", c)));
      // A cancelled directory dialog returns an empty string, so the path already set is kept.
      if (!d.isEmpty()) s_.setTexte("Repertoire", c, d.toStdString());
      charge();
    });
    charges_.push_back([this, chemin, c] { chemin->setText(enQt(s_.texte("Repertoire", c))); });
    h->addWidget(chemin, 1);
    h->addWidget(choix);
    l->addLayout(h);
  }
  {
    auto* b = new QCheckBox(QStringLiteral("Configurer les répertoires"), this);
    b->setObjectName(QStringLiteral("ConfigRepertoires"));
    // This box is bound to a field of the settings object and not to a section and key, hence the
    // connection and reload written out here instead of a caseCle call.
    connect(b, &QCheckBox::toggled, this, [this](bool v) { s_.configRepertoires = v; });
    charges_.push_back([this, b] { b->setChecked(s_.configRepertoires); });
    l->addWidget(b);
  }
  l->addStretch();

  // ---- Imprimante
  l = onglet(onglets_, "Imprimante");
  // With -1 as last argument the stored value is the size itself, 10 or 12, and not the position
  // of the button.
  radioCle(l, "Taille de la police imprimante", {"10", "12"}, "Impression", "Fonte", -1);
  caseCle(l, "Mémoire imprimante faible", "Impression", "PbMemoire");
  caseCle(l, "Permute Col/Ligne des tableaux (impression, copie)", "Korvanel", "Permute");
  spinCle(l, "Nombre maximal de copies", "Impression", "Copies", 1, 36);
  {
    // Shown and free to tick, unticked at each opening: no setting stands
    // behind it (the main program's limit on large tables is its own).
    auto* b = new QCheckBox(QStringLiteral("Impression de grands tableaux permise"), this);
    b->setObjectName(QStringLiteral("GrandsTableaux"));
    l->addWidget(b);
  }
  caseCle(l, "Impression des grilles de tableau", "Impression", "Grid");
  caseCle(l, "Graduations centimétriques (valable aussi pour WMF)", "Graphe", "GraduationCm");
  caseCle(l, "Impression en noir et blanc", "Imprimante", "NB");
  {
    QBoxLayout* g = groupeTitre(l, "Epaisseur");
    spinCle(g, "Graduations", "Impression", "WidthGrad", 1, 5);
    spinCle(g, "Axes", "Impression", "WidthAxe", 1, 5);
    spinCle(g, "Courbes", "Impression", "WidthCourbe", 1, 5);
  }
  l->addStretch();

  // ---- Acquisition
  l = onglet(onglets_, "Acquisition");
  acquisitions_ = new QListWidget(this);
  acquisitions_->setObjectName(QStringLiteral("ListeAcquisition"));
  l->addWidget(acquisitions_);
  {
    auto* h = new QHBoxLayout;
    auto* ajoute = new QPushButton(QStringLiteral("&Ajouter acquisition"), this);
    ajoute->setObjectName(QStringLiteral("AjouteAcquisition"));
    auto* enleve = new QPushButton(QStringLiteral("&Enlever acquisition"), this);
    enleve->setObjectName(QStringLiteral("EnleveAcquisition"));
    connect(ajoute, &QPushButton::clicked, this, [this] {
      const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Programme d'acquisition"));
      // An empty name means the file dialog was cancelled, and nothing is added.
      if (!f.isEmpty()) s_.AjouteAcquisition(f.toStdString());
      majAcquisitions();
    });
    connect(enleve, &QPushButton::clicked, this, [this] {
      // The row serves as index of the program to remove, which holds because majAcquisitions()
      // lists s_.acquisition in its own order; sorting the list widget would break this. With no
      // current row the index passed is -1.
      s_.EnleveAcquisition(acquisitions_->currentRow());
      majAcquisitions();
    });
    h->addWidget(ajoute);
    h->addWidget(enleve);
    l->addLayout(h);
    charges_.push_back([this] { majAcquisitions(); });
  }
  caseCle(l, "Permission de modifier les données", "Korvanel", "DataModif");
  caseCle(l, "Sauver la config. de l'acquisition", "Korvanel", "SaveCfgAcq");
  caseCle(l, "Ne pas trier les données", "Korvanel", "DataTrie");
  radioCle(l, "Acquisition video", {"Intégré ffmpeg", "Intégré media player", "Intégré VLC", "Tessix"},
           "Acquisition", "Video", 0);

  // ---- Préférences
  l = onglet(onglets_, "Préférences");
  modules_ = new QListWidget(this);
  modules_->setObjectName(QStringLiteral("ListeModules"));
  // The row of an item is its module number for s_.setModule() and s_.module(), so the order of
  // texteModules must match the numbering used there. The check boxes appear once majModules() has
  // given the items a state.
  for (const char* m : texteModules) {
    auto* item = new QListWidgetItem(QString::fromUtf8(m), modules_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  }
  // itemChanged fires for changes made by code as well as for the user's ticks, which is why
  // majModules() blocks the list's signals while it updates the rows.
  connect(modules_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    s_.setModule(modules_->row(item), item->checkState() == Qt::Checked);
  });
  l->addWidget(modules_);
  {
    auto* h = new QHBoxLayout;
    // Each caption goes with the settings method that its button calls through a member pointer. A
    // further preset needs a method without arguments that returns nothing, and one more row here.
    const std::pair<const char*, void (TconfigSettings::*)()> presets[] = {
        {"&Tous", &TconfigSettings::Tous},
        {"&Aucun", &TconfigSettings::Aucun},
        {"Biochimie", &TconfigSettings::Biochimie},
        {"Physique", &TconfigSettings::Physique}};
    for (const auto& [texte, action] : presets) {
      auto* b = new QPushButton(QString::fromUtf8(texte), this);
      // The pointer is copied into the capture as a, since action belongs to the loop and the
      // click comes later.
      connect(b, &QPushButton::clicked, this, [this, a = action] {
        (s_.*a)();
        // A preset changes s_ behind the list's back, so the ticks are read again from it.
        majModules();
      });
      h->addWidget(b);
    }
    l->addLayout(h);
    charges_.push_back([this] { majModules(); });
  }
  caseCle(l, "Sauvegarde automatique active", "Sauvegarde", "Active");

  // ---- Graphique
  l = onglet(onglets_, "Graphique");
  radioCle(l, "Taille des ellipses", {"σ", "95%", "99%"}, "Graphe", "CoeffEllipse", 0);
  caseCle(l, "Tracé des ellipses d'incertitudes (par défaut)", "Graphe", "Ellipse");
  {
    // The smoothing order again, beside the other drawing choices: the same
    // setting as the "Calcul" tab's, each spin following the other.
    QSpinBox* graphique = spinCle(l, "Ordre du lissage des courbes", "Graphique", "OrdreLissage", 3, 7);
    graphique->setObjectName(QStringLiteral("Graphique.OrdreLissage.Graphique"));
    // The two links do not chase each other, because setValue emits valueChanged just when the
    // value differs. Going from 3 to 5 here sets the other box to 5, which calls back with 5, and
    // the exchange stops there.
    connect(lissageCalcul, &QSpinBox::valueChanged, graphique, &QSpinBox::setValue);
    connect(graphique, &QSpinBox::valueChanged, lissageCalcul, &QSpinBox::setValue);
  }
  spinCle(l, "Taille des points par défaut", "Point", "Taille", 1, 20);
  spinCle(l, "Epaisseur des traits", "Graphe", "WidthEcran", 1, 5);
  {
    auto* h = new QHBoxLayout;
    couleurCle(h, "Couleur des axes", "Color", "Axes");
    auto* couleurs = new QPushButton(QStringLiteral("Couleurs..."), this);
    couleurs->setObjectName(QStringLiteral("CouleursBtn"));
    couleurs->setToolTip(QStringLiteral("Couleurs des courbes"));
    connect(couleurs, &QPushButton::clicked, this, [this] {
      // The colour dialog receives s_ itself by reference. charge() then runs whatever the
      // dialog's result, so that the controls here, such as the axes colour, match the settings
      // after it.
      TCfgOptionCouleurDlg d(s_, this);
      d.exec();
      charge();
    });
    h->addWidget(couleurs);
    h->addStretch();
    l->addLayout(h);
  }
  caseCle(l, "Axes passant par zéro", "Graphe", "ZeroGradue");
  caseCle(l, "Tracé de grille par défaut", "Graphe", "Grille");
  caseCle(l, "Unité avec parenthèses", "Korvanel", "UnitePar");
  radioCle(l, "Tracé des incertitudes", {"Ellipse", "Barre d'erreur", "Rectangle"}, "Korvanel", "IncertRect", 0);
  radioCle(l, "Tracé par défaut", {"Segments entre points", "Points seuls", "Points et lissage"}, "Graphe",
           "TracePoint", 0);

  // ---- Fenêtres
  l = onglet(onglets_, "Fenêtres");
  radioCle(l, "Disposition par défaut",
           {"Fenêtres maximisées", "Cascade", "Mosaïque verticale", "Mosaïque horizontale", "Manuelle"}, "Fenetre",
           "Disposition", 0);
  caseCle(l, "Entrée des données au clavier avec graphe", "Graphe", "Clavier");
  l->addStretch();

  // ---- Modélisation
  l = onglet(onglets_, "Modélisation");
  caseCle(l, "Affichage du coeff. de corrélation", "CoeffCorrel", "Affiche");
  caseCle(l, "Ajustage automatique des modèles prédéfinis", "Korvanel", "AjusteAutoLin");
  caseCle(l, "Ajustage automatique des modèles linéaires", "Korvanel", "AjusteAutoGr");
  caseCle(l, "Méthode des ellipses (chi2)", "Korvanel", "Chi2");
  caseCle(l, "Algorithme de Levenberg-Marquardt", "Korvanel", "Levenberg");
  caseCle(l, "Affichage de la bande de confiance à 95 %", "Graphe", "BandeConfiance");
  caseCle(l, "Modélisation manuelle", "Modele", "Manuel");
  caseCle(l, "Affichage écart données-modèle en %", "Calcul", "ModelePourCent");
  caseCle(l, "Affichage bande de prédiction à 95%", "Graphe", "BandePrediction");
  spinCle(l, "Nombre de chiffres coeff. cor.", "CoeffCorrel", "Nchiffres", 2, 7);
  l->addStretch();

  // ---- Buttons and bottom panel
  auto* boutons = new QVBoxLayout;
  auto* configure = new QPushButton(QStringLiteral("&Configure"), this);
  configure->setObjectName(QStringLiteral("ConfigureBtn"));
  // Written as status tip first and then copied to the tooltip; the other buttons give a tooltip
  // and get their status tip from the loop near the end of the constructor.
  configure->setStatusTip(QStringLiteral("Force la configuration de tous les utilisateurs du poste"));
  configure->setToolTip(configure->statusTip());
  auto* libere = new QPushButton(QStringLiteral("&Libère"), this);
  libere->setObjectName(QStringLiteral("LibereBtn"));
  libere->setToolTip(QStringLiteral("Laisse les utilisateurs libres"));
  auto* abandon = new QPushButton(QStringLiteral("&Abandon"), this);
  abandon->setObjectName(QStringLiteral("AbandonBtn"));
  // When Configure() returns false the window stays open with the choices still in s_, so the user
  // can try again or leave.
  connect(configure, &QPushButton::clicked, this, [this] {
    if (Configure()) accept();
  });
  connect(libere, &QPushButton::clicked, this, [this] {
    if (Libere()) accept();
  });
  // Closes with the rejected result, calling neither Configure() nor Libere(); the changes held in
  // s_ go away with the dialog.
  connect(abandon, &QPushButton::clicked, this, &QDialog::reject);
  boutons->addWidget(configure);
  boutons->addWidget(libere);
  boutons->addWidget(abandon);
  auto* aide = new QPushButton(QStringLiteral("Aide"), this);
  aide->setObjectName(QStringLiteral("AideBtn"));
  connect(aide, &QPushButton::clicked, this, [this] {
    TAideDlg d(this, TAideDlg::Sujet::configuration, machine_);
    d.exec();
  });
  boutons->addWidget(aide);
  boutons->addStretch();
  haut->addLayout(boutons);
  racine->addWidget(new QLabel(
      QStringLiteral("Il peut être nécessaire de se connecter en tant qu'administrateur pour configurer"), this));
  // Inverted box: the caption speaks of blocking while the key speaks of permission, so a tick
  // stores false under "OptionsPermises".
  caseCle(racine, "Blocage du menu options", "Graphe", "OptionsPermises", true);
  racine->addWidget(new QLabel(QStringLiteral("Fichier de configuration générale : ") + enQt(machine_), this));
  // The status panel: the long hint of the control under the mouse.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->statusTip().isEmpty() && !w->toolTip().isEmpty()) w->setStatusTip(w->toolTip());
  // Made after the tabs and buttons so that it sits at the bottom; event() writes the hints into
  // it.
  bulle_ = new QLabel(this);
  bulle_->setObjectName(QStringLiteral("StatusBar"));
  bulle_->setFrameShape(QFrame::StyledPanel);
  // Reserves the height of one line of text, so the panel does not collapse while it is empty.
  bulle_->setMinimumHeight(bulle_->fontMetrics().height() + 6);
  racine->addWidget(bulle_);
  // Must stay last: the reload functions use the widgets created above, and one registered after
  // this call would not run until the next charge().
  charge();
}

// Returning true ends the handling here, so the hint does not travel on to a parent window. An
// empty tip clears the panel. Other events must reach QDialog, which the dialog needs to work.
bool TCfgOptionsDlg::event(QEvent* e) {
  // The hint of the widget the mouse enters climbs up to the window.
  if (e->type() == QEvent::StatusTip) {
    bulle_->setText(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QDialog::event(e);
}

// Runs the reload functions in the order they were registered. Setting a box or spin can emit its
// change signal, which writes back to s_ the value just read from it. A reload function must not
// add to charges_, as the loop is walking through it.
void TCfgOptionsDlg::charge() {
  for (auto& f : charges_) f();
}

// The comparison with inverse turns the value round when inverse is true and leaves it as it is
// otherwise. With inverse true, a ticked box gives true != true, so false is stored; on reload
// false != true gives true, and the box is ticked again.
void TCfgOptionsDlg::caseCle(QBoxLayout* l, const char* texte, const char* section, const char* cle, bool inverse) {
  auto* b = new QCheckBox(QString::fromUtf8(texte), this);
  b->setObjectName(QString::fromUtf8(section) + '.' + QString::fromUtf8(cle));
  // Copies held by the two lambdas, which live as long as the dialog and so do not depend on the
  // caller's pointers.
  const std::string s = section, c = cle;
  connect(b, &QCheckBox::toggled, this, [this, s, c, inverse](bool v) { s_.setBooleen(s, c, v != inverse); });
  charges_.push_back([this, b, s, c, inverse] { b->setChecked(s_.booleen(s, c) != inverse); });
  l->addWidget(b);
}

// mini and maxi are fallbacks: an integer row of ClesConfig() with the same section and key, upper
// or lower case alike, replaces both. To change the limits of such a key, edit its row and not the
// call.
QSpinBox* TCfgOptionsDlg::spinCle(QBoxLayout* l, const char* texte, const char* section, const char* cle, int mini,
                             int maxi) {
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(QString::fromUtf8(texte), this));
  auto* sp = new QSpinBox(this);
  sp->setObjectName(QString::fromUtf8(section) + '.' + QString::fromUtf8(cle));
  // The range of the key's row when it has one (held within what the main
  // program reads unchanged).
  for (const TcleConfig& k : ClesConfig())
    if (QString::fromUtf8(k.section).compare(QString::fromUtf8(section), Qt::CaseInsensitive) == 0 &&
        QString::fromUtf8(k.cle).compare(QString::fromUtf8(cle), Qt::CaseInsensitive) == 0 && k.genre == TgenreCle::entier) {
      mini = static_cast<int>(k.mini);
      maxi = static_cast<int>(k.maxi);
    }
  // Set before the connection below on purpose: a new spin box stands at 0, and a range of 3 to 7
  // moves it to 3. Were the signal already connected, that 3 would overwrite the stored setting
  // before charge() had read it.
  sp->setRange(mini, maxi);
  const std::string s = section, c = cle;
  connect(sp, &QSpinBox::valueChanged, this, [this, s, c](int v) { s_.setEntier(s, c, v); });
  // setValue holds the number within the range, so with limits 3 and 7 a stored 9 shows as 7.
  charges_.push_back([this, sp, s, c] { sp->setValue(static_cast<int>(s_.entier(s, c))); });
  h->addWidget(sp);
  h->addStretch();
  l->addLayout(h);
  return sp;
}

// premier: the value of the first choice; -1 for the font sizes 10 and 12.
QButtonGroup* TCfgOptionsDlg::radioCle(QBoxLayout* l, const char* titre, std::initializer_list<const char*> choix,
                              const char* section, const char* cle, int premier) {
  auto* g = new QGroupBox(QString::fromUtf8(titre), this);
  g->setObjectName(QString::fromUtf8(section) + '.' + QString::fromUtf8(cle));
  auto* v = new QHBoxLayout(g);
  // The button group makes the choices exclusive and numbers them from 0 in the order given. That
  // order fixes the stored values, so a new choice belongs at the end of the list.
  auto* groupe = new QButtonGroup(g);
  int i = 0;
  for (const char* c : choix) {
    auto* r = new QRadioButton(QString::fromUtf8(c), g);
    groupe->addButton(r, i++);
    v->addWidget(r);
  }
  const std::string s = section, c = cle;
  // From button number to stored value. With premier -1, buttons 0 and 1 give 10 and 12; with
  // premier 1, button 2 gives 3; with premier 0 the number is stored unchanged.
  auto valeur = [premier](int index) { return premier < 0 ? 10 + 2 * index : premier + index; };
  // idClicked answers to clicks and not to setChecked, so a reload writes nothing back. This
  // connection is made before the group is returned, and slots run in order of connection: a
  // caller's own slot, such as the one refreshing the font sample, finds the new value already in
  // s_.
  connect(groupe, &QButtonGroup::idClicked, this, [this, s, c, valeur](int id) { s_.setEntier(s, c, valeur(id)); });
  charges_.push_back([this, groupe, s, c, premier] {
    const long long x = s_.entier(s, c);
    // The way back from stored value to button: 10 gives button 0 in the font case, and with
    // premier 1 a stored 3 gives button 2.
    const int index = premier < 0 ? (x == 10 ? 0 : 1) : static_cast<int>(x) - premier;
    // A value with no matching button yields a null pointer, and the selection is then left as it
    // stands.
    if (QAbstractButton* b = groupe->button(index)) b->setChecked(true);
  });
  l->addWidget(g);
  return groupe;
}

// The button shows the current colour as that of its own caption, and a click opens the colour
// dialog starting from it.
void TCfgOptionsDlg::couleurCle(QBoxLayout* l, const char* texte, const char* section, const char* cle) {
  auto* b = new QPushButton(QString::fromUtf8(texte), this);
  b->setObjectName(QString::fromUtf8(section) + '.' + QString::fromUtf8(cle));
  const std::string s = section, c = cle;
  connect(b, &QPushButton::clicked, this, [this, s, c] {
    const QColor q = QColorDialog::getColor(couleurDe(s_.entier(s, c)), this, QStringLiteral("Choix des couleurs"));
    // A cancelled dialog returns an invalid colour, and the key is left alone. Otherwise the three
    // parts are packed with red lowest: red 255, green 128, blue 0 give 255 + 128 * 256 = 33023.
    if (q.isValid()) s_.setEntier(s, c, q.red() | (q.green() << 8) | (q.blue() << 16));
    charge();
  });
  charges_.push_back([this, b, s, c] {
    // name() gives the "#rrggbb" form that style sheets read, red first, unlike the stored number.
    b->setStyleSheet(QStringLiteral("color: %1").arg(couleurDe(s_.entier(s, c)).name()));
  });
  l->addWidget(b);
}

// Joins two settings that are edited apart, the family from the font dialog and the size from the
// radio buttons, so both of these call it after a change.
void TCfgOptionsDlg::majEchantillon() {
  QFont f(enQt(s_.texte("Graphe", "Font")));
  f.setPointSize(s_.entier("Fonte", "Taille") == 12 ? 12 : 10);
  echantillon_->setFont(f);
}

void TCfgOptionsDlg::majModules() {
  // Without the blocker each setCheckState that changes a row would emit itemChanged and send the
  // value straight back to s_. Signals resume when bloque goes out of scope.
  const QSignalBlocker bloque(modules_);
  for (int i = 0; i < modules_->count(); ++i)
    modules_->item(i)->setCheckState(s_.module(i) ? Qt::Checked : Qt::Unchecked);
}

// Rebuilds the whole list from s_, emptying it first so that repeated calls do not pile up
// entries. The user's selection is lost on the way.
void TCfgOptionsDlg::majAcquisitions() {
  acquisitions_->clear();
  for (const auto& p : s_.acquisition) acquisitions_->addItem(enQt(p));
}

// Hands over both paths: the machine-wide file to write, which may differ from the one read at
// start, and the user's own. The result decides whether the window closes.
bool TCfgOptionsDlg::Configure() { return s_.Configure(machine_, utilisateur_); }

// Called on the class and not on s_, so the choices made in the window play no part; the
// machine-wide path is its sole input.
bool TCfgOptionsDlg::Libere() { return TconfigSettings::Libere(machine_); }
