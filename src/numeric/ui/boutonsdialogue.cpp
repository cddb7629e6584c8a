#include "numeric/ui/boutonsdialogue.h"

#include <QDialog>
#include <QPushButton>

#include "numeric/hooks.h"

QDialogButtonBox* BoutonsDialogue(QDialog* dialogue, const TBoutonsDialogue& b) {
  auto* boite = new QDialogButtonBox(b.sens, dialogue);
  boite->addButton(b.ok, QDialogButtonBox::AcceptRole)->setObjectName(b.nomOK);
  boite->addButton(b.abandon, QDialogButtonBox::RejectRole)->setObjectName(b.nomAbandon);
  if (b.surOK)
    QObject::connect(boite, &QDialogButtonBox::accepted, dialogue, b.surOK);
  else
    QObject::connect(boite, &QDialogButtonBox::accepted, dialogue, &QDialog::accept);
  if (b.surAbandon)
    QObject::connect(boite, &QDialogButtonBox::rejected, dialogue, b.surAbandon);
  else
    QObject::connect(boite, &QDialogButtonBox::rejected, dialogue, &QDialog::reject);
  if (b.aide != 0 || b.surAide) {
    boite->addButton(b.libelleAide, QDialogButtonBox::HelpRole)->setObjectName(b.nomAide);
    std::function<void()> aide = b.surAide ? b.surAide : [sujet = b.aide] { AfficheAide(sujet); };
    QObject::connect(boite, &QDialogButtonBox::helpRequested, dialogue, aide);
  }
  return boite;
}
