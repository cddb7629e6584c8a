#include "video/ui/fenetrechrono.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

#include "numeric/etatdocument.h"
#include "numeric/ui/touchespointeur.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "video/ui/dialogueechellechrono.h"
#include "video/ui/imageqt.h"

namespace {
QString enQt(const std::string& s) { return QString::fromStdString(s); }
constexpr const char* aideCliquer = "|Cliquer pour enregistrer le point";
}  // namespace

TChronoForm::TChronoForm(QWidget* parent) : TImageForm(parent, "ChronoForm") {
  setWindowTitle("Lecture de chronophotographie (position, angle)");
  FileBtn = bouton("FileBtn", "Ouvrir", "Ouvrir|Charger une image");
  EchelleBtn = bouton("EchelleBtn", "Echelle", "Echelle|Définition de l'échelle...");
  MesureBtn = bouton("MesureBtn", "Mesurer", "|RàZ et début des mesures", true);
  RazBtn = bouton("RazBtn", "RàZ", "RàZ|Remise à zéro");
  UndoBtn = bouton("UndoBtn", "Défaire", "|Annuler dernier point");
  SupprBtn = bouton("SupprBtn", "Effacer", "|Supprimer un point en cliquant dessus");
  KorvanelBtn = bouton("KorvanelBtn", "Traiter", "Traiter|Traitement des données");
  PythonBtn = bouton("PythonBtn", "Export Python", "Export Python");
  connect(bouton("AideBtn", "Aide", "Aide"), &QToolButton::clicked, this, [] { AfficheAide(47); });
  creeLoupe(2);
  ExiBtn = bouton("ExiBtn", "Quitter", "Quitter");
  CouleurAxeCB = boiteCouleur("CouleurAxeCB", "Couleur des axes : ", "Couleur des axes");
  CouleurPointsCB = boiteCouleur("CouleurPointsCB", "Couleur de tracé : ", "Couleur de la courbe courante");
  static_cast<QBoxLayout*>(panneauCouleurs_->layout())->addStretch(1);

  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  coeur_.LitReglages(ini);
  choisitCouleur(CouleurAxeCB, coeur_.Couleur[0]);
  choisitCouleur(CouleurPointsCB, coeur_.Couleur[1]);
  coeur_.tolerance = ToleranceClic > 0 ? ToleranceClic : 5;
  dialogue_ = new TEchelleMecaBmpDlg(this);
  dialogue_->FixeNoms(coeur_.noms);
  dialogue_->signeYCB->setChecked(coeur_.signeY > 0);
  montreDialogue = [](TEchelleMecaBmpDlg& d) { return d.exec() == QDialog::Accepted; };
  for (QToolButton* b : {EchelleBtn, MesureBtn, UndoBtn, KorvanelBtn}) b->setEnabled(false);
  fixeStatut("Cliquer sur le bouton ouvrir pour charger un fichier");

  connect(FileBtn, &QToolButton::clicked, this, [this] {
    const QString nom = choixImage("Bitmap Png Jpeg Gif (*.bmp *.jpg *.jpeg *.gif *.png);;Toutes les images (*)",
                                   coeur_.Filtre);
    if (!nom.isEmpty()) Charge(nom);
  });
  connect(EchelleBtn, &QToolButton::clicked, this, [this] { EchelleBtnClick(); });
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
      coeur_.Couleur[b == CouleurAxeCB ? 0 : 1] = couleurDe(b);
      if (coeur_.ImageChargee()) vue_->update();
    });
  vue_->avantPeinture = [this] { prepare(); };
  vue_->dessin = [this](QPainter& p) { dessine(p); };
  vue_->appui = [this](QPointF pos, Qt::MouseButton, Qt::MouseButtons) { appui(pos); };
  vue_->deplacement = [this](QPointF pos, Qt::MouseButton, Qt::MouseButtons) { deplacement(pos); };
  vue_->relache = [this](QPointF pos, Qt::MouseButton b, Qt::MouseButtons) { relache(pos, b); };
  vue_->touche = [this](QKeyEvent* e) { return touche(e); };
  RemplitGrille();
}

TChronoForm::~TChronoForm() = default;

void TChronoForm::prendNoms() { coeur_.noms = dialogue_->Noms(); }

