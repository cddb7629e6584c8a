/*
 * Puts widgets around a Tstatistique core, which owns the settings, the graph and the tables shown
 * here. A handler that changes the data or a setting marks the graph with gmXY and calls
 * repeint(). The next paint finds the mark in avantPeinture(), has the core rebuild, then refills
 * the caption, fields, grids and name list through majControles(). Mouse events go to annotations,
 * to the marked value or to the eraser's band, according to which of three exclusive tool actions
 * is checked.
 */
#include "analysis/ui/fenetrestatistique.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "analysis/ui/placementcadre.h"
#include "analysis/ui/statoptdlg.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/reglagestrace.h"
#include "graph/tracegraphe.h"
#include "graph/ui/actionsgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "graph/ui/surfacepainter.h"
#include "docfiles/rtf.h"
#include "numeric/grilletexte.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/ui/chaineqt.h"

namespace {

void remplitGrille(QTableWidget* t, const std::vector<TligneTable>& lignes, bool entete) {
  t->clear();
  std::size_t colonnes = 0;
  for (const auto& l : lignes) colonnes = std::max(colonnes, l.size());
  // Stays 0 when there are no lines, even with a header asked for, so the row count below is 0 and
  // not -1.
  const int debut = entete && !lignes.empty() ? 1 : 0;
  t->setColumnCount(static_cast<int>(colonnes));
  t->setRowCount(static_cast<int>(lignes.size()) - debut);
  if (debut == 1) {
    QStringList h;
    for (const auto& c : lignes[0]) h << enQt(c);
    t->setHorizontalHeaderLabels(h);
  }
  // The table takes ownership of each item, and the clear() above deletes those of the previous
  // filling.
  for (std::size_t r = static_cast<std::size_t>(debut); r < lignes.size(); ++r)
    for (std::size_t c = 0; c < lignes[r].size(); ++c)
      t->setItem(static_cast<int>(r) - debut, static_cast<int>(c), new QTableWidgetItem(enQt(lignes[r][c])));
  t->resizeColumnsToContents();
}
}  // namespace

// ---- Paint box ------------------------------------------------------------------------------------

TvueStatistique::TvueStatistique(TFstatistique& fenetre) : TvueGrapheKor(&fenetre), fenetre_(fenetre) {
  setObjectName("PaintBoxStat");
  setMinimumSize(200, 150);
  setToolTip("Utiliser le clic droit pour ouvrir le menu local");
}

TgrapheKor* TvueStatistique::grapheVue() { return &fenetre_.coeur().Graphe; }

// The rebuild is put off until a paint needs it, so several changes made before one paint cost a
// single rebuild. While majFichierEnCours is set the core is left untouched and nothing is drawn
// from it.
bool TvueStatistique::avantPeinture() {
  Tstatistique& c = fenetre_.coeur();
  if (c.majFichierEnCours) return false;
  if (c.Graphe.modif.test(gmXY)) {
    // Reconstruit() has to come first, since majControles() copies the caption, bounds and tables
    // out of the core.
    c.Reconstruit();
    fenetre_.majControles();
  }
  return c.dessinable;
}

void TvueStatistique::peintDessus(QPainter& p) {
  Tstatistique& c = fenetre_.coeur();
  if (c.majFichierEnCours) return;
  if (!c.dessinable) {
    // The message is kept for a document that has quantities; with none the box stays blank.
    if (NbreGrandeurs > 0) p.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(messageStatNonDefinie));
    return;
  }
  // The marked value: a circle around it.
  const TgrapheKor& g = c.Graphe;
  TcalculStatistique& s = c.statCourante();
  const int k = c.indexPointCourant;
  // The index must lie below both the count and the size of Donnees: with 10 values counted and 12
  // stored, index 10 draws nothing. A negative index means that no value is marked.
  if (k >= 0 && k < std::min<int>(s.Nbre(), static_cast<int>(s.Donnees.size()))) {
    int x = 0, y = 0;
    g.WindowRT(s.Donnees[static_cast<std::size_t>(k)], 0, 1, x, y);
    // The circle clears the point by 3 pixels and has a floor for small points: dimPoint 5 gives a
    // radius of 8, dimPoint 1 gives 6.
    const int r = std::max(g.dimPoint, 3) + 3;
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(x, y), r, r);
  }
}

