/*
 * Builds the modelling panel and keeps it in step with the calculation core reached through
 * fenetre_. Edits of the model text go straight to the core, while a typed parameter value stays
 * pending in valeurChange_ until ValideParam hands it over. In the other direction, chargeMemo,
 * AfficheParametres, MajResultat and apresCompilation copy the core's state into the widgets;
 * nothing here watches the core, so they have to be called after it changes. One event filter
 * handles the keys, the focus tracking and the hints of the report.
 */
#include "graphwindow/ui/panneaumodele.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "datawindow/fenetrevaleurs.h"
#include "datawindow/ui/filtrestouches.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/tables.h"
#include "graph/ui/surfacepainter.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "numeric/caracteres.h"
#include "numeric/fmath.h"
#include "numeric/ui/formuleqt.h"

// Starting a QTimer that already runs restarts it, so a second call changes the period and counts
// it afresh. The timer is in Qt's default repeating mode and ticks until arrete.
void TminuterieQt::demarre(int millisecondes) {
  timer_.setInterval(millisecondes);
  timer_.start();
}
void TminuterieQt::arrete() { timer_.stop(); }

TpanneauModele::TpanneauModele(TFgrapheVariab& fenetre, QWidget* parent)
    : QWidget(parent), fenetre_(fenetre) {
  setObjectName(QStringLiteral("PanelModele"));
  auto* vbox = new QVBoxLayout(this);
  vbox->setContentsMargins(2, 2, 2, 2);

  // The modelling tool bar.
  barreModele_ = new QToolBar(this);
  barreModele_->setObjectName(QStringLiteral("ModeleToolBar"));
  QAction* options = barreModele_->addAction(QStringLiteral("Options"));
  options->setObjectName(QStringLiteral("OptionsModeleBtn"));
  options->setToolTip(QStringLiteral("Options de modélisation"));
  connect(options, &QAction::triggered, this, [this] { fenetre_.OptionsModeleBtnClick(); });
  trigoBtn_ = barreModele_->addAction(QStringLiteral("Angles"));
  trigoBtn_->setObjectName(QStringLiteral("TrigoBtn"));
  connect(trigoBtn_, &QAction::triggered, this, [this] {
    fenetre_.coeur().TrigoBtnClick();
    majAngles();
  });
  vbox->addWidget(barreModele_);

  memoGB_ = new QGroupBox(QStringLiteral("Expression du modèle"), this);
  auto* memoBox = new QVBoxLayout(memoGB_);
  // "Angles en radian" inside the model's box, whose height is set apart:
  // shown once a sinusoid is compiled (at the first fit), it narrows the
  // text, and nothing below moves ("Ajuster" stays under the same click).
  trigoLabel_ = new QLabel(memoGB_);
  trigoLabel_->setObjectName(QStringLiteral("TrigoLabel"));
  trigoLabel_->setVisible(false);
  memoBox->addWidget(trigoLabel_);
  // Needs both trigoBtn_ and trigoLabel_, so it can't move above their creation.
  majAngles();
  memoModele_ = new QPlainTextEdit(memoGB_);
  memoModele_->setObjectName(QStringLiteral("memoModele"));
  memoModele_->installEventFilter(this);
  memoBox->addWidget(memoModele_);
  vbox->addWidget(memoGB_);

  panelAjuste_ = new QWidget(this);
  panelAjuste_->setObjectName(QStringLiteral("PanelAjuste"));
  auto* ajusteBox = new QVBoxLayout(panelAjuste_);
  ajusteBox->setContentsMargins(0, 0, 0, 0);
  auto* boutons = new QHBoxLayout;
  ajusteBtn_ = new QPushButton(QStringLiteral("Ajuster"), panelAjuste_);
  ajusteBtn_->setObjectName(QStringLiteral("AjusteBtn"));
  majBtn_ = new QPushButton(QStringLiteral("Mise à jour"), panelAjuste_);
  majBtn_->setObjectName(QStringLiteral("MajBtn"));
  traceAutoCB_ = new QCheckBox(QStringLiteral("Tracé auto. "), panelAjuste_);
  traceAutoCB_->setObjectName(QStringLiteral("TraceAutoCB"));
  traceAutoCB_->setChecked(true);
  boutons->addWidget(ajusteBtn_);
  boutons->addWidget(majBtn_);
  boutons->addWidget(traceAutoCB_);
  ajusteBox->addLayout(boutons);

  timer_ = new QTimer(this);
  minuterieQt_ = std::make_unique<TminuterieQt>(*timer_);
  // Has to follow the creation of minuterieQt_, which a null argument dereferences, and gives
  // repetition_ its first value before any button can use it.
  setMinuterie(nullptr);
  // repetition_ is looked up at each tick, so the connection stays valid when setMinuterie
  // replaces the object. boutonTenu_ is null until a first press and is not cleared on release,
  // hence the two tests.
  connect(timer_, &QTimer::timeout, this,
          [this] { repetition_->tick(boutonTenu_ && boutonTenu_->isDown()); });

  auto* defile = new QScrollArea(panelAjuste_);
  defile->setObjectName(QStringLiteral("ParamScrollBox"));
  // The panel around this area has a fixed height, set by DimensionnePanelModele; rows that don't
  // fit are reached by scrolling.
  defile->setWidgetResizable(true);
  auto* rangees = new QWidget(defile);
  auto* rangeesBox = new QVBoxLayout(rangees);
  rangeesBox->setContentsMargins(0, 0, 0, 0);
  rangeesBox->setSpacing(1);
  // Rows count from 1 like the parameters, so slot 0 of the row arrays stays null. All
  // MaxParametres rows are built once here and later only shown or hidden.
  for (int k = 1; k <= MaxParametres; ++k) {
    auto* ligne = new QWidget(rangees);
    ligne->setObjectName(QStringLiteral("PanelParam%1").arg(k));
    auto* h = new QHBoxLayout(ligne);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    auto* nom = new QLabel(ligne);
    nom->setMinimumWidth(40);
    h->addWidget(nom);
    // boutons_ has five slots per row, so PasParametres must not hold more than five entries.
    for (std::size_t b = 0; b < PasParametres.size(); ++b) {
      const TpasParametre& d = PasParametres[b];
      auto* bouton = new QToolButton(ligne);
      bouton->setText(QString::fromUtf8(d.texte));
      bouton->setToolTip(QString::fromStdString(BulleCourte(d.aide)));
      bouton->setStatusTip(QString::fromStdString(BulleAide(d.aide)));
      bouton->setAutoRaise(true);
      h->addWidget(bouton);
      boutons_[static_cast<std::size_t>(k)][b] = bouton;
      // A value typed but not yet taken goes to the core first, so that the step starts from what
      // the user sees in the edit. The lambda copies k and d, since both are locals of the loops.
      connect(bouton, &QToolButton::clicked, this, [this, k, d] {
        paramEditCourant_ = k;
        ValideParam(k, false);
        fenetre_.coeur().traceAuto = traceAutoCB_->isChecked();
        fenetre_.coeur().ModifParam(k, d.coeff);
      });
      // The PasSigne button has no press and release connections: it acts on a click and never
      // repeats while held.
      if (b != PasSigne) {
        connect(bouton, &QToolButton::pressed, this, [this, k, d, bouton] {
          boutonTenu_ = bouton;
          repetition_->appui(k, d.coeff);
        });
        connect(bouton, &QToolButton::released, this, [this] { repetition_->relache(); });
      }
    }
    auto* edit = new QLineEdit(ligne);
    edit->setObjectName(QStringLiteral("EditValeur%1").arg(k));
    edit->installEventFilter(this);
    // Number keys only, ',' and '.' typed as the decimal separator.
    InstalleFiltreTouches(edit, FiltreReel);
    // textEdited is emitted for the user's typing but not for setText, so values written by
    // AfficheParametres are not marked as pending.
    connect(edit, &QLineEdit::textEdited, this, [this, k] { valeurChange_[static_cast<std::size_t>(k)] = true; });
    // Also emitted when the edit loses the focus. After a key has already had the value taken, the
    // cleared flag turns this second call into a no-op.
    connect(edit, &QLineEdit::editingFinished, this, [this, k] { ValideParam(k, true); });
    h->addWidget(edit, 1);
    rangeesBox->addWidget(ligne);
    ligne->setVisible(false);
    lignes_[static_cast<std::size_t>(k)] = ligne;
    noms_[static_cast<std::size_t>(k)] = nom;
    edits_[static_cast<std::size_t>(k)] = edit;
  }
  rangeesBox->addStretch(1);
  defile->setWidget(rangees);
  ajusteBox->addWidget(defile, 1);
  vbox->addWidget(panelAjuste_);

  auto* resultatGB = new QGroupBox(QStringLiteral("Résultats de la modélisation"), this);
  resultatGB->setObjectName(QStringLiteral("ResultatGB"));
  auto* resultatBox = new QVBoxLayout(resultatGB);
  memoResultat_ = new QTextEdit(resultatGB);
  memoResultat_->setObjectName(QStringLiteral("memoResultat"));
  memoResultat_->setReadOnly(true);
  // Without tracking, Qt sends mouse moves only while a button is held, and the hints would not
  // follow a plain hover. The filter sits on the viewport because that is the widget that receives
  // the mouse events.
  memoResultat_->viewport()->setMouseTracking(true);
  memoResultat_->viewport()->installEventFilter(this);
  resultatBox->addWidget(memoResultat_);
  hintResultat_ = new QLabel(resultatGB);
  hintResultat_->setObjectName(QStringLiteral("hintResultatLabel"));
  hintResultat_->setWordWrap(true);
  hintResultat_->setVisible(false);
  resultatBox->addWidget(hintResultat_);
  vbox->addWidget(resultatGB, 1);

  connect(memoModele_, &QPlainTextEdit::textChanged, this, &TpanneauModele::memoModeleChange);
  connect(ajusteBtn_, &QPushButton::clicked, this, [this] { fenetre_.AjusteBtnClick(); });
  connect(majBtn_, &QPushButton::clicked, this, [this] { fenetre_.posteCalcul(TcodeCalcul::miseAJour); });
  // Connected after the setChecked(true) above, so building the panel writes nothing to the core.
  // OmManuel is the inverse of the box: unchecking it sets traceAuto to false and OmManuel to
  // true.
  connect(traceAutoCB_, &QCheckBox::toggled, this, [this](bool coche) {
    TgrapheVariab& c = fenetre_.coeur();
    c.traceAuto = coche;
    c.G(1).OptionModele.set(OmManuel, !coche);
  });
}

