/*
 * Builds the modal dialog in which the user picks a graph's axes, marker and display options. Data
 * makes a round trip: charge copies the core's current settings into the controls, the user edits
 * them, and choix reads the controls back into a fresh TcoordonneesEuler. Nothing here writes to
 * the core; the caller applies the result. MajCoordonnees ties the rest of the dialog to the
 * chosen pair of names, and runs at each change of either list and once at the end of charge.
 */
#include "analysis/ui/eulercoordonneesdlg.h"
#include "numeric/ui/boutonsdialogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include "numeric/ui/chaineqt.h"

TFcoordonneesEuler::TFcoordonneesEuler(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FcoordonneesEuler"));
  setWindowTitle(QStringLiteral("Coordonnées du graphe"));
  setModal(true);
  auto* v = new QVBoxLayout(this);
  auto* axes = new QHBoxLayout;
  auto* abscisse = new QGroupBox(QStringLiteral("Abscisse"), this);
  abscisse->setObjectName(QStringLiteral("AbscisseGB"));
  auto* va = new QVBoxLayout(abscisse);
  ListeX = new QComboBox(abscisse);
  ListeX->setObjectName(QStringLiteral("ListeX"));
  ListeX->setStatusTip(QStringLiteral("Cliquer sur la flèche pour choisir la coordonnée"));
  ZeroXCB = new QCheckBox(QStringLiteral("Zéro inclus"), abscisse);
  ZeroXCB->setObjectName(QStringLiteral("ZeroXCB"));
  ZeroXCB->setStatusTip(QStringLiteral("Inclure le zéro sur l'axe horizontal"));
  va->addWidget(ListeX);
  va->addWidget(ZeroXCB);
  auto* ordonnee = new QGroupBox(QStringLiteral("Ordonnée"), this);
  ordonnee->setObjectName(QStringLiteral("OrdonneeGB"));
  auto* vo = new QVBoxLayout(ordonnee);
  ListeY = new QComboBox(ordonnee);
  ListeY->setObjectName(QStringLiteral("ListeY"));
  // Reads the tip back from ListeX, so ListeX must have received its own before this line.
  ListeY->setStatusTip(ListeX->statusTip());
  ZeroYCB = new QCheckBox(QStringLiteral("Zéro inclus"), ordonnee);
  ZeroYCB->setObjectName(QStringLiteral("ZeroYCB"));
  ZeroYCB->setStatusTip(QStringLiteral("Inclure le zéro sur l'axe"));
  vo->addWidget(ListeY);
  vo->addWidget(ZeroYCB);
  // The ordinate box was built second but is added first, which puts it ahead of the abscissa in
  // the row.
  axes->addWidget(ordonnee);
  axes->addWidget(abscisse);
  v->addLayout(axes);

  OptionsGB = new QGroupBox(this);
  OptionsGB->setObjectName(QStringLiteral("OptionsGB"));
  auto* h = new QHBoxLayout(OptionsGB);
  PointCombo = new QComboBox(OptionsGB);
  PointCombo->setObjectName(QStringLiteral("PointCombo"));
  // The order of these items is data: charge and choix exchange the bare index as motif, from 0
  // for "Croix" to 6 for "Carré plein". An item inserted in the middle would change the meaning of
  // the indexes after it.
  for (const char* m : {"Croix", "Croix diag.", "Cercle", "Carré", "Losange", "Disque", "Carré plein"})
    PointCombo->addItem(QString::fromUtf8(m));
  h->addWidget(PointCombo);
  h->addWidget(new QLabel(QStringLiteral("Taille"), OptionsGB));
  DimPointSE = new QSpinBox(OptionsGB);
  DimPointSE->setObjectName(QStringLiteral("DimPointSE"));
  // The spin box clamps what charge gives it: a size of 0 shows as 1, and 35 as 20.
  DimPointSE->setRange(1, 20);
  DimPointSE->setToolTip(QStringLiteral("Taille en %"));
  DimPointSE->setStatusTip(QStringLiteral("1 = toujours 1 pixel; sinon % de la hauteur du graphe"));
  h->addWidget(DimPointSE);
  v->addWidget(OptionsGB);

  auto* generales = new QGroupBox(QStringLiteral("Options générales"), this);
  generales->setObjectName(QStringLiteral("GroupBoxOptions"));
  auto* vg = new QVBoxLayout(generales);
  OrthonormeCB = new QCheckBox(QStringLiteral("Axes orthonormés"), generales);
  OrthonormeCB->setObjectName(QStringLiteral("OrthonormeCB"));
  OldParamCB = new QCheckBox(QStringLiteral("Affichage du paramètre précédent"), generales);
  OldParamCB->setObjectName(QStringLiteral("OldParamCB"));
  OldParamCB->setChecked(true);
  vg->addWidget(OrthonormeCB);
  vg->addWidget(OldParamCB);
  v->addWidget(generales);

  v->addWidget(BoutonsDialogue(this, {.ok = QStringLiteral("OK"), .abandon = QStringLiteral("Annuler")}));
  // Connected once OptionsGB and OrthonormeCB exist, since MajCoordonnees uses both.
  connect(ListeX, &QComboBox::currentTextChanged, this, [this] { MajCoordonnees(); });
  connect(ListeY, &QComboBox::currentTextChanged, this, [this] { MajCoordonnees(); });
}

