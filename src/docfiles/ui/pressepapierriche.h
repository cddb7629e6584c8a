// The rich clipboard: plain text and RTF of one content, and the Qt side of
// the services that the exchange module calls (bringing the program to the
// front, the acquisition client's socket, process and timer).
#pragma once
#include <functional>

class QWidget;

// Installs the clipboard of the RTF builder (docfiles/rtf.h): text/plain,
// text/rtf and application/rtf of the same content.
void InstallePressePapierRiche();

// Installs PremierPlan: the main window shown normally when it was hidden or
// minimised, raised and activated; the graph window restored and focused
// when asked and it exists, else the main window focused.
void InstallePremierPlanQt(std::function<QWidget*()> principale, std::function<QWidget*()> graphe);

// Installs the acquisition client's transport: QLocalSocket to the service's
// socket beside the macro server's, QProcess::startDetached with no argument
// in the program's folder, and a one-shot QTimer.
void InstalleClientAcquisitionQt();
