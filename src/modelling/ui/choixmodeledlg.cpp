// The model definition dialog.
#include "modelling/ui/choixmodeledlg.h"

#include <QButtonGroup>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/utf8.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/ui/formuleqt.h"

namespace {
// The manual tab opens the same help topic as the syntax button.
int aideDefinition(int onglet) { return onglet == ongletManuel ? 49 : 42; }

// The look of a kind's curve on [0, 1], for the buttons whose caption
// another button of their tab shares ("Exponentielle" rising to its
// limit, "Exponentielle" decreasing); nullptr for the others.
double (*allureModele(TgenreModeleGr g))(double) {
  // The first curve climbs from 0 to about 0.98 and the second falls from 1 to about 0.02, so both
  // fit the unit square that iconeAllure draws. Lambdas without captures convert to plain function
  // pointers.
  switch (g) {
    case mgEchelon: return [](double t) { return 1 - std::exp(-4 * t); };
    case mgRadio: return [](double t) { return std::exp(-4 * t); };
    default: return nullptr;
  }
}

// A small picture of that curve, drawn in the button's text colour.
QIcon iconeAllure(double (*f)(double), const QColor& couleur) {
  QPixmap image(40, 24);
  // A new pixmap has undefined content, so it must be filled before drawing.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(couleur, 2));
  QPolygonF courbe;
  // 37 points span the icon with a small margin. Pixel y grows downwards, hence the subtraction: f
  // = 0 lands on y = 21 and f = 1 on y = 3, while t runs from x = 2 to x = 38.
  for (int i = 0; i <= 36; ++i) {
    const double t = i / 36.0;
    courbe << QPointF(2 + 36 * t, 21 - 18 * f(t));
  }
  p.drawPolyline(courbe);
  return QIcon(image);
}

// The count includes b itself, so more than one means that another button of the tab has the same
// caption. The string_view makes this a comparison of texts, not of pointers.
bool legendePartagee(const TboutonModele& b) {
  return std::count_if(BoutonsModele.begin(), BoutonsModele.end(), [&b](const TboutonModele& a) {
           return a.onglet == b.onglet && std::string_view(a.titre) == b.titre;
         }) > 1;
}
}  // namespace