// The order of the tests matters. The text tool comes first, then the select tool's work on
// annotations; a select press that grabs nothing falls through to marking a value. What is left
// after that belongs to the eraser.
void TvueStatistique::presse(TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  if (bouton != sbGauche) return;
  Tstatistique& c = fenetre_.coeur();
  TgrapheKor& g = c.Graphe;
  if (fenetre_.TexteBtn->isChecked() && c.dessinable) {
    // A text annotation at the click; the tool returns to select.
    outils_.Prepare(g, true, clBlue);
    // Start and end are given at the same point, so the annotation is finished within the press
    // and there is no drag for deplace() or relache() to follow.
    outils_.DebutTrace(g, x, y, etat.shift);
    outils_.FinTrace(g, x, y, etat.shift);
    fenetre_.SelectBtn->setChecked(true);
    invalide();
    return;
  }
  if (fenetre_.SelectBtn->isChecked() && c.dessinable) {
    // "Curseur": an annotation the user placed opens its dialog on a double
    // click, and is grabbed by its handle on a press.
    if (etat.doubleClic) {
      // A grab still held from an earlier press is dropped before the dialog opens, otherwise
      // later mouse moves would go on dragging the annotation.
      outils_.saisie.Abandonne(g);
      if (Tdessin* d = ToutilsVue::DessinSous(g, x, y); d && d->LitOption(&g)) invalide();
      return;
    }
    if (outils_.saisie.Saisit(g, x, y)) return;
  }
  if (!fenetre_.GommeBtn->isChecked()) {
    // The value under the mouse is marked (Delete removes it).
    if (c.dessinable) {
      // The mark is an overlay drawn by peintDessus(), so a plain update() is enough and the graph
      // itself need not be invalidated.
      c.MarquePoint(x, y);
      update();
    }
    return;
  }
  // An annotation the user placed under the mouse is deleted; elsewhere the
  // eraser's band begins.
  if (ToutilsVue::Gomme(g, x, y)) {
    invalide();
    return;
  }
  // Only the start is recorded here; deplace() stretches the band and relache() erases with it.
  outils_.DebutZone(x, y);
}

// A grabbed annotation takes precedence over the eraser's band. With neither in progress, the move
// is ignored.
void TvueStatistique::deplace(const TetatSouris& etat, int x, int y) {
  if (outils_.saisie.saisi()) {
    outils_.saisie.Deplace(fenetre_.coeur().Graphe, x, y, etat.shift);
    update();
    return;
  }
  if (outils_.geste != gvZone) return;
  outils_.SuitZone(fenetre_.coeur().Graphe, x, y);
  update();
}

// Ends whichever gesture presse() began. A moved annotation is part of the graph, hence
// invalide(); a band needs a repaint of the graph only if the core reports that it erased
// something.
void TvueStatistique::relache(TboutonSouris, const TetatSouris& etat, int x, int y) {
  if (outils_.saisie.saisi()) {
    outils_.saisie.Relache(fenetre_.coeur().Graphe, x, y, etat.shift);
    invalide();
    return;
  }
  if (outils_.geste != gvZone) return;
  Tstatistique& c = fenetre_.coeur();
  TRect r;
  outils_.FinZone(c.Graphe, x, y, r);
  update();
  // The scale of the last paint.
  if (c.Gomme(outils_.zone.Left, outils_.zone.Top, x, y)) fenetre_.repeint();
}

// ---- The window -----------------------------------------------------------------------------------

