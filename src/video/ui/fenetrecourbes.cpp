#include "video/ui/fenetrecourbes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "numeric/etatdocument.h"
#include "numeric/ui/touchespointeur.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "video/ui/dialogueechellecourbe.h"
#include "video/ui/imageqt.h"

namespace {
QString enQt(const std::string& s) { return QString::fromStdString(s); }
constexpr const char* aideCliquer = "|Cliquer pour enregistrer le point";
}  // namespace

TCourbesForm::TCourbesForm(QWidget* parent) : TImageForm(parent, "CourbesForm") {
  setWindowTitle("Lecture de courbes");
  FileBtn = bouton("FileBtn", "Ouvrir", "Ouvrir|Charger une image");
  EchelleBtn = bouton("EchelleBtn", "Echelle", "Echelle/options|Définition de l'échelle, options");
  MesureBtn = bouton("MesureBtn", "Mesurer", "|RàZ et début des mesures", true);
  AutoBtn = bouton("AutoBtn", "Mesures Auto.", "|Suivi automatique de la courbe par sa couleur");
  RazBtn = bouton("RazBtn", "RàZ", "RàZ|Remise à zéro");
  UndoBtn = bouton("UndoBtn", "Défaire", "|Annuler dernier point");
  SupprBtn = bouton("SupprBtn", "Effacer", "|Supprimer un point en cliquant dessus");
  KorvanelBtn = bouton("KorvanelBtn", "Traiter", "Korvanel|Envoi de données vers Korvanel");
  PythonBtn = bouton("PythonBtn", "Export Python", "Export Python");
  connect(bouton("AideBtn", "Aide", "Aide"), &QToolButton::clicked, this, [] { AfficheAide(47); });
  creeLoupe(1);
  ExiBtn = bouton("ExiBtn", "Quitter", "Quitter");
  CouleurAxeCB = boiteCouleur("CouleurAxeCB", "Couleur des axes : ", "Couleur des axes");
  CouleurPointsCB = boiteCouleur("CouleurPointsCB", "Couleur de tracé : ", "Couleur de la courbe courante");
  CouleurCibleP = new QLabel(panneauCouleurs_);
  CouleurCibleP->setObjectName("CouleurCibleP");
  CouleurCibleP->setFixedSize(40, 40);
  CouleurCibleP->setAutoFillBackground(true);
  // Its room is kept while hidden, so the picture stays put when it shows.
  QSizePolicy garde = CouleurCibleP->sizePolicy();
  garde.setRetainSizeWhenHidden(true);
  CouleurCibleP->setSizePolicy(garde);
  CouleurCibleP->hide();
  panneauCouleurs_->layout()->addWidget(CouleurCibleP);
  static_cast<QBoxLayout*>(panneauCouleurs_->layout())->addStretch(1);

  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  coeur_.LitReglages(ini);
  choisitCouleur(CouleurAxeCB, coeur_.Couleur[1]);
  choisitCouleur(CouleurPointsCB, coeur_.Couleur[1]);
  dialogue_ = new TEchelleBmpDlg(this);
  dialogue_->FixeNoms(coeur_.noms);
  montreDialogue = [](TEchelleBmpDlg& d) { return d.exec() == QDialog::Accepted; };
  const QScreen* ecran = QGuiApplication::primaryScreen();
  const int largeurEcran = ecran ? ecran->geometry().width() : 1920;
  coeur_.magnet = std::max(largeurEcran / 256, 5);
  penWidth_ = largeurEcran / 1920;
  for (QToolButton* b : {EchelleBtn, MesureBtn, UndoBtn, KorvanelBtn}) b->setEnabled(false);
  fixeStatut("Cliquer sur le bouton ouvrir pour charger un fichier");
  timerMove_.setSingleShot(true);
  timerMove_.setInterval(165);

  connect(FileBtn, &QToolButton::clicked, this, [this] {
    int filtre = 0;
    const QString nom =
        choixImage("Bitmap Jpeg Png Gif (*.bmp *.jpg *.jpeg *.gif *.png);;Toutes les images (*)", filtre);
    if (!nom.isEmpty()) Charge(nom);
  });
  connect(EchelleBtn, &QToolButton::clicked, this, [this] { EchelleBtnClick(); });
  connect(MesureBtn, &QToolButton::toggled, this, [this](bool b) { MesureBtnClick(b); });
  connect(AutoBtn, &QToolButton::clicked, this, [this] { AutoBtnClick(); });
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
      if (!coeur_.ImageChargee()) return;
      coeur_.Couleur[b == CouleurAxeCB ? 0 : 1] = couleurDe(b);
      vue_->update();
    });
  vue_->avantPeinture = [this] { prepare(); };
  vue_->dessin = [this](QPainter& p) { dessine(p); };
  vue_->appui = [this](QPointF pos, Qt::MouseButton b, Qt::MouseButtons) { appui(pos, b); };
  vue_->deplacement = [this](QPointF pos, Qt::MouseButton, Qt::MouseButtons bs) { deplacement(pos, bs); };
  vue_->relache = [this](QPointF pos, Qt::MouseButton b, Qt::MouseButtons) { relache(pos, b); };
  vue_->touche = [this](QKeyEvent* e) { return touche(e); };
  grille_->setColumnCount(2);
  RemplitGrille();
}

