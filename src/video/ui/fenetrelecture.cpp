/*
 * Drives a picture-reading window from its buttons, mouse and keys, leaving the measuring itself
 * to the TlectureImage the derived class supplies. A derived constructor calls creeOutils once,
 * which builds the tools, restores the settings and connects the signals. Charge then brings in a
 * picture and goes straight to the scale. After that, pointer events go to lecture_ in display
 * coordinates, and its current hold or release result decides the cursor, buttons and grid.
 * Transfers and closing both save the settings, after the names and options held by the dialog
 * have been copied into lecture_.
 */
#include "video/ui/fenetrelecture.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QToolButton>

#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/etatdocument.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "numeric/ui/touchespointeur.h"
#include "video/ui/imageqt.h"

namespace {
constexpr const char* aideCliquer = "|Cliquer pour enregistrer le point";
}  // namespace

TLectureImageForm::TLectureImageForm(QWidget* parent, const QString& nomObjet, TlectureImage& lecture)
    : TImageForm(parent, nomObjet), lecture_(lecture) {}

// Creation order is tool bar order; apresMesure lets a derived window put its own buttons just
// after the measure one. lecture_ is read here, so the derived object's core must already be
// constructed.
void TLectureImageForm::creeOutils(const TtextesLecture& textes, const std::function<void()>& apresMesure) {
  textes_ = textes;
  setWindowTitle(textes.titre);
  FileBtn = bouton("FileBtn", "Ouvrir", "Ouvrir|Charger une image");
  EchelleBtn = bouton("EchelleBtn", "Echelle", textes.bulleEchelle);
  MesureBtn = bouton("MesureBtn", "Mesurer", "|RàZ et début des mesures", true);
  apresMesure();
  RazBtn = bouton("RazBtn", "RàZ", "RàZ|Remise à zéro");
  UndoBtn = bouton("UndoBtn", "Défaire", "|Annuler dernier point");
  SupprBtn = bouton("SupprBtn", "Effacer", "|Supprimer un point en cliquant dessus");
  KorvanelBtn = bouton("KorvanelBtn", "Traiter", textes.bulleTraiter);
  PythonBtn = bouton("PythonBtn", "Export Python", "Export Python");
  connect(bouton("AideBtn", "Aide", "Aide"), &QToolButton::clicked, this, [] { AfficheAide(47); });
  creeLoupe(textes.loupe);
  ExiBtn = bouton("ExiBtn", "Quitter", "Quitter");
  CouleurAxeCB = boiteCouleur("CouleurAxeCB", "Couleur des axes : ", "Couleur des axes");
  CouleurPointsCB = boiteCouleur("CouleurPointsCB", "Couleur de tracé : ", "Couleur de la courbe courante");
  // Keeps the colour boxes to the left; a widget added later has to be inserted before this
  // stretch.
  static_cast<QBoxLayout*>(panneauCouleurs_->layout())->addStretch(1);

  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  // The settings are read and shown before the colour boxes are connected further down, so these
  // first selections do not write back into lecture_.
  lecture_.LitReglages(ini);
  // The window chooses which stored colour the axis box starts with: the curve window gives 1, so
  // both boxes start with the tracing colour.
  choisitCouleur(CouleurAxeCB, lecture_.Couleur[static_cast<std::size_t>(textes.couleurAxesLue)]);
  choisitCouleur(CouleurPointsCB, lecture_.Couleur[1]);
  // Nothing to export before a picture is loaded.
  for (QToolButton* b : {EchelleBtn, MesureBtn, UndoBtn, KorvanelBtn, PythonBtn}) b->setEnabled(false);
  fixeStatut("Cliquer sur le bouton ouvrir pour charger un fichier");
  // Limits how often a dragged mark is redrawn: while this timer runs, deplacement ignores moves
  // of a mark. The curve window uses 165 ms.
  timerMove_.setSingleShot(true);
  timerMove_.setInterval(textes.intervalleDeplacement);

  connect(FileBtn, &QToolButton::clicked, this, [this] {
    int premier = 0;
    // When the window supplies an index, the filter chosen is remembered for the next opening;
    // otherwise each opening starts from filter 0.
    const QString nom = choixImage(textes_.filtres, textes_.filtre ? *textes_.filtre : premier);
    if (!nom.isEmpty()) Charge(nom);
  });
  connect(EchelleBtn, &QToolButton::clicked, this, [this] { EchelleBtnClick(); });
  // toggled also fires when the state is set by code, which is why fixeMesure blocks the signal.
  connect(MesureBtn, &QToolButton::toggled, this, [this](bool b) { MesureBtnClick(b); });
  connect(RazBtn, &QToolButton::clicked, this, [this] { RazBtnClick(); });
  connect(UndoBtn, &QToolButton::clicked, this, [this] { UndoBtnClick(); });
  connect(SupprBtn, &QToolButton::clicked, this, [this] { SupprBtnClick(); });
  connect(KorvanelBtn, &QToolButton::clicked, this, [this] { KorvanelBtnClick(); });
  connect(PythonBtn, &QToolButton::clicked, this, [this] {
    const QString nom = choixPython();
    if (!nom.isEmpty()) ExportePython(nom);
  });
  connect(ExiBtn, &QToolButton::clicked, this, &QWidget::close);
  for (QComboBox* b : {CouleurAxeCB, CouleurPointsCB})
    connect(b, &QComboBox::currentIndexChanged, this, [this, b] {
      // Without a picture the choice is dropped, unless the window accepts colours before loading.
      if (!lecture_.ImageChargee() && !textes_.couleurSansImage) return;
      lecture_.Couleur[b == CouleurAxeCB ? 0 : 1] = couleurDe(b);
      if (lecture_.ImageChargee()) vue_->update();
    });
  // prepare recomputes the display size at each paint, so the picture follows a resized window
  // without a resize handler.
  vue_->avantPeinture = [this] { prepare(); };
  vue_->dessin = [this](QPainter& p) {
    if (lecture_.ImageChargee()) dessine(p);
  };
  vue_->appui = [this](QPointF pos, Qt::MouseButton, Qt::MouseButtons) { appui(pos); };
  vue_->deplacement = [this](QPointF pos, Qt::MouseButton, Qt::MouseButtons bs) { deplacement(pos, bs); };
  vue_->relache = [this](QPointF pos, Qt::MouseButton b, Qt::MouseButtons) { relache(pos, b); };
  vue_->touche = [this](QKeyEvent* e) { return touche(e); };
}