TFstatistique::TFstatistique(QWidget* parent) : QWidget(parent), coeur_(std::make_unique<Tstatistique>()) {
  setObjectName("Fstatistique");
  setWindowTitle(enQt(captionStatistique));
  // Closing destroys the window, so a pointer kept elsewhere has to expect it to vanish.
  setAttribute(Qt::WA_DeleteOnClose);
  optionsDlg = new TStatOptDlg(coeur_->reglages, this);
  coeur_->placement = PlacementCadre(*this);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  barre = new QToolBar(this);
  barre->setObjectName("ToolBarStat");
  barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
  SelectBtn = barre->addAction("Curseur");
  SelectBtn->setObjectName("SelectBtn");
  SelectBtn->setToolTip("Sélectionner un point ou déplacer un texte, une ligne");
  TexteBtn = barre->addAction("Texte");
  TexteBtn->setObjectName("TexteBtn");
  GommeBtn = barre->addAction("Gomme");
  GommeBtn->setObjectName("GommeBtn");
  // A QActionGroup is exclusive by default: checking one tool unchecks the others, also when the
  // code does it, as presse() does after placing a text.
  auto* outils = new QActionGroup(this);
  for (QAction* a : {SelectBtn, TexteBtn, GommeBtn}) {
    a->setCheckable(true);
    outils->addAction(a);
  }
  SelectBtn->setChecked(true);
  // The eraser's hint says what its button does now: stop erasing, or
  // how to erase.
  auto bulleGomme = [this](bool active) {
    const QString bulle = active ? QStringLiteral("Arrêt de suppression de points")
                                 : QStringLiteral("Sélectionner à la souris (cliquer-glisser) les points à supprimer "
                                                  "(Ctrl enfoncée pour recommencer)");
    GommeBtn->setToolTip(active ? bulle : QStringLiteral("Gomme"));
    GommeBtn->setStatusTip(bulle);
  };
  // Called once by hand because the eraser starts unchecked, and so no toggled signal would set
  // the first hint.
  bulleGomme(false);
  connect(GommeBtn, &QAction::toggled, this, bulleGomme);
  OptionsBtn = barre->addAction("Options");
  connect(OptionsBtn, &QAction::triggered, this, [this] { Options(); });
  GridBtn = barre->addAction("Tableau");
  GridBtn->setCheckable(true);
  GridBtn->setChecked(true);
  CopyBtn = barre->addAction("Copier");
  CopyBtn->setObjectName("CopyBtn");
  connect(CopyBtn, &QAction::triggered, this, [this] { CopierTableau(); });
  // The graph is asked for when an action runs, not now. The function gives null while there is
  // nothing drawable, which the shared actions must accept.
  actionsGraphe_ = new TactionsGraphe(*this, {[this] { return coeur_->dessinable ? &coeur_->Graphe : nullptr; }, {},
                                              [this] { return Imprime(); }});
  CopierBtn = barre->addAction("Copier gr.");
  CopierBtn->setObjectName("CopierBtn");
  // The tool bar's buttons for copy, print and save pass the click on to the shared actions, so
  // that tool bar and local menu run the same code.
  connect(CopierBtn, &QAction::triggered, actionsGraphe_->copier, &QAction::trigger);
  EchelleBtn = barre->addAction("Echelle");
  EchelleBtn->setCheckable(true);
  ImprimeBtn = barre->addAction("Imprimer");
  ImprimeBtn->setObjectName("ImprimeBtn");
  ImprimeBtn->setToolTip("Imprimer (Alt+I)");
  ImprimeBtn->setShortcut(QKeySequence("Alt+I"));
  // With this context the shortcut answers while the focus is in a widget holding the action or in
  // one of its children. The tool bar alone would be too narrow, which is why the action is also
  // added to the window.
  ImprimeBtn->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(ImprimeBtn);
  connect(ImprimeBtn, &QAction::triggered, actionsGraphe_->imprimer, &QAction::trigger);
  actionsGraphe_->AppliqueModuleImpression({ImprimeBtn});
  SaveGrapheBtn = barre->addAction("Enregistrer");
  SaveGrapheBtn->setObjectName("SaveGrapheBtn");
  connect(SaveGrapheBtn, &QAction::triggered, actionsGraphe_->enregistrer, &QAction::trigger);
  // Alt+C: the studied quantity's list.
  auto* listeNom = new QAction(this);
  listeNom->setObjectName("ListeNomItem");
  listeNom->setShortcut(QKeySequence("Alt+C"));
  listeNom->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // ListeNom is created further down; the lambda reads the member when the shortcut is used, by
  // which time it is set.
  connect(listeNom, &QAction::triggered, this, [this] { ListeNom->setFocus(Qt::ShortcutFocusReason); });
  addAction(listeNom);
  v->addWidget(barre);
  EchellePanel = new QWidget(this);
  auto* he = new QHBoxLayout(EchellePanel);
  XLabel = new QLabel("Abscisse", EchellePanel);
  YLabel = new QLabel("Ordonnée", EchellePanel);
  he->addWidget(XLabel);
  // Fields 0 and 1 are the abscissa's limits, 2 and 3 the ordinate's. The second label is inserted
  // at k = 2 to stand between the pairs, and bornesEchelle follows the same order.
  for (int k = 0; k < 4; ++k) {
    if (k == 2) he->addWidget(YLabel);
    editsEchelle[static_cast<std::size_t>(k)] = new QLineEdit(EchellePanel);
    he->addWidget(editsEchelle[static_cast<std::size_t>(k)]);
    connect(editsEchelle[static_cast<std::size_t>(k)], &QLineEdit::editingFinished, this, [this] {
      for (int j = 0; j < 4; ++j)
        coeur_->bornesEchelle[static_cast<std::size_t>(j)] = editsEchelle[static_cast<std::size_t>(j)]->text().toStdString();
      coeur_->Graphe.modif.set(gmXY);
      repeint();
    });
  }
  EchellePanel->hide();
  v->addWidget(EchellePanel);
  // Switching on starts from the texts majControles() last wrote, so the imposed scale begins with
  // the automatic limits on display. Switching off lets the next rebuild overwrite the fields
  // again.
  connect(EchelleBtn, &QAction::toggled, this, [this](bool b) {
    EchellePanel->setVisible(b);
    coeur_->echelleManuelle = b;
    for (int j = 0; j < 4; ++j)
      coeur_->bornesEchelle[static_cast<std::size_t>(j)] = editsEchelle[static_cast<std::size_t>(j)]->text().toStdString();
    coeur_->Graphe.modif.set(gmXY);
    repeint();
  });
  auto* split = new QSplitter(Qt::Horizontal, this);
  PaintBoxStat = new TvueStatistique(*this);
  // The menu receives the same QAction objects as the tool bar, so the checked tool is the same in
  // both.
  actionsGraphe_->MenuLocalSur(*PaintBoxStat, QStringLiteral("PopupMenuStat"), [this](QMenu& m) {
    for (QAction* a : {SelectBtn, TexteBtn, GommeBtn}) m.addAction(a);
    m.addSeparator();
    m.addAction(OptionsBtn);
    m.addAction(CopyBtn);
  });
  split->addWidget(PaintBoxStat);
  PanelValeurs = new QWidget(split);
  auto* vp = new QVBoxLayout(PanelValeurs);
  vp->addWidget(new QLabel("Caractéristiques :", PanelValeurs));
  ListeNom = new QComboBox(PanelValeurs);
  ListeNom->setObjectName("ListeNom");
  vp->addWidget(ListeNom);
  StatGrid = new QTableWidget(PanelValeurs);
  StatGrid->setObjectName("StatGrid");
  StatGrid->horizontalHeader()->hide();
  StatGrid->verticalHeader()->hide();
  vp->addWidget(StatGrid, 1);
  DistGrid = new QTableWidget(PanelValeurs);
  DistGrid->setObjectName("DistGrid");
  DistGrid->verticalHeader()->hide();
  vp->addWidget(DistGrid, 1);
  vp->addWidget(new QLabel("m : moyenne \nu(m) = incertitude-type sur la moyenne\ns : écart type d'échantillon ",
                           PanelValeurs));
  split->addWidget(PanelValeurs);
  split->setStretchFactor(0, 1);
  v->addWidget(split, 1);
  connect(GridBtn, &QAction::toggled, PanelValeurs, &QWidget::setVisible);
  connect(ListeNom, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    // Refilling the list in majControles() emits this signal too. Without the majListe_ test,
    // clearing and adding names would overwrite the chosen quantity and ask for another rebuild
    // during a paint.
    if (majListe_ || t.isEmpty() || t.toStdString() == coeur_->reglages.NomStat) return;
    coeur_->reglages.NomStat = t.toStdString();
    coeur_->Graphe.modif.set(gmXY);
    repeint();
  });
  resize(900, 560);
}

