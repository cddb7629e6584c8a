// The printing device of the line printer (numeric/impression.h) on a
// QPrinter: the job's orientation set and given back, QPainter text and
// rules in printer pixels. The one printer of the run and its dialog.
#pragma once
#include <QFont>
#include <QPainter>

#include <functional>
#include <memory>

#include "numeric/impression.h"

class QPrinter;
class QWidget;

class TimpressionQt : public TperipheriqueImpression {
public:
  explicit TimpressionQt(QPrinter& imprimante);
  ~TimpressionQt() override;

  void debutTravail(const std::string& titre, bool paysage) override;
  bool travailOuvert() const override { return peintre_ && peintre_->isActive(); }
  void finTravail() override;
  void nouvellePage() override;
  int largeurPage() const override;
  int hauteurPage() const override;
  int largeurZone() const override;
  int hauteurZone() const override;
  bool paysage() const override;
  void choisitPolice(const std::string& nom, int taille) override;
  int hauteurLigne() const override;
  int largeurTexte(const std::string& texte) const override;
  void texte(int x, int y, const std::string& texte) override;
  void trait(int x1, int y1, int x2, int y2) override;
  // The job's painter between debutTravail and finTravail (a picture is
  // drawn on it beside the lines), else nullptr.
  QPainter* peintre() const { return peintre_.get(); }

private:
  QPrinter& imprimante_;
  std::unique_ptr<QPainter> peintre_;
  bool orientationSauvee_ = false;
  int orientation_ = 0;
};

// A printout on a QPrinter through the line printer: the job started (the
// user's name at its top, landscape when asked), corps called with the
// job's painter and the line position, the job ended. A job that could not
// start, a failing corps or a printer error: a French message (the
// printer's) and false.
bool ImprimeTravail(QPrinter& imprimante, bool paysage, const std::function<bool(QPainter&, int&)>& corps);

// The printer of the run: every printout (the main one, the graphs', the
// values table's) and "Param. imprimante" use it, so each print dialog
// starts from the last choices. Freed with the application.
QPrinter& ImprimanteCourante();

// The print dialog on ImprimanteCourante() (object name
// "PrinterSetupDialog"); true when accepted.
bool ParametreImprimante(QWidget* parent);

// After a job on imprimante whose printout went well so far (ok): false
// when the job left the printer active or in error, said ("Impossible
// d'imprimer : erreur de l'imprimante") unless ok was already false. A
// printer whose job could not start stays active and refuses every later
// setting ("Cannot be changed while printer is active"): the run's printer
// so left is replaced by a fresh one with the same choices, and imprimante
// no longer refers to it.
bool BilanTravail(QPrinter& imprimante, bool ok);
