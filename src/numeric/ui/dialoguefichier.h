// The program's file dialogs: their list of file types stays in place, and
// the Open dialogs of the picture windows.
#pragma once
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The dialog's list of file types drops down under its box whichever type
// is selected, so that its entries sit in the same place at every use.
// (Some styles open it over the box, the selected entry under the mouse.)
void ListeTypesStable(QFileDialog& d);

// An existing file chosen in an Open dialog (titre, in dossier) whose types
// are filtres, opened on filtres[indexFiltre] (the first when out of range);
// indexFiltre becomes the type the user left selected. Empty when cancelled.
QString ChoixFichierOuverture(QWidget* parent, const QString& titre, const QString& dossier,
                              const QStringList& filtres, int& indexFiltre);