TCourbesForm::~TCourbesForm() = default;

void TCourbesForm::prendNoms() { coeur_.noms = dialogue_->Noms(); }

bool TCourbesForm::Charge(const QString& nom) {
  TimageRGB image;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = litImage(nom, image);
  QApplication::restoreOverrideCursor();
  if (!ok) return false;
  coeur_.ChargeImage(std::move(image), QFileInfo(nom).absoluteFilePath().toStdString());
  vue_->image = VersQImage(coeur_.Image());
  const TCouleur c = couleurContraste(coeur_.Image());
  coeur_.Couleur = {c, c};
  choisitCouleur(CouleurAxeCB, c);
  choisitCouleur(CouleurPointsCB, c);
  for (QToolButton* b : {EchelleBtn, MesureBtn}) b->setEnabled(true);
  for (QToolButton* b : {UndoBtn, SupprBtn, KorvanelBtn}) b->setEnabled(false);
  fixeMesure(false);
  prepare();
  std::string erreur;
  coeur_.CalculeEchelle(erreur);
  RemplitGrille();
  vue_->update();
  setWindowTitle("Lecture de courbes [" + QFileInfo(nom).fileName() + "]");
  fixeStatut("Cliquer sur les points à repérer");
  ChoixCurseur(0);
  EchelleBtnClick();
  fixeStatut("Cliquer sur le bouton Paramètres pour configurer");
  return true;
}

bool TCourbesForm::EchelleBtnClick() {
  dialogue_->Montre(coeur_.echelle);
  const bool ok = montreDialogue(*dialogue_);
  prendNoms();
  if (!ok) {
    RemplitGrille();
    return false;
  }
  std::string erreur;
  if (!dialogue_->Echelle(coeur_.echelle, erreur)) {
    // The previous scale stays.
    AfficheErreur(erreur);
    RemplitGrille();
    return false;
  }
  if (!coeur_.CalculeEchelle(erreur)) AfficheErreur(erreur);
  coeur_.CalculeRectangle();
  coeur_.BorneSelect = TmodeCourbe::bsNone;
  ChoixCurseur(5);
  fixeStatut(aideCliquer);
  EchelleBtn->setEnabled(true);
  coeur_.pointCourant = -1;
  RemplitGrille();
  vue_->update();
  return true;
}

void TCourbesForm::fixeMesure(bool enfonce) {
  const QSignalBlocker garde(MesureBtn);
  MesureBtn->setChecked(enfonce);
  MesureBtn->setText(enfonce ? "Stop" : "Mesurer");
  MesureBtn->setStatusTip(enfonce ? "Arrêt des mesures" : "Commencer les mesures");
}

void TCourbesForm::MesureBtnClick(bool enfonce) {
  fixeMesure(enfonce);
  if (enfonce) {
    coeur_.BorneSelect = TmodeCourbe::bsMesure;
    ChoixCurseur(5);
    fixeStatut(aideCliquer);
    EchelleBtn->setEnabled(false);
    coeur_.pointCourant = -1;
    if (grille_->rowCount() > 0) grille_->setCurrentCell(0, 0);
  } else {
    coeur_.BorneSelect = TmodeCourbe::bsNone;
    UndoBtn->setEnabled(false);
    EchelleBtn->setEnabled(true);
    ChoixCurseur(0);
    fixeStatut("Transférer vers Korvanel");
  }
  vue_->update();
}