bool TLectureImageForm::Charge(const QString& nom) {
  TimageRGB image;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = litImage(nom, image);
  QApplication::restoreOverrideCursor();
  // Nothing has been changed yet, so a file that fails to load leaves the current picture and
  // points in place.
  if (!ok) return false;
  lecture_.ChargeImage(std::move(image), QFileInfo(nom).absoluteFilePath().toStdString());
  // image was moved from just above; from here on the picture is read through lecture_.
  vue_->image = VersQImage(lecture_.Image());
  const TCouleur c = couleurContraste(lecture_.Image());
  choisitCouleur(CouleurAxeCB, c);
  choisitCouleur(CouleurPointsCB, c);
  // Still needed after the two selections: a box already on colour c emits no signal, and its slot
  // would not store the colour.
  lecture_.Couleur = {c, c};
  fixeMesure(false);
  prepare();
  PythonBtn->setEnabled(true);
  imageChargee();
  RemplitGrille();
  vue_->update();
  setWindowTitle(textes_.titreFichier + " [" + QFileInfo(nom).fileName() + "]");
  fixeStatut("Cliquer sur les points à repérer");
  ChoixCurseur(0);
  // The derived window may run a modal dialog here, so Charge can wait for the user. Its result is
  // not used: the picture stays loaded even if the scale is cancelled.
  EchelleBtnClick();
  fixeStatut("Cliquer sur le bouton Paramètres pour configurer");
  return true;
}

// Called by derived windows once a new scale is accepted. It leaves measuring mode and lets go of
// the current point, -1 meaning none.
void TLectureImageForm::echelleAppliquee(int curseur) {
  lecture_.ModeMesure(false);
  lecture_.pointCourant = -1;
  ChoixCurseur(curseur);
  fixeStatut(aideCliquer);
  EchelleBtn->setEnabled(true);
  RemplitGrille();
  vue_->update();
}

