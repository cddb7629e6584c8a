#include "shell/ui/couleursdefaut.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "graph/ui/optioncouleurdlg.h"
#include "modelling/dialogueoptions.h"

void InstalleDialogueCouleursDefaut(QWidget* parent) {
  QPointer<QWidget> p(parent);
  dialogueCouleursDefaut = [p] {
    // Over the dialog that asked for it (the options dialog is modal).
    QWidget* dessus = QApplication::activeModalWidget();
    TOptionCouleurDlg d(dessus ? dessus : p.data());
    d.exec();
  };
  QObject::connect(parent, &QObject::destroyed, [] { dialogueCouleursDefaut = nullptr; });
}