// Members are destroyed in reverse order of declaration, so repetition_ goes before minuterieQt_,
// on which it may run. The QTimer is a child widget object deleted later by the base class, so the
// reference in minuterieQt_ stays valid until then.
TpanneauModele::~TpanneauModele() = default;

// Indexes are not checked: k runs from 1 to MaxParametres and b from 0 to 4. Row 0 exists in the
// array but gives null.
QToolButton* TpanneauModele::bouton(int k, int b) const {
  return boutons_[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)];
}
QLineEdit* TpanneauModele::edit(int k) const { return edits_[static_cast<std::size_t>(k)]; }
QWidget* TpanneauModele::ligne(int k) const { return lignes_[static_cast<std::size_t>(k)]; }

// Null selects the panel's own QTimer; any other m stays owned by the caller. Each call builds a
// new TrepetitionParam, so applique must be set again and a reference taken earlier from
// repetition() no longer holds.
void TpanneauModele::setMinuterie(TminuterieRepetition* m) {
  repetition_ = std::make_unique<TrepetitionParam>(m ? *m : static_cast<TminuterieRepetition&>(*minuterieQt_));
  repetition_->applique = [this](int p, double coeff) {
    fenetre_.coeur().traceAuto = traceAutoCB_->isChecked();
    fenetre_.coeur().ModifParam(p, coeff);
  };
}