// Only builds and connects the widgets; their state comes from the core in FormActivate. The
// dialog keeps a reference to c, which must outlive it.
TChoixModeleDlg::TChoixModeleDlg(TchoixModele& c, QWidget* parent) : QDialog(parent), choix(c) {
  setWindowTitle(QStringLiteral("Définition d'une modélisation"));
  auto* principal = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  principal->addWidget(PageControl);

  // Manuelle.
  auto* manuel = new QWidget;
  auto* lm = new QVBoxLayout(manuel);
  auto* groupe = new QGroupBox(QStringLiteral("Type de modélisation"));
  auto* lg = new QHBoxLayout(groupe);
  const char* genres[3] = {"Fonction", "Equa Diff ordre 1", "Equa Diff ordre 2"};
  for (int i = 0; i < 3; ++i) {
    GenreModeleRG[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromUtf8(genres[i]));
    lg->addWidget(GenreModeleRG[static_cast<std::size_t>(i)]);
    connect(GenreModeleRG[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      // toggled also fires for the button that goes off, and for changes made by depuisCore; both
      // are ignored.
      if (!on || majEnCours_) return;
      // The typed equation is handed to the core before the kind changes, then the widgets are
      // redrawn from the result. Without this first step depuisCore would put back an older text.
      versCore();
      choix.ChangeGenre(static_cast<TgenreSaisie>(i));
      depuisCore();
    });
  }
  lm->addWidget(groupe);
  yEdit = new QLineEdit;
  yEdit->setObjectName("yEdit");
  lm->addWidget(yEdit);
  DeriveeLabel = new QLabel(QStringLiteral("Dérivée"));
  lm->addWidget(DeriveeLabel);
  CalculetteBtn = new QPushButton(QStringLiteral("&Syntaxe"));
  connect(CalculetteBtn, &QPushButton::clicked, this, [] { AfficheAide(49); });
  lm->addWidget(CalculetteBtn);
  PageControl->addTab(manuel, QStringLiteral("&Manuelle"));

  // The tabs of buttons.
  std::array<QWidget*, NbreOngletsModele> pagesOnglets{};
  std::array<QButtonGroup*, NbreOngletsModele> groupes{};
  // Indexed by tab number. The first title stays empty because the manual tab is added separately
  // above.
  const char* titres[NbreOngletsModele] = {"", "&Classiques", "&Filtres", "Oscillations", "Spéciales"};
  for (int o = ongletClassiques; o <= ongletSpeciales; ++o) {
    pagesOnglets[static_cast<std::size_t>(o)] = new QWidget;
    new QVBoxLayout(pagesOnglets[static_cast<std::size_t>(o)]);
    // Tool buttons are not exclusive by themselves; one group per tab keeps a single button
    // pressed there, independently of the other tabs.
    groupes[static_cast<std::size_t>(o)] = new QButtonGroup(this);
    groupes[static_cast<std::size_t>(o)]->setExclusive(true);
  }
  for (const TboutonModele& b : BoutonsModele) {
    auto* bouton = new QToolButton;
    bouton->setText(QString::fromUtf8(b.titre));
    bouton->setToolTip(QString::fromUtf8(b.aide));
    bouton->setCheckable(true);
    // eventFilter reads this property to learn which kind was double-clicked.
    bouton->setProperty("genre", static_cast<int>(b.genre));
    bouton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (legendePartagee(b)) {
      // The caption alone does not tell them apart: their formula is their
      // accessible description and a sketch of their curve their icon.
      bouton->setAccessibleDescription(QString::fromUtf8(b.aide));
      if (auto f = allureModele(b.genre)) {
        bouton->setIcon(iconeAllure(f, bouton->palette().color(QPalette::ButtonText)));
        bouton->setIconSize(QSize(40, 24));
        bouton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      }
    }
    bouton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pagesOnglets[static_cast<std::size_t>(b.onglet)]->layout()->addWidget(bouton);
    groupes[static_cast<std::size_t>(b.onglet)]->addButton(bouton);
    // depuisCore uses this map to find the button to press for a kind.
    boutons[b.genre] = bouton;
    const TgenreModeleGr g = b.genre;
    // clicked comes from the user and is not emitted by setChecked, so this handler needs no
    // majEnCours_ test.
    connect(bouton, &QToolButton::clicked, this, [this, g] {
      choix.ClicBouton(g);
    });
  }
  // Added after the kind buttons, so the layout puts it below them.
  DecibelCB = new QCheckBox(QStringLiteral("Valeurs numériques en dB"));
  pagesOnglets[ongletFiltres]->layout()->addWidget(DecibelCB);
  auto* qualite = new QWidget;
  auto* lq = new QHBoxLayout(qualite);
  QualiteRG[0] = new QRadioButton(QStringLiteral("Facteur d'amortissement m"));
  QualiteRG[1] = new QRadioButton(QStringLiteral("Facteur de qualité Q"));
  lq->addWidget(QualiteRG[0]);
  lq->addWidget(QualiteRG[1]);
  qualite->setVisible(false);  // hidden, as the option is kept
  pagesOnglets[ongletFiltres]->layout()->addWidget(qualite);
  cosinusCB = new QCheckBox(QStringLiteral("Utilisation du cosinus (sinon sinus)"));
  pagesOnglets[ongletOscillations]->layout()->addWidget(cosinusCB);
  // Tab positions are cast to TongletModele and back, so the tabs must be added in the order of
  // that enumeration.
  PageControl->addTab(pagesOnglets[ongletClassiques], QString::fromUtf8(titres[ongletClassiques]));
  PageControl->addTab(pagesOnglets[ongletFiltres], QString::fromUtf8(titres[ongletFiltres]));
  PageControl->addTab(pagesOnglets[ongletOscillations], QString::fromUtf8(titres[ongletOscillations]));
  PageControl->addTab(pagesOnglets[ongletSpeciales], QString::fromUtf8(titres[ongletSpeciales]));
  // Connected once all tabs exist: QTabWidget emits currentChanged when its first tab is added,
  // which would otherwise call the core during construction.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int o) {
    if (majEnCours_) return;
    versCore();
    choix.ChangeOnglet(static_cast<TongletModele>(o));
    depuisCore();
  });

  // Left empty here; FormActivate fills it with one radio button per coordinate item.
  CoordRG = new QGroupBox;
  new QVBoxLayout(CoordRG);
  principal->addWidget(CoordRG);

  auto* barre = new QHBoxLayout;
  AjouteBtn = new QPushButton;
  AjouteBtn->setObjectName("AjouteBtn");
  NouveauBtn = new QPushButton;
  NouveauBtn->setObjectName("NouveauBtn");
  CancelBtn = new QPushButton(QStringLiteral("Annuler"));
  helpMagnumBtn = new QPushButton(QStringLiteral("Aide"));
  for (QPushButton* b : {AjouteBtn, NouveauBtn, CancelBtn, helpMagnumBtn}) barre->addWidget(b);
  principal->addLayout(barre);
  connect(AjouteBtn, &QPushButton::clicked, this, [this] { valide(false); });
  connect(NouveauBtn, &QPushButton::clicked, this, [this] { valide(true); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpMagnumBtn, &QPushButton::clicked, this,
          [this] { AfficheAide(aideDefinition(PageControl->currentIndex())); });
  // Done last, when the map holds all the kind buttons.
  for (auto& [genre, bouton] : boutons) bouton->installEventFilter(this);
}

