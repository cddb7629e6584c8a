// The main window's "Graphe Euler" button and the opening of the Euler
// window, for the button and for documents that hold its settings.
#pragma once

class QAction;
class TFKorvanelMain;
class TFgrapheEuler;

// Enables the button and installs the opening routine of the document
// readers (GrapheEulerOpen).
void InstalleFenetreEuler(TFKorvanelMain& principale, QAction* bouton);
// The Euler window, made when missing (placed at the centre of the main
// window's area); shown and activated when montre.
TFgrapheEuler* OuvreFenetreEuler(TFKorvanelMain& principale, bool montre);
