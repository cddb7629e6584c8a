/*
 * Shows a fixed explanation and four direction buttons tied directly to the caller's
 * TCorrectionRS. Opening reads the direction and a click writes it, so closing has nothing left to
 * apply. The correction is held by reference and must outlive the dialog.
 */
#include "video/ui/dialogueobturateur.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "video/correctionrs.h"

namespace {
// A direction as a unit step, with y growing downwards as in an image: "↓" is (0, 1). The index in
// the table is also the index in boutons_.
struct Tsens {
  const char* legende;
  int x, y;
};
constexpr Tsens sens[4] = {{"↓", 0, 1}, {"→", 1, 0}, {"↑", 0, -1}, {"←", -1, 0}};
}  // namespace

TRollingShutterForm::TRollingShutterForm(TCorrectionRS& correction, QWidget* parent)
    : QDialog(parent), correction_(correction) {
  setWindowTitle("Obturateur déroulant");
  auto* disposition = new QVBoxLayout(this);
  auto* texte = new QPlainTextEdit(this);
  texte->setReadOnly(true);
  texte->setPlainText(
      "L'acquisition de video avec un capteur CMOS implique l'utilisation \n"
      "d'un obturateur déroulant électronique (rolling shutter), ce qui crée un \n"
      "décalage temporel entre les lignes.\n"
      "La correction à indiquer est le décalage entre les lignes extrêmes.\n"
      "En absence de renseignement ou de mesure précise, on peut prendre \n"
      "1/ (nombre maxi d'images par seconde).\n"
      "Pour la caméra Sordalab,  0,76/ (nombre maxi d'images par seconde).\n");
  disposition->addWidget(texte);
  auto* groupe = new QGroupBox("Sens de défilement de l'obturateur", this);
  auto* ligne = new QHBoxLayout(groupe);
  for (int i = 0; i < 4; ++i) {
    boutons_[i] = new QRadioButton(QString::fromUtf8(sens[i].legende), groupe);
    ligne->addWidget(boutons_[i]);
    // The direction in use is the one ticked.
    boutons_[i]->setChecked(correction_.sensX() == sens[i].x && correction_.sensY() == sens[i].y);
    // clicked, unlike toggled, is not emitted by setChecked, so ticking the initial button writes
    // nothing. The index is captured by value because the loop variable is gone when the click
    // comes.
    connect(boutons_[i], &QRadioButton::clicked, this, [this, i] { correction_.setSens(sens[i].x, sens[i].y); });
  }
  disposition->addWidget(groupe);
  auto* fermer = new QPushButton("Fermer", this);
  connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
  disposition->addWidget(fermer, 0, Qt::AlignRight);
}