void TpanneauModele::memoModeleChange() {
  // setPlainText emits textChanged before it returns; this flag keeps chargeMemo from sending the
  // core its own text back.
  if (chargement_) return;
  TgrapheVariab& c = fenetre_.coeur();
  // While a fit or a Monte Carlo run is under way, the core's model lines must not change under
  // it, so the edit stays in the memo only.
  if (c.modelisation.AjustementEnCours() || c.modelisation.MonteCarloActif) return;
  c.setLignesModele(FormulesDe(memoModele_->toPlainText()));
  majBtn_->setEnabled(true);
}

void TpanneauModele::chargeMemo() {
  chargement_ = true;
  memoModele_->setPlainText(FormulesQt(fenetre_.coeur().modelisation.lignesModele));
  chargement_ = false;
}

void TpanneauModele::AfficheParametres() {
  if (QAction* a = fenetre_.boutons().equaDiff) a->setVisible(fenetre_.coeur().modelisation.InitEquaDiffVisible);
  TgrapheVariab& c = fenetre_.coeur();
  const auto valeurs = c.modelisation.AfficheParametres();
  // The number of pairs returned decides which rows show. With 3 pairs, rows 1 to 3 are visible,
  // row 3 reads valeurs[2], and the rows from 4 on are hidden.
  for (int k = 1; k <= MaxParametres; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    const bool visible = k <= static_cast<int>(valeurs.size());
    lignes_[kk]->setVisible(visible);
    if (!visible) continue;
    noms_[kk]->setText(QString::fromStdString(valeurs[kk - 1].first));
    // Text being typed in the focused edit is kept. In the other cases the core's value replaces
    // the content and nothing is pending any more.
    if (!edits_[kk]->hasFocus() || !valeurChange_[kk]) {
      edits_[kk]->setText(QString::fromStdString(valeurs[kk - 1].second));
      valeurChange_[kk] = false;
    }
  }
  // The memo colours of the last build (the model texts).
  const TeffetsConstruction& e = c.effets;
  QList<QTextEdit::ExtraSelection> selections;
  const QString texte = memoModele_->toPlainText();
  for (int k = 1; k <= NbreModele && k <= MaxModeles; ++k) {
    if (!e.memoColore[static_cast<std::size_t>(k)] || !modeles[static_cast<std::size_t>(k)]) continue;
    const QString enTete = QString::fromStdString(modeles[static_cast<std::size_t>(k)]->enTete);
    // indexOf would find an empty heading at position 0 and colour the first line, so an empty one
    // counts as not found.
    const int pos = enTete.isEmpty() ? -1 : static_cast<int>(texte.indexOf(enTete));
    if (pos < 0) continue;
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(memoModele_->document());
    s.cursor.setPosition(pos);
    s.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    s.format.setForeground(TsurfacePainter::VersQColor(e.couleurMemo[static_cast<std::size_t>(k)]));
    selections << s;
  }
  // Extra selections only affect the display: the document is unchanged and textChanged is not
  // emitted. The new list replaces the old one, so an empty list removes the previous colours.
  memoModele_->setExtraSelections(selections);
}

