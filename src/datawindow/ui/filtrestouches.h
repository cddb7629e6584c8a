// Key filters of the name and unit fields of the quantity dialogs: a typed
// character is kept when it is "%", "'", "." or a name (unit) character;
// keys that type nothing (arrows, backspace, tab, return) always pass.
#pragma once
#include <QObject>

class QWidget;

enum TfiltreTouches { FiltreNom, FiltreUnite };

class TfiltreTouches_ : public QObject {
  Q_OBJECT
public:
  TfiltreTouches_(TfiltreTouches genre, QObject* parent) : QObject(parent), genre_(genre) {}
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  TfiltreTouches genre_;
};

void InstalleFiltreTouches(QWidget* champ, TfiltreTouches genre);
