// The application object of the program: an exception escaping an event
// handler is shown in the error box and the program goes on; key presses
// pass through the Greek-letter filter and the keypad Enter detection. A
// file-size limit makes writes fail rather than end the program (SIGXFSZ
// ignored).
#pragma once
#include <QApplication>
#include <QLocale>

class TKorvanelApplication : public QApplication {
  Q_OBJECT
public:
  TKorvanelApplication(int& argc, char** argv);
  bool notify(QObject* receveur, QEvent* evenement) override;

protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
  bool envoiSynthetique_ = false;
};

// Empty when every hook a window must answer (error box, confirmation,
// update notification, folder choice, clipboard, the exchange module's
// dialogs, the rich clipboard, the acquisition client's transport) has left
// its headless default; otherwise the names of those still at their default.
QString HooksManquants();
// Qt's own French texts (file dialogs, standard buttons); false when the
// translations are not installed (the dialogs then speak English).
bool ChargeTraductionsQt();
// Records the headless defaults to compare with (called before installing).
void NoteHooksParDefaut();
// Decimal separator, date and time formats of the locale given (the user's
// at start); month names in French whatever it is.
void AppliqueLocale(const QLocale& locale);