// A double click on a kind button chooses the kind and closes the dialog if the core agrees. The
// event is consumed either way, while objects without the "genre" property keep their normal
// handling.
bool TChoixModeleDlg::eventFilter(QObject* objet, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    const QVariant g = objet->property("genre");
    if (g.isValid()) {
      versCore();
      choix.onglet = static_cast<TongletModele>(PageControl->currentIndex());
      if (choix.DoubleClicBouton(static_cast<TgenreModeleGr>(g.toInt()))) accept();
      return true;
    }
  }
  return QDialog::eventFilter(objet, e);
}

// Copies only the text and the options. The tab and the equation kind are not included: they go
// through ChangeOnglet and ChangeGenre, or are set by the caller.
void TChoixModeleDlg::versCore() {
  choix.texte = FormuleDe(yEdit->text());
  choix.decibelCoche = DecibelCB->isChecked();
  choix.cosinusCoche = cosinusCB->isChecked();
  choix.qualiteIndex = QualiteRG[1]->isChecked() ? 1 : 0;
}

void TChoixModeleDlg::depuisCore() {
  // The setters below emit signals. Without this flag, changing the tab would run versCore while
  // yEdit still shows the old text, and the core's new text would be lost.
  majEnCours_ = true;
  PageControl->setCurrentIndex(choix.onglet);
  GenreModeleRG[static_cast<std::size_t>(choix.genreSaisie)]->setChecked(true);
  yEdit->setText(FormuleQt(choix.texte));
  DeriveeLabel->setVisible(choix.deriveeVisible);
  DeriveeLabel->setText(enQt(choix.deriveeTexte));
  DecibelCB->setChecked(choix.decibelCoche);
  cosinusCB->setChecked(choix.cosinusCoche);
  QualiteRG[static_cast<std::size_t>(choix.qualiteIndex ? 1 : 0)]->setChecked(true);
  for (int o = ongletClassiques; o <= ongletSpeciales; ++o) {
    const TgenreModeleGr g = choix.presse[static_cast<std::size_t>(o)];
    auto it = boutons.find(g);
    // mgManuel stands for no kind chosen on that tab; its buttons are then left as they are.
    if (g != mgManuel && it != boutons.end()) it->second->setChecked(true);
  }
  AjouteBtn->setVisible(choix.ajouteVisible);
  AjouteBtn->setText(enQt(choix.ajouteTitre));
  NouveauBtn->setVisible(choix.nouveauVisible);
  NouveauBtn->setText(enQt(choix.nouveauTitre));
  EntreeSurAction({AjouteBtn, NouveauBtn}, {CalculetteBtn, helpMagnumBtn});
  majEnCours_ = false;
}

// The coordinate buttons are rebuilt at each activation, since the core's list of items can differ
// from the last time.
void TChoixModeleDlg::FormActivate() {
  choix.Active();
  // Radio items of the valid slots.
  for (QRadioButton* b : coordBoutons) delete b;
  // The buttons have just been deleted, so their pointers must go before new ones are added.
  coordBoutons.clear();
  for (int i = 0; i < static_cast<int>(choix.coordItems.size()); ++i) {
    auto* b = new QRadioButton(enQt(choix.coordItems[static_cast<std::size_t>(i)]), CoordRG);
    CoordRG->layout()->addWidget(b);
    coordBoutons.push_back(b);
    // The position in coordItems is what the core receives as the choice, so the buttons must keep
    // the order of that list.
    connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on || majEnCours_) return;
      versCore();
      choix.ChoisitCoord(i);
      depuisCore();
    });
  }
  if (!coordBoutons.empty()) coordBoutons[0]->setChecked(true);
  CoordRG->setVisible(choix.coordVisible);
  depuisCore();
  // The equation entry is prepared for typing only when its tab is the one in front.
  if (choix.onglet == ongletManuel) SaisieEnFin(yEdit);
}

void TChoixModeleDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

// QDialog::setVisible settles the initial focus and default button after the show event, so the
// entry is prepared again once it has returned.
void TChoixModeleDlg::setVisible(bool visible) {
  QDialog::setVisible(visible);
  if (visible && PageControl->currentIndex() == ongletManuel) SaisieEnFin(yEdit);
}

// The core receives the widgets and the current tab before it checks the equation. efface chooses
// between replacing the models and adding to them; the dialog closes only if the core accepts.
void TChoixModeleDlg::valide(bool efface) {
  versCore();
  choix.onglet = static_cast<TongletModele>(PageControl->currentIndex());
  const bool ok = efface ? choix.Remplace() : choix.Ajoute();
  if (ok) {
    accept();
    return;
  }
  // The faulty part of the equation selected; the dialog stays open.
  yEdit->setFocus();
  yEdit->setSelection(choix.selectionDebut, choix.selectionLongueur);
}

// The dialog works directly on c, so what was already passed to the core stays there even when the
// user cancels.
bool MontreChoixModele(TchoixModele& c, QWidget* parent) {
  TChoixModeleDlg dlg(c, parent);
  return dlg.exec() == QDialog::Accepted;
}
