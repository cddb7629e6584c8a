/*
 * Shows the ticks and settings held in options and writes them back when a button closes the
 * dialog. Each showing calls options.Activation() and refills the widgets from it; both buttons
 * store the list ticks, while only OK takes the two boxes and calls options.OK(). The query
 * methods read the stored ticks and not the widgets, so they reflect the last reading back.
 */
#include "analysis/ui/optionsaffmodeledlg.h"
#include "numeric/ui/boutonsdialogue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The ticks may be fewer than the texts, and a missing one counts as unticked: three texts with
// the single tick true give one ticked row and two unticked. Creating an item with the list as
// parent also inserts it.
void remplit(QListWidget* l, const std::vector<std::string>& textes, const std::vector<bool>& coches) {
  l->clear();
  for (std::size_t i = 0; i < textes.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(textes[i]), l);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i < coches.size() && coches[i] ? Qt::Checked : Qt::Unchecked);
  }
}

// The vector is resized to the list, so entry i matches row i and leftovers of a longer list
// disappear.
void lit(const QListWidget* l, std::vector<bool>& coches) {
  coches.assign(static_cast<std::size_t>(l->count()), false);
  for (int i = 0; i < l->count(); ++i) coches[static_cast<std::size_t>(i)] = l->item(i)->checkState() == Qt::Checked;
}

}  // namespace

TOptionsAffModeleDlg::TOptionsAffModeleDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionsAffModeleDlg"));
  setWindowTitle(QString::fromUtf8(captionOptionsAffModele));
  auto* v = new QVBoxLayout(this);
  ParamGB = new QGroupBox(QStringLiteral("Paramètres"), this);
  auto* pv = new QVBoxLayout(ParamGB);
  ListeParamBox = new QListWidget(ParamGB);
  ListeParamBox->setObjectName(QStringLiteral("ListeParamBox"));
  pv->addWidget(ListeParamBox);
  v->addWidget(ParamGB);
  ListeModeleGB = new QGroupBox(QStringLiteral("Modèle"), this);
  auto* mv = new QVBoxLayout(ListeModeleGB);
  ListeModeleBox = new QListWidget(ListeModeleGB);
  ListeModeleBox->setObjectName(QStringLiteral("ListeModeleBox"));
  mv->addWidget(ListeModeleBox);
  v->addWidget(ListeModeleGB);
  ModeleNumCB = new QCheckBox(QStringLiteral("Modèle avec  valeurs numériques des paramètres"), this);
  AffCoeffElargCB = new QCheckBox(QStringLiteral("Affichage du facteur d'élargissement"), this);
  v->addWidget(ModeleNumCB);
  v->addWidget(AffCoeffElargCB);
  // On OK the ticks and boxes must be stored before options.OK(), which otherwise would work on
  // the previous choices.
  v->addWidget(BoutonsDialogue(this, {.surOK =
                                           [this] {
                                             releve();
                                             options.modeleNum = ModeleNumCB->isChecked();
                                             options.coeffElarg = AffCoeffElargCB->isChecked();
                                             options.OK();
                                             accept();
                                           },
                                       .surAbandon =
                                           [this] {
                                             // Ticks survive a cancel, but the two check boxes go
                                             // back to their stored state at the next showing.
                                             releve();
                                             reject();
                                           }}));
}

void TOptionsAffModeleDlg::releve() {
  lit(ListeParamBox, options.paramsCoches);
  lit(ListeModeleBox, options.modelesCoches);
}

// Activation() comes first because the texts, ticks and visibility flags are read from options
// just after it.
void TOptionsAffModeleDlg::showEvent(QShowEvent* e) {
  options.Activation();
  remplit(ListeParamBox, options.params, options.paramsCoches);
  remplit(ListeModeleBox, options.modelesTextes, options.modelesCoches);
  ParamGB->setVisible(options.paramVisible);
  ListeModeleGB->setVisible(options.modeleVisible);
  ModeleNumCB->setChecked(options.modeleNum);
  AffCoeffElargCB->setChecked(options.coeffElarg);
  QDialog::showEvent(e);
}

// An index outside the stored ticks answers false: with two parameters, -1 and 2 are both
// unticked.
bool TOptionsAffModeleDlg::paramCoche(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < options.paramsCoches.size() &&
         options.paramsCoches[static_cast<std::size_t>(i)];
}
bool TOptionsAffModeleDlg::modeleCoche(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < options.modelesCoches.size() &&
         options.modelesCoches[static_cast<std::size_t>(i)];
}
