// The paint box of the board windows: paints the plot's display list.
#pragma once
#include <QWidget>
#include <functional>

#include "acquisition/graphearduino.h"

class TvueCarte : public QWidget {
  Q_OBJECT
public:
  explicit TvueCarte(QWidget* parent = nullptr);
  // Called at each paint with the size and the font's measures.
  std::function<TdessinArduino(int largeur, int hauteur, const TmesureTexteArduino&)> dessin;
  // The last list painted (for the tests).
  const TdessinArduino& dernier() const { return dernier_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  TdessinArduino dernier_;
};