// With WA_DeleteOnClose Qt deletes the window later, from the event loop, so the global pointer is
// released here at once. It is compared first, to leave alone an entry that belongs to another
// window's core.
void TFstatistique::closeEvent(QCloseEvent* e) {
  if (fenetresDocument.statistique == coeur_.get()) fenetresDocument.statistique = nullptr;
  QWidget::closeEvent(e);
}

// Covers a window destroyed without a close event, for instance by its parent. The child widgets
// are deleted after coeur_, by the QWidget destructor, so their own destructors must not reach for
// the core.
TFstatistique::~TFstatistique() {
  if (fenetresDocument.statistique == coeur_.get()) fenetresDocument.statistique = nullptr;
}

// Asks for a redraw only. A caller that changed the data or a setting must also have gmXY set, or
// the old histogram is drawn again.
void TFstatistique::repeint() { PaintBoxStat->invalide(); }

void TFstatistique::ConstruitPourExport() { PaintBoxStat->AJour(); }

// Called from avantPeinture() after a rebuild. Under a manual scale the four fields are left
// alone, since they hold what the user typed.
void TFstatistique::majControles() {
  setWindowTitle(enQt(coeur_->caption));
  if (!coeur_->echelleManuelle) {
    const auto bornes = coeur_->TexteBornes();
    for (int j = 0; j < 4; ++j) editsEchelle[static_cast<std::size_t>(j)]->setText(enQt(bornes[static_cast<std::size_t>(j)]));
  }
  const Tgrandeur* gx = coeur_->Graphe.monde[0].Axe;
  XLabel->setText(gx ? "Abscisse " + enQt(gx->nom) : QStringLiteral("Abscisse"));
  remplitGrille(StatGrid, coeur_->tableResume, false);
  remplitGrille(DistGrid, coeur_->tableClasses, true);
  // Held from clear() to the last setCurrentIndex(), because each of these steps can emit
  // currentTextChanged.
  majListe_ = true;
  ListeNom->clear();
  for (int k = 0; k < NbreVariab; ++k) ListeNom->addItem(enQt(grandeurs[indexVariab[static_cast<std::size_t>(k)]]->nom));
  const int i = ListeNom->findText(enQt(coeur_->reglages.NomStat));
  // A name that is not in the list falls back to the second entry, index 1. With a single entry
  // that becomes 0, and with an empty list -1, which Qt takes as no selection. The settings keep
  // their name, as the signal is ignored here.
  ListeNom->setCurrentIndex(i >= 0 ? i : std::min(1, ListeNom->count() - 1));
  majListe_ = false;
}