void TCourbesForm::AutoBtnClick() {
  ChoixCurseur(5);
  coeur_.DebutSuivi();
  fixeMesure(true);
  RemplitGrille();
  fixeStatut("Sélectionnez la couleur de la courbe");
  auto* m = new QMessageBox(QMessageBox::NoIcon, "Mesures Auto.", "Sélectionnez la couleur de la courbe",
                            QMessageBox::Ok, this);
  m->setObjectName("MessageCible");
  m->setAttribute(Qt::WA_DeleteOnClose);
  m->setModal(false);
  const QPoint coin = AutoBtn->mapToGlobal(QPoint(-AutoBtn->width(), AutoBtn->height()));
  m->move(coin);
  m->show();
  CouleurCibleP->show();
  vue_->update();
}

void TCourbesForm::finSuivi() {
  RemplitGrille();
  coeur_.BorneSelect = TmodeCourbe::bsNone;
  ChoixCurseur(0);
  EchelleBtn->setEnabled(true);
  fixeMesure(false);
  MesureBtn->setText("Mesures");
  RazBtn->setEnabled(true);
  KorvanelBtn->setEnabled(true);
  CouleurCibleP->hide();
  if (QWidget* m = findChild<QWidget*>("MessageCible")) m->close();
  fixeStatut("Transférer vers Korvanel");
}

void TCourbesForm::RazBtnClick() {
  coeur_.Raz();
  for (QToolButton* b : {RazBtn, UndoBtn, SupprBtn, KorvanelBtn}) b->setEnabled(false);
  MesureBtn->setEnabled(coeur_.ImageChargee());
  EchelleBtn->setEnabled(coeur_.ImageChargee());
  RemplitGrille();
  vue_->update();
}

void TCourbesForm::UndoBtnClick() {
  coeur_.Defaire();
  UndoBtn->setEnabled(coeur_.NbrePoints() > 0);
  SupprBtn->setEnabled(coeur_.NbrePoints() > 0);
  vue_->update();
  RemplitGrille();
}

void TCourbesForm::SupprBtnClick() {
  coeur_.oldBorne = coeur_.BorneSelect;
  coeur_.BorneSelect = TmodeCourbe::bsSuppr;
  ChoixCurseur(0);
  oldStatus_ = statut();
  fixeStatut("|Suppression du point");
}

void TCourbesForm::majBoutonsPoints() {
  const int n = coeur_.NbrePoints();
  KorvanelBtn->setEnabled(n > 3);
  UndoBtn->setEnabled(n > 0);
  SupprBtn->setEnabled(n > 0);
  RazBtn->setEnabled(n > 1);
}

void TCourbesForm::RemplitGrille() {
  const TnomsCourbe& n = coeur_.noms;
  grille_->setColumnCount(2);
  grille_->setHorizontalHeaderLabels({enQt(n.NomX + "(" + n.UniteX + ")"), enQt(n.NomY + "(" + n.UniteY + ")")});
  const int N = coeur_.NbrePoints();
  grille_->setRowCount(N);
  for (int i = 0; i < N; ++i) {
    grille_->setItem(i, 0, new QTableWidgetItem(enQt(coeur_.TexteValeur(i, 0))));
    grille_->setItem(i, 1, new QTableWidgetItem(enQt(coeur_.TexteValeur(i, 1))));
  }
}

void TCourbesForm::prepare() {
  if (!coeur_.ImageChargee()) return;
  coeur_.PrepareAffichage(vue_->width(), vue_->height());
  vue_->largeurAff = coeur_.Affichage().LargeurAff;
  vue_->hauteurAff = coeur_.Affichage().HauteurAff;
}

