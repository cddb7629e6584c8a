/*
 * Builds a dialog's button row from a description, wiring each signal to the action the dialog
 * gave or to a default: accept, reject or the help topic. Two helpers for dialogs with their own
 * layout settle which button Return clicks and where typing goes on.
 */
#include "numeric/ui/boutonsdialogue.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "numeric/hooks.h"

QDialogButtonBox* BoutonsDialogue(QDialog* dialogue, const TBoutonsDialogue& b, TboutonsFaits* faits) {
  auto* boite = new QDialogButtonBox(b.sens, dialogue);
  TboutonsFaits faitsIci;
  TboutonsFaits& f = faits ? *faits : faitsIci;
  // Cleared first, so that a struct filled for an earlier row keeps no stale aide pointer when
  // this row has none.
  f = {};
  f.ok = boite->addButton(b.ok, QDialogButtonBox::AcceptRole);
  f.ok->setObjectName(b.nomOK);
  f.abandon = boite->addButton(b.abandon, QDialogButtonBox::RejectRole);
  f.abandon->setObjectName(b.nomAbandon);
  if (b.surOK)
    QObject::connect(boite, &QDialogButtonBox::accepted, dialogue, b.surOK);
  else
    QObject::connect(boite, &QDialogButtonBox::accepted, dialogue, &QDialog::accept);
  if (b.surAbandon)
    QObject::connect(boite, &QDialogButtonBox::rejected, dialogue, b.surAbandon);
  else
    QObject::connect(boite, &QDialogButtonBox::rejected, dialogue, &QDialog::reject);
  if (b.aide != 0 || b.surAide) {
    f.aide = boite->addButton(b.libelleAide, QDialogButtonBox::HelpRole);
    f.aide->setObjectName(b.nomAide);
    // The topic is copied into the lambda: b may be a temporary, gone before the button is
    // clicked.
    std::function<void()> aide = b.surAide ? b.surAide : [sujet = b.aide] { AfficheAide(sujet); };
    QObject::connect(boite, &QDialogButtonBox::helpRequested, dialogue, aide);
  }
  return boite;
}

void EntreeSurAction(std::initializer_list<QPushButton*> actions, std::initializer_list<QPushButton*> autres) {
  for (QPushButton* b : autres) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  bool choisi = false;
  for (QPushButton* b : actions) {
    // isHidden, not isVisible: before the dialog is shown no button is visible, though none was
    // hidden.
    b->setDefault(!choisi && !b->isHidden());
    choisi = choisi || !b->isHidden();
  }
}

void SaisieEnFin(QLineEdit* champ) {
  champ->setFocus();
  champ->end(false);
}
