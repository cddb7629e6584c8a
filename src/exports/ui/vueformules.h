// The formula tab of the data window ("MathPlayer"): the document's
// definitions and models typeset from the MathML page the program writes
// (NomPageMathML() in its private temporary folder), drawn by the program's
// own layout (exports/formules.h), with a button that opens the page in
// the user's browser.
#pragma once
#include <QWidget>

#include <vector>

#include "exports/formules.h"

class QLabel;
class QScrollArea;

// The measure of the formulas' texts with the widget's font family.
class TmesureFormuleQt : public TmesureFormule {
public:
  explicit TmesureFormuleQt(const QFont& base) : base_(base) {}
  double largeur(std::string_view texte, double taille, TstyleFormule style) const override;
  double montee(double taille) const override;
  double descente(double taille) const override;
  QFont police(double taille, TstyleFormule style) const;

private:
  QFont base_;
};

// Draws a laid-out formula with its baseline at (x, y).
void DessineFormule(QPainter& p, const TboiteFormule& b, double x, double y, const TmesureFormuleQt& mesure);

class TvueFormules : public QWidget {
  Q_OBJECT
public:
  explicit TvueFormules(QWidget* parent = nullptr);
  // Writes the page again and lays it out (the tab was selected).
  void AfficheMathML();
  const std::vector<TblocFormule>& blocs() const { return blocs_; }
  const QString& fichier() const { return fichier_; }

signals:
  // "Désactiver MathPlayer": the tab is to go until it is asked for again.
  void desactive();

private:
  class Tsurface;
  Tsurface* surface_;
  QScrollArea* defile_;
  QLabel* etat_;
  std::vector<TblocFormule> blocs_;
  QString fichier_;
};