void TLectureImageForm::fixeMesure(bool enfonce) {
  // Without the blocker, setChecked would call MesureBtnClick, which changes the measuring mode
  // and the cursor. Callers that want the mode changed do it themselves.
  const QSignalBlocker garde(MesureBtn);
  MesureBtn->setChecked(enfonce);
  MesureBtn->setText(enfonce ? "Stop" : "Mesurer");
  MesureBtn->setStatusTip(enfonce ? "Arrêt des mesures" : "Commencer les mesures");
}

// Gives a ChoixCurseur code: 6 over an existing point, 5 elsewhere, -1 to hide the pointer.
int TLectureImageForm::curseurPointage(bool pres) const {
  // The magnifier's crosshair stands for the pointer.
  if (textes_.loupeCacheCurseur && facteurLoupe() > 1) return -1;
  return pres ? 6 : 5;
}

void TLectureImageForm::MesureBtnClick(bool enfonce) {
  fixeMesure(enfonce);
  lecture_.ModeMesure(enfonce);
  if (enfonce) {
    ChoixCurseur(curseurPointage(false));
    fixeStatut(aideCliquer);
    // The scale cannot be reopened while points are being taken; stopping, transferring or
    // applying a scale gives the button back.
    EchelleBtn->setEnabled(false);
    RemplitGrille();
    // An empty grid has no cell to select.
    if (grille_->rowCount() > 0) grille_->setCurrentCell(0, 0);
  } else {
    UndoBtn->setEnabled(false);
    EchelleBtn->setEnabled(true);
    ChoixCurseur(0);
    fixeStatut("Transférer vers Korvanel");
  }
  vue_->update();
}

void TLectureImageForm::RazBtnClick() {
  lecture_.Raz();
  // With no points left there is nothing to reset, undo, delete or send. The measure button comes
  // back only if a picture is loaded.
  for (QToolButton* b : {RazBtn, UndoBtn, SupprBtn, KorvanelBtn}) b->setEnabled(false);
  MesureBtn->setEnabled(lecture_.ImageChargee());
  EchelleBtn->setEnabled(textes_.echelleSansImage || lecture_.ImageChargee());
  RemplitGrille();
  vue_->update();
}

void TLectureImageForm::UndoBtnClick() {
  lecture_.Defaire();
  // Counted after the removal, so undoing the last remaining point turns the button off.
  UndoBtn->setEnabled(lecture_.NbrePoints() > 0);
  if (textes_.supprSuitDefaire) SupprBtn->setEnabled(lecture_.NbrePoints() > 0);
  RemplitGrille();
  vue_->update();
}

void TLectureImageForm::SupprBtnClick() {
  lecture_.DebutSuppression();
  ChoixCurseur(0);
  // Kept before the message replaces it; relache puts it back once the point is deleted.
  oldStatus_ = statut();
  fixeStatut("|Suppression du point");
}

void TLectureImageForm::majBoutonsPoints() {
  const int n = lecture_.NbrePoints();
  for (QToolButton* b : {UndoBtn, SupprBtn}) b->setEnabled(n > 0);
  // Both limits are strict. With the curve window's 1 and 3, reset needs 2 points and transfer
  // needs 4.
  RazBtn->setEnabled(n > textes_.minRaz);
  KorvanelBtn->setEnabled(n > textes_.minTraiter);
}

void TLectureImageForm::prepare() {
  if (!lecture_.ImageChargee()) return;
  // Pointer positions are converted with this scale, so the mouse handlers call prepare first as
  // well as the painting.
  lecture_.PrepareAffichage(vue_->width(), vue_->height());
  vue_->largeurAff = lecture_.Affichage().LargeurAff;
  vue_->hauteurAff = lecture_.Affichage().HauteurAff;
}