void TCourbesForm::dessine(QPainter& p) {
  if (!coeur_.ImageChargee()) return;
  const double z = coeur_.Affichage().pasZoom;
  const int d = 4 * echelleEcran;
  p.setBrush(Qt::NoBrush);
  QPen crayon(EnQColor(coeur_.Couleur[1]), penWidth_);
  p.setPen(crayon);
  for (int i = 0; i < coeur_.NbrePoints(); ++i) {
    const TpixelImage pt = coeur_.Points().Point(i);
    const QPoint c(ArrondiPixel(pt.x * z), ArrondiPixel(pt.y * z));
    p.drawLine(c.x() - d, c.y(), c.x() + d, c.y());
    p.drawLine(c.x(), c.y() - d, c.x(), c.y() + d);
    p.drawText(QPoint(c.x() + d, c.y() + d + p.fontMetrics().ascent()), QString::number(i));
  }
  crayon.setColor(EnQColor(coeur_.Couleur[0]));
  p.setPen(crayon);
  const TpointReel o = coeur_.RepereEcran(TmodeCourbe::bsOrigine), ex = coeur_.RepereEcran(TmodeCourbe::bsEchelleX),
                   ey = coeur_.RepereEcran(TmodeCourbe::bsEchelleY);
  const QPointF O(o.x, o.y), EX(ex.x, ex.y), EY(ey.x, ey.y);
  const int m = coeur_.magnet;
  fleche(p, O, EY, m, true, d);
  fleche(p, O, EX, m, true, d);
  p.drawLine(O - QPointF(m, 0), O + QPointF(m, 0));
  p.drawLine(O - QPointF(0, m), O + QPointF(0, m));
}

void TCourbesForm::appui(QPointF pos, Qt::MouseButton) {
  if (!coeur_.ImageChargee()) return;
  prepare();
  coeur_.Appui(pos.x(), pos.y());
  switch (coeur_.BorneSelect) {
    case TmodeCourbe::bsMesure:
      ChoixCurseur(coeur_.pointCourant >= 0 ? 6 : 5);
      fixeStatut(coeur_.pointCourant >= 0 ? "|Déplacer le point" : aideCliquer);
      break;
    case TmodeCourbe::bsOrigine: ChoixCurseur(7); break;
    case TmodeCourbe::bsEchelleX:
    case TmodeCourbe::bsEchelleY: ChoixCurseur(6); break;
    case TmodeCourbe::bsNone: ChoixCurseur(5); break;
    default: break;
  }
}

void TCourbesForm::deplacement(QPointF pos, Qt::MouseButtons boutons) {
  if (!coeur_.ImageChargee()) return;
  prepare();
  if (!coeur_.Affichage().DansImage(pos.x(), pos.y())) {
    cacheLoupe();
    return;
  }
  const TaffichageImage& a = coeur_.Affichage();
  switch (coeur_.BorneSelect) {
    case TmodeCourbe::bsNone: {
      const TmodeCourbe h = coeur_.RepereProche(pos.x(), pos.y());
      ChoixCurseur(h == TmodeCourbe::bsNone ? 0 : h == TmodeCourbe::bsOrigine ? 7 : 6);
      QString bulle = "|Utiliser le clic droit pour ouvrir le menu local";
      if (h == TmodeCourbe::bsOrigine) bulle = "Déplacer l'origine";
      if (h == TmodeCourbe::bsEchelleX)
        bulle = "Fin X|Cliquer sur la fin de l'échelle horizontale de " + enQt(coeur_.noms.NomX);
      if (h == TmodeCourbe::bsEchelleY)
        bulle = "Fin Y|Cliquer sur la fin de l'échelle verticale de " + enQt(coeur_.noms.NomY);
      vue_->setToolTip(bulle.section('|', 0, 0));
      panneau1_->setText(aideLongue(bulle));
      break;
    }
    case TmodeCourbe::bsMesure:
      if (!(boutons & Qt::LeftButton)) {
        const bool pres = coeur_.PointVoisin(pos.x(), pos.y()) >= 0;
        ChoixCurseur(pres ? 6 : 5);
        fixeStatut(pres ? "|Déplacer le point" : aideCliquer);
      }
      break;
    case TmodeCourbe::bsChronoInit: {
      const TpixelImage t = a.VersImage(pos.x(), pos.y());
      if (t.x >= coeur_.Xmin && t.x <= coeur_.Xmax && t.y >= coeur_.Ymin && t.y <= coeur_.Ymax &&
          coeur_.Image().dedans(t.x, t.y)) {
        const std::uint8_t* px = coeur_.Image().pixel(t.x, t.y);
        QPalette pal = CouleurCibleP->palette();
        pal.setColor(QPalette::Window, QColor(px[0], px[1], px[2]));
        CouleurCibleP->setPalette(pal);
      }
      break;
    }
    case TmodeCourbe::bsOrigine:
    case TmodeCourbe::bsEchelleX:
    case TmodeCourbe::bsEchelleY:
      if (!timerMove_.isActive()) {
        coeur_.DeplaceRepere(pos.x(), pos.y());
        vue_->update();
        timerMove_.start();
      }
      break;
    default: break;
  }
  if (coeur_.BorneSelect != TmodeCourbe::bsNone) {
    const QScreen* ecran = screen();
    afficheLoupe(pos, a.pasZoom, a.LargeurAff, a.HauteurAff, (ecran ? ecran->geometry().height() : 1080) / 20);
  } else {
    cacheLoupe();
  }
}

