/*
 * Runs the curve-reading window on top of the shared picture-reading base. The base turns mouse,
 * key and button events into calls on coeur_, which holds the marks, points and scale; this code
 * supplies the parts that belong to curves, namely the scale dialog, the colour-tracking session,
 * the grid and the drawing. Names typed in the dialog must be copied into coeur_ before the grid,
 * a transfer or an export uses them. Tracking starts in AutoBtnClick, shows the colour under the
 * pointer in a swatch, and ends in finSuivi once the base reports it done.
 */
#include "video/ui/fenetrecourbes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "video/ui/dialogueechellecourbe.h"
#include "numeric/ui/chaineqt.h"

// The base receives a reference to coeur_ before that member is constructed. This works because
// the base constructor just stores it; the first reading of it is in creeOutils, called from this
// body, when coeur_ exists.
TCourbesForm::TCourbesForm(QWidget* parent) : TLectureImageForm(parent, "CourbesForm", coeur_) {
  const TtextesLecture textes{.titre = "Lecture de courbes", .titreFichier = "Lecture de courbes",
                               .bulleEchelle = "Echelle/options|Définition de l'échelle, options",
                               .bulleTraiter = "Korvanel|Envoi de données vers Korvanel",
                               .filtres = "Bitmap Jpeg Png Gif (*.bmp *.jpg *.jpeg *.gif *.png);;Toutes les images (*)",
                               .couleurAxesLue = 1, .supprSuitDefaire = true, .minRaz = 1, .minTraiter = 3,
                               .curseurLibre = 5, .intervalleDeplacement = 165};
  // The callback runs between the making of the measure button and of the reset button, which
  // fixes the place of AutoBtn in the tool bar.
  creeOutils(textes, [this] {
    AutoBtn = bouton("AutoBtn", "Mesures Auto.", "|Suivi automatique de la courbe par sa couleur");
  });
  CouleurCibleP = new QLabel(panneauCouleurs_);
  CouleurCibleP->setObjectName("CouleurCibleP");
  CouleurCibleP->setFixedSize(40, 40);
  CouleurCibleP->setAutoFillBackground(true);
  // Its room is kept while hidden, so the picture stays put when it shows.
  QSizePolicy garde = CouleurCibleP->sizePolicy();
  garde.setRetainSizeWhenHidden(true);
  CouleurCibleP->setSizePolicy(garde);
  CouleurCibleP->hide();
  // Before the stretch that closes the colour panel.
  auto* panneau = static_cast<QBoxLayout*>(panneauCouleurs_->layout());
  // Two label and box pairs plus the stretch make 5 items, so the swatch goes in at index 4 and
  // the stretch stays last.
  panneau->insertWidget(panneau->count() - 1, CouleurCibleP);

  dialogue_ = new TEchelleBmpDlg(this);
  dialogue_->FixeNoms(coeur_.noms);
  montreDialogue = [](TEchelleBmpDlg& d) { return d.exec() == QDialog::Accepted; };
  const QScreen* ecran = QGuiApplication::primaryScreen();
  const int largeurEcran = ecran ? ecran->geometry().width() : 1920;
  // Integer division: a 1920-pixel screen gives 7, a 1024-pixel one gives 4, raised to 5.
  coeur_.magnet = std::max(largeurEcran / 256, 5);
  // Gives 1 at 1920 pixels and 2 at 3840. A narrower screen gives 0, which Qt draws as a one-pixel
  // line.
  penWidth_ = largeurEcran / 1920;
  connect(AutoBtn, &QToolButton::clicked, this, [this] { AutoBtnClick(); });
  // No colour to follow before a picture is loaded.
  AutoBtn->setEnabled(false);
  grille_->setColumnCount(2);
  RemplitGrille();
}

TCourbesForm::~TCourbesForm() = default;

void TCourbesForm::prendNoms() { coeur_.noms = dialogue_->Noms(); }

void TCourbesForm::reglagesDuDialogue() { coeur_.echelle.modifierPointCourant = dialogue_->modifPointCB->isChecked(); }

// The message is not shown here: Charge goes on to open the scale dialog, and accepting it
// computes the scale again and reports a failure.
void TCourbesForm::imageChargee() {
  for (QToolButton* b : {EchelleBtn, MesureBtn, AutoBtn}) b->setEnabled(true);
  for (QToolButton* b : {UndoBtn, SupprBtn, KorvanelBtn}) b->setEnabled(false);
  std::string erreur;
  coeur_.CalculeEchelle(erreur);
}

bool TCourbesForm::EchelleBtnClick() {
  dialogue_->Montre(coeur_.echelle);
  const bool ok = montreDialogue(*dialogue_);
  // Names are taken even when the dialog is cancelled, so both early returns refill the grid to
  // keep its headings in step.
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
  echelleAppliquee(5);
  return true;
}