bool TChronoForm::Charge(const QString& nom) {
  TimageRGB image;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = litImage(nom, image);
  QApplication::restoreOverrideCursor();
  if (!ok) return false;
  coeur_.ChargeImage(std::move(image), QFileInfo(nom).absoluteFilePath().toStdString());
  vue_->image = VersQImage(coeur_.Image());
  const TCouleur c = couleurContraste(coeur_.Image());
  choisitCouleur(CouleurAxeCB, c);
  choisitCouleur(CouleurPointsCB, c);
  coeur_.Couleur = {c, c};
  fixeMesure(false);
  MesureBtn->setEnabled(false);
  EchelleBtn->setEnabled(true);
  UndoBtn->setEnabled(false);
  KorvanelBtn->setEnabled(false);
  prepare();
  RemplitGrille();
  vue_->update();
  setWindowTitle("Lecture de chronophotographie [" + QFileInfo(nom).fileName() + "]");
  fixeStatut("Cliquer sur les points à repérer");
  ChoixCurseur(0);
  EchelleBtnClick();
  fixeStatut("Cliquer sur le bouton Paramètres pour configurer");
  return true;
}

bool TChronoForm::EchelleBtnClick() {
  dialogue_->Montre(coeur_);
  const bool ok = montreDialogue(*dialogue_);
  prendNoms();
  coeur_.NbreSE = dialogue_->NbreSE->value();
  std::string erreur;
  if (ok && !coeur_.AppliqueSaisie(dialogue_->Saisie(), erreur)) AfficheErreur(erreur);
  coeur_.BorneSelect = TmodeChrono::bsNone;
  ChoixCurseur(0);
  fixeStatut(aideCliquer);
  MesureBtn->setEnabled(coeur_.ImageChargee());
  EchelleBtn->setEnabled(true);
  coeur_.pointCourant = -1;
  if (coeur_.ImageChargee() && !coeur_.CalculeEchelle(erreur)) AfficheErreur(erreur);
  RemplitGrille();
  vue_->update();
  return ok;
}

void TChronoForm::fixeMesure(bool enfonce) {
  const QSignalBlocker garde(MesureBtn);
  MesureBtn->setChecked(enfonce);
  MesureBtn->setText(enfonce ? "Stop" : "Mesurer");
  MesureBtn->setStatusTip(enfonce ? "Arrêt des mesures" : "Commencer les mesures");
}

void TChronoForm::MesureBtnClick(bool enfonce) {
  fixeMesure(enfonce);
  if (enfonce) {
    coeur_.BorneSelect = TmodeChrono::bsMesure;
    ChoixCurseur(facteurLoupe() > 1 ? -1 : 5);
    fixeStatut(aideCliquer);
    EchelleBtn->setEnabled(false);
    coeur_.pointCourant = -1;
    RemplitGrille();
    if (grille_->rowCount() > 0) grille_->setCurrentCell(0, 0);
  } else {
    coeur_.BorneSelect = TmodeChrono::bsNone;
    UndoBtn->setEnabled(false);
    EchelleBtn->setEnabled(true);
    ChoixCurseur(0);
    fixeStatut("Transférer vers Korvanel");
  }
  vue_->update();
}

void TChronoForm::RazBtnClick() {
  coeur_.Raz();
  for (QToolButton* b : {RazBtn, UndoBtn, SupprBtn, KorvanelBtn}) b->setEnabled(false);
  MesureBtn->setEnabled(coeur_.ImageChargee());
  EchelleBtn->setEnabled(true);
  RemplitGrille();
  vue_->update();
}

void TChronoForm::UndoBtnClick() {
  coeur_.Defaire();
  UndoBtn->setEnabled(coeur_.NbrePoints() > 0);
  RemplitGrille();
  vue_->update();
}

void TChronoForm::SupprBtnClick() {
  coeur_.oldBorne = coeur_.BorneSelect;
  coeur_.BorneSelect = TmodeChrono::bsSuppr;
  ChoixCurseur(0);
  oldStatus_ = statut();
  fixeStatut("|Suppression du point");
}

void TChronoForm::majBoutonsPoints() {
  const int n = coeur_.NbrePoints();
  for (QToolButton* b : {UndoBtn, SupprBtn, RazBtn}) b->setEnabled(n > 0);
  KorvanelBtn->setEnabled(n > 2);
}

void TChronoForm::RemplitGrille() {
  const int colonnes = std::max(3, 2 * coeur_.NbreSE + 1);
  grille_->setColumnCount(colonnes);
  const std::array<std::string, 3> e = coeur_.EnteteGrille();
  QStringList entetes = {enQt(e[0]), enQt(e[1]), enQt(e[2])};
  while (entetes.size() < colonnes) entetes << QString();
  grille_->setHorizontalHeaderLabels(entetes);
  const int N = coeur_.NbrePoints();
  grille_->setRowCount(N);
  for (int i = 0; i < N; ++i) {
    const std::array<std::string, 3> l = coeur_.LigneGrille(i);
    for (int c = 0; c < 3; ++c) grille_->setItem(i, c, new QTableWidgetItem(enQt(l[static_cast<std::size_t>(c)])));
  }
}