void TLectureImageForm::dessinePoints(QPainter& p, int d, int largeurCrayon) {
  const double z = lecture_.Affichage().pasZoom;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(EnQColor(lecture_.Couleur[1]), largeurCrayon));
  for (int i = 0; i < lecture_.NbrePoints(); ++i) {
    const TpixelImage pt = lecture_.Points().Point(i);
    // Points are kept in picture pixels: x = 120 at a zoom of 0.5 is drawn at 60.
    const QPoint c(ArrondiPixel(pt.x * z), ArrondiPixel(pt.y * z));
    p.drawLine(c.x() - d, c.y(), c.x() + d, c.y());
    p.drawLine(c.x(), c.y() - d, c.x(), c.y() + d);
    // drawText places the baseline, so adding the ascent puts the top of the number at the lower
    // right of the cross. Numbers start at 0.
    p.drawText(QPoint(c.x() + d, c.y() + d + p.fontMetrics().ascent()), QString::number(i));
  }
}

void TLectureImageForm::appui(QPointF pos) {
  if (!lecture_.ImageChargee()) return;
  prepare();
  lecture_.Appui(pos.x(), pos.y());
  switch (lecture_.Prise()) {
    case TlectureImage::Tprise::mesure:
      // After Appui, a pointCourant of 0 or more is an existing point taken for moving; a negative
      // one means a new point.
      ChoixCurseur(lecture_.pointCourant >= 0 ? 6 : 5);
      fixeStatut(lecture_.pointCourant >= 0 ? "|Déplacer le point" : aideCliquer);
      break;
    case TlectureImage::Tprise::origine: ChoixCurseur(7); break;
    case TlectureImage::Tprise::repere: ChoixCurseur(6); break;
    case TlectureImage::Tprise::aucune: ChoixCurseur(textes_.curseurLibre); break;
    case TlectureImage::Tprise::autre: break;
  }
}

void TLectureImageForm::deplacement(QPointF pos, Qt::MouseButtons boutons) {
  if (!lecture_.ImageChargee()) return;
  prepare();
  const TaffichageImage& a = lecture_.Affichage();
  // Past the edge of the picture nothing is hovered or dragged, and the magnifier goes.
  if (!a.DansImage(pos.x(), pos.y())) {
    cacheLoupe();
    return;
  }
  const TlectureImage::Tprise prise = lecture_.Prise();
  switch (prise) {
    case TlectureImage::Tprise::aucune: {
      const int h = lecture_.MobileProche(pos.x(), pos.y());
      // A negative h is no mark, 0 the origin, the others an axis end: cursors 0, 7 and 6.
      ChoixCurseur(h < 0 ? 0 : h == 0 ? 7 : 6);
      const QString bulle = h < 0 ? QString("|Utiliser le clic droit pour ouvrir le menu local") : bulleRepere(h);
      // The part before '|' becomes the tooltip. The text used away from the marks starts with
      // '|', which clears the tooltip left by the last mark.
      vue_->setToolTip(bulle.section('|', 0, 0));
      if (textes_.survolStatut)
        fixeStatut(bulle);
      else
        panneau1_->setText(aideLongue(bulle));
      break;
    }
    case TlectureImage::Tprise::mesure:
      // With the left button down a point may be on the move, so the cursor and text set by appui
      // are kept, unless the window asks for hovering then too.
      if (textes_.survolAvecBouton || !(boutons & Qt::LeftButton)) {
        const bool pres = lecture_.PointVoisin(pos.x(), pos.y()) >= 0;
        ChoixCurseur(curseurPointage(pres));
        fixeStatut(pres ? "|Déplacer le point" : aideCliquer);
      }
      break;
    case TlectureImage::Tprise::origine:
    case TlectureImage::Tprise::repere:
      // Moves arriving while the timer runs are skipped, not queued. The final position is not
      // lost, since relache passes its own to lecture_.
      if (!timerMove_.isActive()) {
        lecture_.DeplaceRepere(pos.x(), pos.y());
        vue_->update();
        // An interval of 0 never starts the timer, so each move is followed.
        if (textes_.intervalleDeplacement > 0) timerMove_.start();
      }
      break;
    case TlectureImage::Tprise::autre: deplacementPropre(pos); break;
  }
  // Magnified while something is being placed or held, but not during plain hovering.
  if (prise != TlectureImage::Tprise::aucune)
    afficheLoupe(pos, a.pasZoom, a.LargeurAff, a.HauteurAff, rayonLoupe());
  else
    cacheLoupe();
}