void TCourbesForm::AutoBtnClick() {
  ChoixCurseur(5);
  coeur_.DebutSuivi();
  // Presses the measure button without its toggled signal, so MesureBtnClick does not run and
  // change the mode DebutSuivi has just set.
  fixeMesure(true);
  RemplitGrille();
  fixeStatut("Sélectionnez la couleur de la courbe");
  if (messageCible_) messageCible_->close();
  auto* m = new QMessageBox(QMessageBox::NoIcon, "Mesures Auto.", "Sélectionnez la couleur de la courbe",
                            QMessageBox::Ok, this);
  messageCible_ = m;
  m->setObjectName("MessageCible");
  m->setAttribute(Qt::WA_DeleteOnClose);
  // Modeless, so the picture still receives the click that picks the colour while the message is
  // up.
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
  // Must follow fixeMesure(false), which writes "Mesurer" on the button.
  MesureBtn->setText("Mesures");
  RazBtn->setEnabled(true);
  KorvanelBtn->setEnabled(true);
  CouleurCibleP->hide();
  if (messageCible_) messageCible_->close();
  fixeStatut("Transférer vers Korvanel");
}

void TCourbesForm::RemplitGrille() {
  const TnomsCourbe& n = coeur_.noms;
  grille_->setColumnCount(2);
  // A name "t" with unit "s" is headed "t(s)".
  grille_->setHorizontalHeaderLabels({enQt(n.NomX + "(" + n.UniteX + ")"), enQt(n.NomY + "(" + n.UniteY + ")")});
  const int N = coeur_.NbrePoints();
  grille_->setRowCount(N);
  for (int i = 0; i < N; ++i) {
    // The table owns its items and deletes the one it replaces, so refilling does not leak.
    grille_->setItem(i, 0, new QTableWidgetItem(enQt(coeur_.TexteValeur(i, 0))));
    grille_->setItem(i, 1, new QTableWidgetItem(enQt(coeur_.TexteValeur(i, 1))));
  }
}

void TCourbesForm::dessine(QPainter& p) {
  const int d = 4 * echelleEcran;
  dessinePoints(p, d, penWidth_);
  // dessinePoints leaves the pen in the point colour; the axes need colour 0 again.
  p.setPen(QPen(EnQColor(coeur_.Couleur[0]), penWidth_));
  const TpointReel o = coeur_.RepereEcran(TmodeCourbe::bsOrigine), ex = coeur_.RepereEcran(TmodeCourbe::bsEchelleX),
                   ey = coeur_.RepereEcran(TmodeCourbe::bsEchelleY);
  const QPointF O(o.x, o.y), EX(ex.x, ex.y), EY(ey.x, ey.y);
  const int m = coeur_.magnet;
  fleche(p, O, EY, m, true, d);
  fleche(p, O, EX, m, true, d);
  p.drawLine(O - QPointF(m, 0), O + QPointF(m, 0));
  p.drawLine(O - QPointF(0, m), O + QPointF(0, m));
}

QString TCourbesForm::bulleRepere(int k) const {
  if (k == 0) return "Déplacer l'origine";
  if (k == 1) return "Fin X|Cliquer sur la fin de l'échelle horizontale de " + enQt(coeur_.noms.NomX);
  return "Fin Y|Cliquer sur la fin de l'échelle verticale de " + enQt(coeur_.noms.NomY);
}

void TCourbesForm::deplacementPropre(QPointF pos) {
  if (coeur_.BorneSelect != TmodeCourbe::bsChronoInit) return;
  const TpixelImage t = coeur_.Affichage().VersImage(pos.x(), pos.y());
  // Both tests are needed before pixel is read: the first limits the choice to the rectangle of
  // the core, the second to the picture. Elsewhere the swatch keeps its last colour.
  if (t.x >= coeur_.Xmin && t.x <= coeur_.Xmax && t.y >= coeur_.Ymin && t.y <= coeur_.Ymax &&
      coeur_.Image().dedans(t.x, t.y)) {
    const std::uint8_t* px = coeur_.Image().pixel(t.x, t.y);
    QPalette pal = CouleurCibleP->palette();
    pal.setColor(QPalette::Window, QColor(px[0], px[1], px[2]));
    CouleurCibleP->setPalette(pal);
  }
}

int TCourbesForm::rayonLoupe() const {
  const QScreen* ecran = screen();
  // A 1080-pixel-high screen gives a radius of 54.
  return (ecran ? ecran->geometry().height() : 1080) / 20;
}

bool TCourbesForm::KorvanelBtnClick() {
  // Comes first because it ends measuring and copies the dialog's names into coeur_, which
  // LignesTransfert then reads.
  debutTransfert();
  MesureBtn->setText("Mesures");
  return transfere(coeur_.LignesTransfert("Courbes", pageCourante == 0), acqCourbes);
}