void TChronoForm::prepare() {
  if (!coeur_.ImageChargee()) return;
  coeur_.PrepareAffichage(vue_->width(), vue_->height());
  vue_->largeurAff = coeur_.Affichage().LargeurAff;
  vue_->hauteurAff = coeur_.Affichage().HauteurAff;
}

void TChronoForm::dessine(QPainter& p) {
  if (!coeur_.ImageChargee()) return;
  const double z = coeur_.Affichage().pasZoom;
  const int d = 3 * echelleEcran;
  const int LA = coeur_.Affichage().LargeurAff, HA = coeur_.Affichage().HauteurAff;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(EnQColor(coeur_.Couleur[1]), 1));
  for (int i = 0; i < coeur_.NbrePoints(); ++i) {
    const TpixelImage pt = coeur_.Points().Point(i);
    const QPoint c(ArrondiPixel(pt.x * z), ArrondiPixel(pt.y * z));
    p.drawLine(c.x() - d, c.y(), c.x() + d, c.y());
    p.drawLine(c.x(), c.y() - d, c.x(), c.y() + d);
    p.drawText(QPoint(c.x() + d, c.y() + d + p.fontMetrics().ascent()), QString::number(i));
  }
  const QColor axes = EnQColor(coeur_.Couleur[0]);
  p.setPen(QPen(axes, echelleEcran));
  const TpointReel e1 = coeur_.RepereEcran(TmodeChrono::bsEchelle1), e2 = coeur_.RepereEcran(TmodeChrono::bsEchelle2),
                   o = coeur_.RepereEcran(TmodeChrono::bsOrigine);
  const QPointF P3(e1.x, e1.y), P4(e2.x, e2.y), O(o.x, o.y);
  p.drawLine(P3, P4);
  for (QPointF c : {P3, P4}) {
    p.drawLine(c - QPointF(d, 0), c + QPointF(d, 0));
    p.drawLine(c - QPointF(0, d), c + QPointF(0, d));
  }
  int a = ArrondiPixel(std::atan2(P4.y() - P3.y(), P3.x() - P4.x()) * 180 / 3.141592653589793);
  if (a > 90) a -= 180;
  if (a < -90) a += 180;
  QFont police = p.font();
  police.setPointSize(12);
  p.setFont(police);
  dessineTexteIncline(p, (P3 + P4) / 2, a, dialogue_->EchelleEdit->text() + dialogue_->UniteEdit->text());
  police.setPointSize(8);
  p.setFont(police);
  p.drawEllipse(O, d, d);
  QPointF finY(O.x(), std::max(O.y() - 2.0 * HA / 3, 5.0));
  if (coeur_.signeY > 0) finY = QPointF(O.x(), std::min(O.y() + 2.0 * HA / 3, HA - 5.0));
  fleche(p, O, finY, ToleranceClic, false, 0);
  fleche(p, O, QPointF(std::min(O.x() + 2.0 * LA / 3, LA - 5.0), O.y()), ToleranceClic, false, 0);
}

void TChronoForm::appui(QPointF pos) {
  if (!coeur_.ImageChargee()) return;
  prepare();
  coeur_.Appui(pos.x(), pos.y());
  switch (coeur_.BorneSelect) {
    case TmodeChrono::bsMesure:
      ChoixCurseur(coeur_.pointCourant >= 0 ? 6 : 5);
      fixeStatut(coeur_.pointCourant >= 0 ? "|Déplacer le point" : aideCliquer);
      break;
    case TmodeChrono::bsOrigine: ChoixCurseur(7); break;
    case TmodeChrono::bsEchelle1:
    case TmodeChrono::bsEchelle2: ChoixCurseur(6); break;
    case TmodeChrono::bsNone: ChoixCurseur(0); break;
    default: break;
  }
}

