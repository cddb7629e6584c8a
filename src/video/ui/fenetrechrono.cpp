/*
 * Connects the chronophotograph model to the common reading window. The scale dialog feeds names,
 * number of series and typed values into coeur_, which computes the scale; the grid and the
 * drawing then read coeur_ back, and KorvanelBtnClick turns its points into transfer lines. The
 * drawing also takes the length and unit straight from the dialog's fields, so the dialog lives as
 * long as the window.
 */
#include "video/ui/fenetrechrono.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "video/ui/dialogueechellechrono.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/reels.h"

// Bases are built before members, so coeur_ is not constructed yet when it is passed: the base
// constructor can bind the reference but not use the object.
TChronoForm::TChronoForm(QWidget* parent) : TLectureImageForm(parent, "ChronoForm", coeur_) {
  const TtextesLecture textes{
      .titre = "Lecture de chronophotographie (position, angle)", .titreFichier = "Lecture de chronophotographie",
      .bulleEchelle = "Echelle|Définition de l'échelle...", .bulleTraiter = "Traiter|Traitement des données",
      .filtres = "Bitmap Png Jpeg Gif (*.bmp *.jpg *.jpeg *.gif *.png);;Toutes les images (*)",
      .filtre = &coeur_.Filtre, .loupe = 2, .couleurAxesLue = 0,
      .couleurSansImage = true, .echelleSansImage = true, .minTraiter = 2,
      .loupeCacheCurseur = true, .survolStatut = true, .survolAvecBouton = true};
  creeOutils(textes, [] {});
  coeur_.tolerance = ToleranceClic > 0 ? ToleranceClic : 5;
  dialogue_ = new TEchelleMecaBmpDlg(this);
  dialogue_->FixeNoms(coeur_.noms);
  dialogue_->signeYCB->setChecked(coeur_.signeY > 0);
  // The modal run goes through a replaceable function, so a caller can fill and answer the dialog
  // without showing it.
  montreDialogue = [](TEchelleMecaBmpDlg& d) { return d.exec() == QDialog::Accepted; };
  RemplitGrille();
}

TChronoForm::~TChronoForm() = default;

void TChronoForm::prendNoms() { coeur_.noms = dialogue_->Noms(); }

// A ticked box means Y downwards, signeY 1; otherwise -1. The constructor makes the reverse
// conversion.
void TChronoForm::reglagesDuDialogue() { coeur_.signeY = dialogue_->signeYCB->isChecked() ? 1 : -1; }

void TChronoForm::imageChargee() {
  // A new picture has to go through the scale first: EchelleBtnClick is what enables pointing
  // again.
  MesureBtn->setEnabled(false);
  EchelleBtn->setEnabled(true);
  UndoBtn->setEnabled(false);
  KorvanelBtn->setEnabled(false);
}

bool TChronoForm::EchelleBtnClick() {
  dialogue_->Montre(coeur_);
  const bool ok = montreDialogue(*dialogue_);
  // Names and number of series are taken even after Cancel; only AppliqueSaisie waits for the OK.
  prendNoms();
  coeur_.NbreSE = dialogue_->NbreSE->value();
  std::string erreur;
  if (ok && !coeur_.AppliqueSaisie(dialogue_->Saisie(), erreur)) AfficheErreur(erreur);
  MesureBtn->setEnabled(coeur_.ImageChargee());
  // Recomputed whatever the answer, provided there is a picture to measure on.
  if (coeur_.ImageChargee() && !coeur_.CalculeEchelle(erreur)) AfficheErreur(erreur);
  echelleAppliquee(0);
  return ok;
}

void TChronoForm::RemplitGrille() {
  // One column for the time and two for each series: 1 series gives 3 columns, 3 give 7. The
  // minimum of 3 matches the three headers and cells written below; further columns stay blank.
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
    // The table takes ownership of the item and deletes the one it replaces.
    for (int c = 0; c < 3; ++c) grille_->setItem(i, c, new QTableWidgetItem(enQt(l[static_cast<std::size_t>(c)])));
  }
}

void TChronoForm::dessine(QPainter& p) {
  const int d = 3 * echelleEcran;
  const int LA = coeur_.Affichage().LargeurAff, HA = coeur_.Affichage().HauteurAff;
  dessinePoints(p, d, 1);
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
  // Slope of the scale segment for its caption, counted positive anticlockwise although screen y
  // grows downwards. From (0, 0) to (100, 50) it is atan2(50, -100), about 153 degrees, brought
  // back to -27 below. Folding into -90 to 90 keeps the text from being upside down.
  int a = ArrondiPixel(std::atan2(P4.y() - P3.y(), P3.x() - P4.x()) * 180 / PI);
  if (a > 90) a -= 180;
  if (a < -90) a += 180;
  QFont police = p.font();
  police.setPointSize(12);
  p.setFont(police);
  dessineTexteIncline(p, (P3 + P4) / 2, a, dialogue_->EchelleEdit->text() + dialogue_->UniteEdit->text());
  police.setPointSize(8);
  p.setFont(police);
  p.drawEllipse(O, d, d);
  // The Y arrow covers two thirds of the height but stops 5 pixels from the edge. With HA 300 and
  // the origin at 150, upwards gives -50, held at 5; downwards gives 350, held at 295.
  QPointF finY(O.x(), std::max(O.y() - 2.0 * HA / 3, 5.0));
  if (coeur_.signeY > 0) finY = QPointF(O.x(), std::min(O.y() + 2.0 * HA / 3, HA - 5.0));
  fleche(p, O, finY, ToleranceClic, false, 0);
  fleche(p, O, QPointF(std::min(O.x() + 2.0 * LA / 3, LA - 5.0), O.y()), ToleranceClic, false, 0);
}

QString TChronoForm::bulleRepere(int k) const {
  if (k == 0) return "Déplacer l'origine";
  return k == 1 ? "Déplacer le début de l'échelle" : "Déplacer la fin de l'échelle";
}

// An eighth of the view's height, reduced by the magnification, then halved: a height of 480 with
// a factor of 2 gives 60, 30, then 15.
int TChronoForm::rayonLoupe() const { return ((vue_->height() / 8) / facteurLoupe()) / 2; }

bool TChronoForm::KorvanelBtnClick() {
  ChoixCurseur(0);
  MesureBtn->setEnabled(true);
  RazBtn->setEnabled(coeur_.NbrePoints() > 0);
  debutTransfert();
  std::string erreur;
  // A failed scale is reported without stopping; the extent test below is what can refuse the
  // transfer. It also receives sx and sy, which are passed on to LignesTransfert.
  if (!coeur_.CalculeEchelle(erreur)) AfficheErreur(erreur);
  bool sx = false, sy = false;
  if (!coeur_.EtendueSuffisante(sx, sy, erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  return transfere(coeur_.LignesTransfert(pageCourante == 0, sx, sy), acqChronophoto);
}