void TpanneauModele::MajResultat() {
  const auto& lignes = fenetre_.coeur().modelisation.resultat;
  memoResultat_->clear();
  QTextCursor curseur(memoResultat_->document());
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    QTextCharFormat f;
    f.setForeground(TsurfacePainter::VersQColor(lignes[i].couleur));
    // A cleared document already has one empty block, so a new block is needed only from the
    // second line on. Block i then holds lignes[i], which the hover lookup in eventFilter relies
    // on; a line break inside a texte would shift the hints after it.
    if (i > 0) curseur.insertBlock();
    curseur.insertText(QString::fromStdString(lignes[i].texte), f);
  }
  hintResultat_->setVisible(false);
}

void TpanneauModele::majAngles() {
  trigoBtn_->setToolTip(QString::fromStdString(AideBoutonAngle()));
  trigoLabel_->setText(AngleEnDegre ? QStringLiteral("Angles en degré") : QStringLiteral("Angles en radian"));
  trigoLabel_->setVisible(fenetre_.coeur().modelisation.TrigoVisible);
}

void TpanneauModele::apresCompilation() {
  Tmodelisation& m = fenetre_.coeur().modelisation;
  // Reloading only on a difference spares the caret and the undo history, which setPlainText
  // resets. It comes before the selection below, whose positions refer to the compiled text.
  if (memoModele_->toPlainText() != FormulesQt(m.lignesModele)) chargeMemo();
  majAngles();
  if (!m.selectionAFaire) return;
  // Cleared before the block is checked, so a request is used once even when its line does not
  // exist.
  m.selectionAFaire = false;
  const QTextBlock bloc = memoModele_->document()->findBlockByNumber(m.selectionLigne);
  if (!bloc.isValid()) return;
  // Positions count characters; the document counts UTF-16 units.
  const QString texte = bloc.text();
  // A character outside the basic plane takes two units. If the first character is one, column 2
  // becomes offset 3: 2 units for it, then 1 for the next. The count stops at the end of the line.
  auto unites = [&](int caracteres) {
    int u = 0;
    for (int c = 0; c < caracteres && u < texte.size(); ++c) u += texte.at(u).isHighSurrogate() ? 2 : 1;
    return u;
  };
  const int debut = unites(m.selectionColonne);
  // A length of 0 is raised to 1: in a plain line of 10 characters, column 4 with length 0 selects
  // offsets 4 to 5. At the end of the line the selection is empty and only places the caret.
  const int fin = unites(m.selectionColonne + std::max(m.selectionLongueur, 1));
  QTextCursor c(bloc);
  c.setPosition(bloc.position() + debut);
  c.setPosition(bloc.position() + std::max(fin, debut), QTextCursor::KeepAnchor);
  memoModele_->setTextCursor(c);
  if (isVisible()) memoModele_->setFocus();
}