void TChronoForm::deplacement(QPointF pos) {
  if (!coeur_.ImageChargee()) return;
  prepare();
  const TaffichageImage& a = coeur_.Affichage();
  if (!a.DansImage(pos.x(), pos.y())) {
    cacheLoupe();
    return;
  }
  switch (coeur_.BorneSelect) {
    case TmodeChrono::bsNone: {
      const TmodeChrono h = coeur_.RepereProche(pos.x(), pos.y());
      ChoixCurseur(h == TmodeChrono::bsNone ? 0 : h == TmodeChrono::bsOrigine ? 7 : 6);
      QString t = "|Utiliser le clic droit pour ouvrir le menu local";
      if (h == TmodeChrono::bsOrigine) t = "Déplacer l'origine";
      if (h == TmodeChrono::bsEchelle1) t = "Déplacer le début de l'échelle";
      if (h == TmodeChrono::bsEchelle2) t = "Déplacer la fin de l'échelle";
      vue_->setToolTip(t.section('|', 0, 0));
      fixeStatut(t);
      break;
    }
    case TmodeChrono::bsMesure: {
      const bool pres = coeur_.PointVoisin(pos.x(), pos.y()) >= 0;
      // The magnifier's crosshair stands for the pointer.
      ChoixCurseur(facteurLoupe() > 1 ? -1 : pres ? 6 : 5);
      fixeStatut(pres ? "|Déplacer le point" : aideCliquer);
      break;
    }
    case TmodeChrono::bsOrigine:
    case TmodeChrono::bsEchelle1:
    case TmodeChrono::bsEchelle2:
      coeur_.DeplaceRepere(pos.x(), pos.y());
      vue_->update();
      break;
    default: break;
  }
  if (coeur_.BorneSelect != TmodeChrono::bsNone)
    afficheLoupe(pos, a.pasZoom, a.LargeurAff, a.HauteurAff, ((vue_->height() / 8) / facteurLoupe()) / 2);
  else
    cacheLoupe();
}

void TChronoForm::relache(QPointF pos, Qt::MouseButton b) {
  if (b != Qt::LeftButton || !coeur_.ImageChargee()) return;
  prepare();
  std::string erreur;
  switch (coeur_.Relache(pos.x(), pos.y(), erreur)) {
    case TmodeleChrono::Trelache::rien: ChoixCurseur(0); break;
    case TmodeleChrono::Trelache::point:
      ChoixCurseur(5);
      majBoutonsPoints();
      RemplitGrille();
      break;
    case TmodeleChrono::Trelache::suppression:
      majBoutonsPoints();
      RemplitGrille();
      fixeStatut(oldStatus_);
      break;
    case TmodeleChrono::Trelache::echelle:
      ChoixCurseur(0);
      RemplitGrille();
      break;
  }
  vue_->update();
  if (!erreur.empty()) AfficheErreur(erreur);
}

bool TChronoForm::touche(QKeyEvent* e) {
  if (const auto d = DeplacementPointeur(e)) {
    QCursor::setPos(QCursor::pos() + *d);
    return true;
  }
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (coeur_.BorneSelect == TmodeChrono::bsMesure || coeur_.BorneSelect == TmodeChrono::bsSuppr)
        relache(vue_->mapFromGlobal(QCursor::pos()), Qt::LeftButton);
      return true;
    default: return false;
  }
}

bool TChronoForm::KorvanelBtnClick() {
  coeur_.BorneSelect = TmodeChrono::bsNone;
  ChoixCurseur(0);
  fixeMesure(false);
  MesureBtn->setEnabled(true);
  UndoBtn->setEnabled(false);
  EchelleBtn->setEnabled(true);
  RazBtn->setEnabled(coeur_.NbrePoints() > 0);
  fixeStatut("Transférer vers Korvanel");
  prendNoms();
  std::string erreur;
  if (!coeur_.CalculeEchelle(erreur)) AfficheErreur(erreur);
  bool sx = false, sy = false;
  if (!coeur_.EtendueSuffisante(sx, sy, erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool nouveau = false;
  const bool ok = TransfereTableauImage(coeur_.LignesTransfert(pageCourante == 0, sx, sy), nouveau);
  QApplication::restoreOverrideCursor();
  FixeModeAcquisition(acqChronophoto);
  // Hidden, the window is not closed at quit: its settings are written now.
  SauveReglages();
  hide();
  if (ok && apresTransfert) apresTransfert(nouveau);
  return ok;
}

bool TChronoForm::ExportePython(const QString& nom) {
  prendNoms();
  std::string erreur;
  if (EcritModulePythonImage(nom.toStdString(), coeur_.LignesPython(), erreur)) return true;
  AfficheErreur(erreur);
  return false;
}

void TChronoForm::SauveReglages() {
  prendNoms();
  coeur_.signeY = dialogue_->signeYCB->isChecked() ? 1 : -1;
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  coeur_.EcritReglages(ini);
  ini.Ecrit(FichierIniUtilisateur);  // a settings file that cannot be written is skipped
  if (!repertoireImages_.isEmpty()) RepertoireImages = repertoireImages_.toStdString();
}

void TChronoForm::closeEvent(QCloseEvent* e) {
  SauveReglages();
  e->accept();
}
