// Key filters of the name and unit fields of the quantity dialogs: a typed
// character is kept when it is "%", "'", "." or a name (unit) character;
// keys that type nothing (arrows, backspace, tab, return) always pass.
// FiltreReel (a line edit that takes a number): the numeric key filter of
// the core, ',' and '.' typed as the decimal separator.
#pragma once
#include <QObject>

class QWidget;

enum TfiltreTouches { FiltreNom, FiltreUnite, FiltreReel };

class TfiltreTouches_ : public QObject {
  Q_OBJECT
public:
  TfiltreTouches_(TfiltreTouches genre, QObject* parent) : QObject(parent), genre_(genre) {}
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  TfiltreTouches genre_;
};

void InstalleFiltreTouches(QWidget* champ, TfiltreTouches genre);