void TpanneauModele::FocusParamCourant() {
  const TsetEtatModele& e = fenetre_.coeur().modelisation.etatModele;
  const int p = std::min(NbreParametres[ParamNormal], MaxParametres);
  if (!lignes_[1]->isVisible() || p < 1 || e.none() || e.test(PasDeModele)) return;
  // The model may have fewer parameters than when the row was last used: row 7 with 3 parameters
  // becomes row 3. The test p < 1 above keeps the bounds of clamp in order.
  paramEditCourant_ = std::clamp(paramEditCourant_, 1, p);
  edits_[static_cast<std::size_t>(paramEditCourant_)]->setFocus();
}

void TpanneauModele::ValideParam(int k, bool maj) {
  const auto kk = static_cast<std::size_t>(k);
  // The range is tested before valeurChange_ is read. Without a pending value nothing happens, so
  // callers may call this freely.
  if (k < 1 || k > MaxParametres || !valeurChange_[kk]) return;
  if (fenetre_.coeur().ValideParam(k, edits_[kk]->text().toStdString(), maj)) {
    valeurChange_[kk] = false;
  } else {
    // Not a number: the edit keeps the focus, nothing is reported.
    edits_[kk]->setFocus();
  }
}

void TpanneauModele::validePendants() {
  for (int k = 1; k <= MaxParametres; ++k) ValideParam(k, false);
}