void TLectureImageForm::relache(QPointF pos, Qt::MouseButton b) {
  if (b != Qt::LeftButton || !lecture_.ImageChargee()) return;
  prepare();
  std::string erreur;
  // Read first, because Relache may change the hold; the free cursor comes back only if nothing
  // was held before.
  const TlectureImage::Tprise avant = lecture_.Prise();
  switch (lecture_.Relache(pos.x(), pos.y(), erreur)) {
    case TlectureImage::Trelache::rien:
      if (avant == TlectureImage::Tprise::aucune) ChoixCurseur(0);
      break;
    case TlectureImage::Trelache::point:
      majBoutonsPoints();
      ChoixCurseur(5);
      RemplitGrille();
      break;
    case TlectureImage::Trelache::suppression:
      majBoutonsPoints();
      RemplitGrille();
      fixeStatut(oldStatus_);
      break;
    case TlectureImage::Trelache::echelle:
      ChoixCurseur(0);
      RemplitGrille();
      break;
    case TlectureImage::Trelache::suivi: finSuivi(); break;
    case TlectureImage::Trelache::attenteCible: break;
  }
  vue_->update();
  // Reported last, when the buttons, the grid and the requested repaint already reflect the
  // outcome.
  if (!erreur.empty()) AfficheErreur(erreur);
}

// Lets points be placed from the keyboard: movement keys shift the real pointer, which brings
// ordinary mouse moves, and Enter or Space acts as a left release where the pointer is.
bool TLectureImageForm::touche(QKeyEvent* e) {
  if (const auto d = DeplacementPointeur(e)) {
    QCursor::setPos(QCursor::pos() + *d);
    return true;
  }
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (lecture_.ImageChargee() && lecture_.EnPointage())
        relache(vue_->mapFromGlobal(QCursor::pos()), Qt::LeftButton);
      // The key is consumed even when no point can be placed, so it does not reach the parent.
      return true;
    default: return false;
  }
}

// Common start of a transfer, to be called before the lines are built: it leaves measuring mode
// and brings the latest names into the core.
void TLectureImageForm::debutTransfert() {
  lecture_.ModeMesure(false);
  UndoBtn->setEnabled(false);
  EchelleBtn->setEnabled(true);
  fixeStatut("Transférer vers Korvanel");
  fixeMesure(false);
  prendNoms();
}

// The window is saved and hidden whether or not the transfer worked; a failure shows in the result
// and in apresTransfert not being called.
bool TLectureImageForm::transfere(const std::vector<std::string>& lignes, std::uint8_t modeAcquisition) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool nouveau = false;
  const bool ok = TransfereTableauImage(lignes, nouveau);
  QApplication::restoreOverrideCursor();
  FixeModeAcquisition(modeAcquisition);
  ChoixCurseur(0);
  // Hidden, the window is not closed at quit: its settings are written now.
  SauveReglages();
  hide();
  if (ok && apresTransfert) apresTransfert(nouveau);
  return ok;
}

bool TLectureImageForm::ExportePython(const QString& nom) {
  // LignesPython reads the core, so names still held in the dialog have to be copied first.
  prendNoms();
  std::string erreur;
  if (EcritModulePythonImage(nom.toStdString(), lecture_.LignesPython(), erreur)) return true;
  AfficheErreur(erreur);
  return false;
}

void TLectureImageForm::SauveReglages() {
  // These two hooks bring the dialog's names and options into the core, which EcritReglages then
  // writes; called later, they would miss this save.
  prendNoms();
  reglagesDuDialogue();
  EcritReglagesAcquisition([this](TiniMemoire& ini) { lecture_.EcritReglages(ini); });
  // An empty folder means none was picked in this window, and the program's setting is left as it
  // is.
  if (!repertoireImages_.isEmpty()) FixeRepertoireImages(repertoireImages_.toStdString());
}

void TLectureImageForm::closeEvent(QCloseEvent* e) {
  SauveReglages();
  // Code 0 also hides the magnifier.
  ChoixCurseur(0);
  e->accept();
}