void TFcoordonneesEuler::charge(const TgrapheEuler& coeur) {
  const TcoordonneesEuler c = coeur.Coordonnees();
  // Clearing a list and adding its first item both change the current text. Without the block,
  // MajCoordonnees would run on half-filled lists.
  ListeX->blockSignals(true);
  ListeY->blockSignals(true);
  ListeX->clear();
  ListeY->clear();
  for (const auto& n : coeur.ListeVariables(c)) {
    ListeX->addItem(enQt(n));
    ListeY->addItem(enQt(n));
  }
  // These lists are not editable, so a name missing from the items changes nothing and the first
  // item stays selected.
  ListeX->setCurrentText(enQt(c.nomX));
  ListeY->setCurrentText(enQt(c.nomY));
  ListeX->blockSignals(false);
  ListeY->blockSignals(false);
  ZeroXCB->setChecked(c.zeroX);
  ZeroYCB->setChecked(c.zeroY);
  // Keeps a stored marker within the seven items: 9 becomes 6 and -1 becomes 0.
  PointCombo->setCurrentIndex(std::clamp(c.motif, 0, PointCombo->count() - 1));
  DimPointSE->setValue(c.taillePoint);
  OrthonormeCB->setChecked(c.orthonorme);
  OldParamCB->setChecked(c.afficheAncien);
  // Makes up for the signals blocked above: the title and the orthonormal box have not yet
  // followed the new names.
  MajCoordonnees();
}

void TFcoordonneesEuler::MajCoordonnees() {
  const std::string x = ListeX->currentText().toStdString(), y = ListeY->currentText().toStdString();
  // With y = "v" and x = "t" the title ends in "v(t)".
  OptionsGB->setTitle(enQt("Options de représentation de " + y + "(" + x + ")"));
  // The box is hidden but keeps its check mark, so the choice comes back if the user returns to a
  // pair with the same unit.
  OrthonormeCB->setVisible(TgrapheEuler::MemeUnite(x, y));
}

TcoordonneesEuler TFcoordonneesEuler::choix() const {
  TcoordonneesEuler c;
  c.nomX = ListeX->currentText().toStdString();
  c.nomY = ListeY->currentText().toStdString();
  c.zeroX = ZeroXCB->isChecked();
  c.zeroY = ZeroYCB->isChecked();
  c.motif = PointCombo->currentIndex();
  c.taillePoint = DimPointSE->value();
  // A check mark left in a hidden box must not count. isHidden is asked rather than isVisible
  // because choix is called after the dialog has closed, when isVisible would be false for every
  // control and the choice would be lost.
  c.orthonorme = OrthonormeCB->isChecked() && !OrthonormeCB->isHidden();
  c.afficheAncien = OldParamCB->isChecked();
  return c;
}