bool TpanneauModele::eventFilter(QObject* objet, QEvent* e) {
  // The filter is installed on the memo and the edits before memoResultat_ is created, so events
  // can arrive here while it is still null.
  if (memoResultat_ && objet == memoResultat_->viewport() && e->type() == QEvent::MouseMove) {
    const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
    const int ligne = memoResultat_->cursorForPosition(pos).blockNumber();
    const auto& lignes = fenetre_.coeur().modelisation.resultat;
    if (ligne >= 0 && static_cast<std::size_t>(ligne) < lignes.size() &&
        !lignes[static_cast<std::size_t>(ligne)].aide.empty()) {
      const QString aide = QString::fromStdString(lignes[static_cast<std::size_t>(ligne)].aide);
      hintResultat_->setText(aide);
      memoResultat_->setToolTip(aide);
      hintResultat_->setVisible(true);
    } else {
      hintResultat_->setVisible(false);
      memoResultat_->setToolTip(QString());
    }
    return false;
  }
  if (e->type() == QEvent::FocusIn) {
    // The row that last had the focus is the current parameter.
    for (int j = 1; j <= MaxParametres; ++j)
      if (edits_[static_cast<std::size_t>(j)] == objet) paramEditCourant_ = j;
    return false;
  }
  if (objet == memoModele_ && e->type() == QEvent::KeyPress) {
    // Enter of the numeric pad in the model text: "Mise à jour".
    const auto* k = static_cast<QKeyEvent*>(e);
    // Qt reports the main keyboard's key as Key_Return, which passes through and starts a new line
    // in the memo.
    if (k->key() == Qt::Key_Enter && (k->modifiers() & Qt::KeypadModifier)) {
      fenetre_.posteCalcul(TcodeCalcul::miseAJour);
      return true;
    }
    return false;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* edit = qobject_cast<QLineEdit*>(objet);
    if (!edit) return false;
    int k = 0;
    for (int j = 1; j <= MaxParametres; ++j)
      if (edits_[static_cast<std::size_t>(j)] == edit) k = j;
    if (k == 0) return false;
    const int touche = static_cast<QKeyEvent*>(e)->key();
    switch (touche) {
      case Qt::Key_Tab:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Down:
        ValideParam(k, true);
        // In the last row the focus stays put: with 3 parameters, row 3 fails 4 <= 3. Returning
        // true swallows the key, so Tab does not also move the focus along Qt's own chain.
        if (k + 1 <= NbreParametres[ParamNormal] && k + 1 <= MaxParametres)
          edits_[static_cast<std::size_t>(k + 1)]->setFocus();
        return true;
      case Qt::Key_Up:
        ValideParam(k, true);
        if (k >= 2) edits_[static_cast<std::size_t>(k - 1)]->setFocus();
        return true;
      case Qt::Key_Left:
      case Qt::Key_Right:
        // They take the value typed, then move the caret as usual.
        ValideParam(k, true);
        return false;
      default: return false;
    }
  }
  return false;
}

void TpanneauModele::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  DimensionnePanelModele();
}

void TpanneauModele::DimensionnePanelModele() {
  const int lignes = memoModele_->document()->blockCount();
  const int hauteurLigne = lignes_[1]->sizeHint().height();
  // The leading :: picks the free function; without it the name would resolve to this method. Row
  // 1 gives the height for all rows, which are built alike.
  const THauteursPanneau h = ::DimensionnePanelModele(height(), lignes, fontMetrics().height(),
                                                      NbreParametres[ParamNormal], hauteurLigne,
                                                      ajusteBtn_->sizeHint().height());
  // The floors keep both parts usable in a low panel: a computed memo height of 25 becomes 40. The
  // report, the only part with a stretch factor, takes the remaining height.
  memoGB_->setFixedHeight(std::max(h.memo, 40));
  panelAjuste_->setFixedHeight(std::max(h.parametres, 60));
}
