/*
 * Shows the colour settings in four tabs and passes the user's choices to coeur, which works on
 * the caller's settings. Page, curve and model choices take effect there immediately; axis,
 * tangent and crosshair choices wait in coeur.copie until accept. exec calls active, which reloads
 * the copy and refreshes the widgets, so the dialog has to be opened through exec. The combo boxes
 * are wired to activated, which Qt emits for user choices only, so filling a box from code does
 * not write back.
 */
#include "config/ui/cfgcouleurdlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/ui/aideconfig.h"
#include "graph/ui/boitesgraphe.h"
#include "numeric/ui/boutonsdialogue.h"

namespace {

// The built-in page markers are i % 7, so each of 0..6 needs an entry.
constexpr int nombreMotifs = 7;

// The lowest byte is red and the third is blue: 0xFF0000 gives (0, 0, 255).
QColor qcouleur(long long c) {
  const auto v = static_cast<std::uint32_t>(c);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

void choisit(QComboBox* b, long long c) { ChoisitCouleur(b, static_cast<TCouleur>(c)); }
long long choisie(const QComboBox* b) { return static_cast<long long>(CouleurChoisie(b)); }

}  // namespace

TCfgOptionCouleurDlg::TCfgOptionCouleurDlg(TconfigSettings& s, QWidget* parent) : QDialog(parent), coeur(s) {
  setObjectName(QStringLiteral("CfgOptionCouleurDlg"));
  setWindowTitle(QString::fromUtf8(titreCouleursConfig));
  auto* vbox = new QVBoxLayout(this);
  auto* onglets = new QTabWidget(this);
  onglets->setObjectName(QStringLiteral("Onglets"));
  onglets->setUsesScrollButtons(false);
  vbox->addWidget(onglets);

  // ---- Pages
  auto* pages = new QWidget;
  auto* hp = new QHBoxLayout(pages);
  PagesLB = new QListWidget(pages);
  PagesLB->setObjectName(QStringLiteral("PagesLB"));
  for (int i = 0; i < NbrePagesCouleurs; ++i) PagesLB->addItem(QString::fromStdString(TconfigCouleurs::textePage(i)));
  hp->addWidget(PagesLB);
  auto* fp = new QFormLayout;
  CouleurPage = CreeBoiteCouleur(pages, QStringLiteral("CouleurPage"));
  LignePage = CreeBoiteTrait(pages, QStringLiteral("LignePage"));
  PointPage = CreeBoiteMotif(pages, QStringLiteral("PointPage"), nombreMotifs);
  fp->addRow(QStringLiteral("Couleur"), CouleurPage);
  fp->addRow(QStringLiteral("Trait"), LignePage);
  fp->addRow(QStringLiteral("Motif"), PointPage);
  hp->addLayout(fp);
  onglets->addTab(pages, QStringLiteral("&Pages"));
  connect(PagesLB, &QListWidget::currentRowChanged, this, [this](int i) {
    // Qt reports row -1 when no row is current. page must be set before montrePage, which reads
    // the values through it.
    if (i < 0) return;
    coeur.page = i;
    montrePage();
  });
  connect(CouleurPage, &QComboBox::activated, this, [this] {
    coeur.setCouleurPage(choisie(CouleurPage));
    // The page names are drawn in their page's colour, so the list has to follow the change.
    colorePages();
  });
  connect(LignePage, &QComboBox::activated, this, [this](int i) { coeur.setStylePage(i); });
  connect(PointPage, &QComboBox::activated, this, [this](int i) { coeur.setMotifPage(i); });

  // ---- Models
  auto* mod = new QWidget;
  auto* fm = new QFormLayout(mod);
  // Slot 4, for model 0, gets no box and stays null; code walking the array must skip it.
  for (QComboBox*& b : modeles) b = nullptr;
  for (int signe : {1, -1})
    for (int k = 1; k <= 4; ++k) {
      const int m = signe * k;
      QComboBox* b = CreeBoiteCouleur(mod, QStringLiteral("Modele%1").arg(m));
      // Models -4..-1 land in slots 0..3 and models 1..4 in slots 5..8.
      modeles[m + 4] = b;
      fm->addRow(QString::fromStdString(TconfigCouleurs::texteModele(m)), b);
      // m and b are captured by value because both end with this turn of the loop, long before the
      // user picks a colour.
      connect(b, &QComboBox::activated, this, [this, m, b] { coeur.setCouleurModele(m, choisie(b)); });
    }
  onglets->addTab(mod, QStringLiteral("&Modéles"));

  // ---- Curves
  auto* courbes = new QWidget;
  auto* fc = new QFormLayout(courbes);
  CourbeSE = new QSpinBox(courbes);
  CourbeSE->setObjectName(QStringLiteral("CourbeSE"));
  CourbeSE->setRange(1, NbreCourbesCouleurs);
  fc->addRow(QStringLiteral("Numéro de courbe"), CourbeSE);
  CouleurCourbe = CreeBoiteCouleur(courbes, QStringLiteral("CouleurCourbe"));
  LigneCourbe = CreeBoiteTrait(courbes, QStringLiteral("LigneCourbe"));
  PointCourbe = CreeBoiteMotif(courbes, QStringLiteral("PointCourbe"), nombreMotifs);
  fc->addRow(QStringLiteral("Couleur"), CouleurCourbe);
  fc->addRow(QStringLiteral("Trait"), LigneCourbe);
  fc->addRow(QStringLiteral("Motif"), PointCourbe);
  CouleurAxes = CreeBoiteCouleur(courbes, QStringLiteral("CouleurAxes"));
  fc->addRow(QStringLiteral("Couleur des axes"), CouleurAxes);
  CourbesEpaisses = new QCheckBox(QStringLiteral("Courbes en trait épais"), courbes);
  CourbesEpaisses->setObjectName(QStringLiteral("CourbesEpaisses"));
  fc->addRow(CourbesEpaisses);
  onglets->addTab(courbes, QStringLiteral("Courbes"));
  connect(CourbeSE, &QSpinBox::valueChanged, this, [this](int n) {
    coeur.courbe = n;
    montreCourbe();
  });
  connect(CouleurCourbe, &QComboBox::activated, this, [this] { coeur.setCouleurCourbe(choisie(CouleurCourbe)); });
  connect(LigneCourbe, &QComboBox::activated, this, [this](int i) { coeur.setStyleCourbe(i); });
  connect(PointCourbe, &QComboBox::activated, this, [this](int i) { coeur.setMotifCourbe(i); });
  connect(CouleurAxes, &QComboBox::activated, this, [this] { coeur.copie.axes = choisie(CouleurAxes); });
  connect(CourbesEpaisses, &QCheckBox::toggled, this, [this](bool v) { coeur.courbesEpaisses = v; });

  // ---- Crosshair
  auto* reticule = new QWidget;
  auto* vr = new QVBoxLayout(reticule);
  auto* tangente = new QGroupBox(QStringLiteral("Tangente"), reticule);
  auto* ft = new QFormLayout(tangente);
  CouleurTangente = CreeBoiteCouleur(tangente, QStringLiteral("CouleurTangente"));
  LigneTangente = CreeBoiteTrait(tangente, QStringLiteral("LigneTangente"));
  ft->addRow(QStringLiteral("Couleur"), CouleurTangente);
  ft->addRow(QStringLiteral("Trait"), LigneTangente);
  vr->addWidget(tangente);
  auto* croix = new QGroupBox(QStringLiteral("Réticule"), reticule);
  auto* fx = new QFormLayout(croix);
  CouleurReticule = CreeBoiteCouleur(croix, QStringLiteral("CouleurReticule"));
  LigneReticule = CreeBoiteTrait(croix, QStringLiteral("LigneReticule"));
  FondReticule = CreeBoiteCouleur(croix, QStringLiteral("FondReticule"));
  fx->addRow(QStringLiteral("Couleur"), CouleurReticule);
  fx->addRow(QStringLiteral("Trait"), LigneReticule);
  fx->addRow(QStringLiteral("Fond du texte"), FondReticule);
  vr->addWidget(croix);
  vr->addStretch();
  onglets->addTab(reticule, QStringLiteral("Réticule"));
  connect(CouleurTangente, &QComboBox::activated, this, [this] { coeur.copie.tangente = choisie(CouleurTangente); });
  // The entry's index is the style number itself; it is held to the key's range only when OK
  // passes it to setEntier.
  connect(LigneTangente, &QComboBox::activated, this, [this](int i) { coeur.copie.styleTangente = i; });
  connect(CouleurReticule, &QComboBox::activated, this, [this] { coeur.copie.reticule = choisie(CouleurReticule); });
  connect(LigneReticule, &QComboBox::activated, this, [this](int i) { coeur.copie.styleReticule = i; });
  connect(FondReticule, &QComboBox::activated, this, [this] { coeur.copie.fondReticule = choisie(FondReticule); });

  auto* boutons = BoutonsDialogue(this, {.surAide =
                                             [this] {
                                               // exec returns only once the help is closed, so a
                                               // dialog on the stack is enough.
                                               TAideDlg d(this, TAideDlg::Sujet::couleurs);
                                               d.exec();
                                             },
                                         .nomAbandon = QStringLiteral("AbandonBtn"),
                                         .nomAide = QStringLiteral("AideBtn")});
  vbox->addWidget(boutons);
  // Comes after the connections: moving from no row to row 0 fires currentRowChanged, which fills
  // the page boxes for the first time.
  PagesLB->setCurrentRow(0);
}

void TCfgOptionCouleurDlg::colorePages() {
  for (int i = 0; i < PagesLB->count(); ++i) PagesLB->item(i)->setForeground(qcouleur(coeur.couleurPage(i)));
}

void TCfgOptionCouleurDlg::montrePage() {
  choisit(CouleurPage, coeur.couleurPage(coeur.page));
  LignePage->setCurrentIndex(coeur.stylePage());
  // Stored markers have no upper limit, so one past the last entry is shown as the last: with
  // seven entries, a 12 shows entry 6. The setting itself is not changed.
  PointPage->setCurrentIndex(std::min(coeur.motifPage(), PointPage->count() - 1));
}

void TCfgOptionCouleurDlg::montreCourbe() {
  choisit(CouleurCourbe, coeur.couleurCourbe());
  LigneCourbe->setCurrentIndex(coeur.styleCourbe());
  PointCourbe->setCurrentIndex(std::min(coeur.motifCourbe(), PointCourbe->count() - 1));
}

void TCfgOptionCouleurDlg::active() {
  // Comes first because it also brings page and courbe back into range before they are used below.
  coeur.active();
  {
    // Without the blockers the two setters could run montrePage and montreCourbe through their
    // handlers, and the calls below would run them again. Those calls cannot be dropped, since no
    // signal comes when the row or number is unchanged. The blockers end with this inner scope, so
    // later user changes are heard.
    const QSignalBlocker b1(PagesLB), b2(CourbeSE);
    PagesLB->setCurrentRow(coeur.page);
    CourbeSE->setValue(coeur.courbe);
  }
  colorePages();
  montrePage();
  montreCourbe();
  for (int k = -4; k <= 4; ++k)
    if (k != 0) choisit(modeles[k + 4], coeur.couleurModele(k));
  choisit(CouleurAxes, coeur.copie.axes);
  // setChecked may fire toggled, but the handler then only stores the value just read.
  CourbesEpaisses->setChecked(coeur.courbesEpaisses);
  choisit(CouleurTangente, coeur.copie.tangente);
  LigneTangente->setCurrentIndex(coeur.copie.styleTangente);
  choisit(CouleurReticule, coeur.copie.reticule);
  LigneReticule->setCurrentIndex(coeur.copie.styleReticule);
  choisit(FondReticule, coeur.copie.fondReticule);
}

int TCfgOptionCouleurDlg::exec() {
  // Refilling at each showing discards the axis, tangent and crosshair edits that a cancelled
  // showing left in the copy.
  active();
  return QDialog::exec();
}

void TCfgOptionCouleurDlg::accept() {
  // Stored before closing, so the settings are up to date when exec returns to the caller.
  coeur.OK();
  QDialog::accept();
}