void TCourbesForm::relache(QPointF pos, Qt::MouseButton b) {
  if (b != Qt::LeftButton || !coeur_.ImageChargee()) return;
  prepare();
  std::string erreur;
  const TmodeCourbe avant = coeur_.BorneSelect;
  switch (coeur_.Relache(pos.x(), pos.y(), erreur)) {
    case TlectureCourbe::Trelache::rien:
      if (avant == TmodeCourbe::bsNone) ChoixCurseur(0);
      break;
    case TlectureCourbe::Trelache::point:
      majBoutonsPoints();
      ChoixCurseur(5);
      RemplitGrille();
      break;
    case TlectureCourbe::Trelache::suppression:
      majBoutonsPoints();
      RemplitGrille();
      fixeStatut(oldStatus_);
      break;
    case TlectureCourbe::Trelache::echelle:
      ChoixCurseur(0);
      RemplitGrille();
      break;
    case TlectureCourbe::Trelache::suivi: finSuivi(); break;
    case TlectureCourbe::Trelache::attenteCible: break;
  }
  vue_->update();
  if (!erreur.empty()) AfficheErreur(erreur);
}

bool TCourbesForm::touche(QKeyEvent* e) {
  if (const auto d = DeplacementPointeur(e)) {
    QCursor::setPos(QCursor::pos() + *d);
    return true;
  }
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
      if (!coeur_.ImageChargee()) return true;
      const QPointF pos = vue_->mapFromGlobal(QCursor::pos());
      if (coeur_.BorneSelect == TmodeCourbe::bsMesure || coeur_.BorneSelect == TmodeCourbe::bsSuppr)
        relache(pos, Qt::LeftButton);
      return true;
    }
    default: return false;
  }
}

bool TCourbesForm::KorvanelBtnClick() {
  coeur_.BorneSelect = TmodeCourbe::bsNone;
  UndoBtn->setEnabled(false);
  EchelleBtn->setEnabled(true);
  fixeStatut("Transférer vers Korvanel");
  fixeMesure(false);
  MesureBtn->setText("Mesures");
  prendNoms();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<std::string> lignes =
      coeur_.LignesTransfert("Courbes", pageCourante == 0);
  bool nouveau = false;
  const bool ok = TransfereTableauImage(lignes, nouveau);
  QApplication::restoreOverrideCursor();
  FixeModeAcquisition(acqCourbes);
  ChoixCurseur(0);
  // Hidden, the window is not closed at quit: its settings are written now.
  SauveReglages();
  hide();
  if (ok && apresTransfert) apresTransfert(nouveau);
  return ok;
}

bool TCourbesForm::ExportePython(const QString& nom) {
  prendNoms();
  std::string erreur;
  if (EcritModulePythonImage(nom.toStdString(), coeur_.LignesPython(), erreur)) return true;
  AfficheErreur(erreur);
  return false;
}

void TCourbesForm::SauveReglages() {
  prendNoms();
  coeur_.echelle.modifierPointCourant = dialogue_->modifPointCB->isChecked();
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  coeur_.EcritReglages(ini);
  ini.Ecrit(FichierIniUtilisateur);  // a settings file that cannot be written is skipped
  if (!repertoireImages_.isEmpty()) RepertoireImages = repertoireImages_.toStdString();
}

void TCourbesForm::closeEvent(QCloseEvent* e) {
  SauveReglages();
  ChoixCurseur(0);
  e->accept();
}