bool TFstatistique::Imprime() {
  if (!Confirmation("Impression du graphe")) return false;
  return ImprimeAvecDialogue(this, false, [&](QPrinter& imprimante, QPainter& p, int& y) {
    // A graph that cannot be drawn is skipped without ending the job, so the tables may still be
    // printed. The position y is carried on from one part to the next.
    if (coeur_->dessinable && !VersImprimante(coeur_->Graphe, imprimante, p, 0.43, y, etatImpression.marge, false))
      return false;
    if (Confirmation("Impression des tableaux")) {
      // The caption already reads "Statistique : " and the studied name.
      ImprDebutPage(y);
      ImprLigne(coeur_->caption, y);
      for (const TgrilleTexte& table : {coeur_->GrilleResume(), coeur_->GrilleClasses()})
        if (!ImprGrille(table, y)) return false;
    }
    return true;
  });
}

// The rich text is gathered in call order between RazRTF() and EnvoieRTF(), so the title has to be
// added before the grid to stand above it.
void TFstatistique::CopierTableau() {
  RazRTF();
  AjouteStringList({"Caractéristique statistique de " + coeur_->reglages.NomStat});
  AjouteGrid(coeur_->GrilleResume());
  EnvoieRTF();
}

// AvantOptions() runs before prepare(), which is given the core's PoissonPermis. On cancel neither
// OptionsOK() nor the repaint takes place.
bool TFstatistique::Options() {
  coeur_->AvantOptions();
  optionsDlg->prepare(coeur_->PoissonPermis, NbrePages > 1);
  if (optionsDlg->exec() != QDialog::Accepted) return false;
  coeur_->OptionsOK();
  repeint();
  return true;
}

// A menu update first adjusts the print button, then goes on to the core like other messages; the
// core's answer decides whether to repaint.
void TFstatistique::WMKorMaj(const TWMKorMessage& message) {
  if (message.TypeMaJ == static_cast<std::uint64_t>(MajMenus)) actionsGraphe_->AppliqueModuleImpression({ImprimeBtn});
  if (coeur_->Maj(static_cast<int>(message.TypeMaJ), message.CodeMaj)) repeint();
}

// The key is consumed only if a marked value was really removed. Otherwise Delete goes on to
// QWidget like other keys.
void TFstatistique::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete && coeur_->SupprimePointCourant()) {
    coeur_->Graphe.modif.set(gmXY);
    repeint();
    return;
  }
  QWidget::keyPressEvent(e);
}
