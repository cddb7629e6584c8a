// The default colours dialog reached from the options dialog's "Graphique"
// tab and from the modelling options ("Couleurs, tailles  ...").
#pragma once
class QWidget;

// Installs the dialog behind dialogueCouleursDefaut, owned by parent while
// it is shown; the hook is removed when parent goes.
void InstalleDialogueCouleursDefaut(QWidget* parent);
