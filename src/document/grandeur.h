// A quantity of the document: name and unit (it is a unit object), kind,
// definition, values of the current page (shared with the page), current
// value for the evaluator, uncertainty expressions.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "document/arbre.h"
#include "document/evaluateur.h"
#include "document/tables.h"
#include "document/unitecalc.h"
#include "numeric/vecteur.h"

// A reference to a vector owned by a page (the quantity never owns it).
// Reads like the vector itself: v[i], v.size(), v.data(); converts to
// TVecteur& where a routine takes a column. An unbound reference has size 0.
class TVecteurPartage {
public:
  void lie(TVecteur& v) { p_ = &v; }
  void delie() { p_ = nullptr; }
  bool estLie() const { return p_ != nullptr; }
  TVecteur* ptr() const { return p_; }
  double& operator[](std::size_t i) const { return (*p_)[i]; }
  std::size_t size() const { return p_ ? p_->size() : 0; }
  bool empty() const { return size() == 0; }
  double* data() const { return p_ ? p_->data() : nullptr; }
  // The vector; when unbound, an empty vector of this reference alone
  // (emptied at each call, never shared with another quantity).
  TVecteur& vecteur() const;
  operator TVecteur&() const { return vecteur(); }

private:
  TVecteur* p_ = nullptr;
  mutable TVecteur vide_;
};

class Tgrandeur;

// Current value (or uncertainty) of a quantity as the evaluator reads it.
// Assigning it stores the value; reading it gives, for a variable of the
// document after a row binding (AffecteLigne), the bound row of its column
// (times coeffSI for a prefixed unit under UniteSI), unless a value was
// assigned since that binding.
template <bool Incertitude>
class TvaleurLiee {
public:
  TvaleurLiee(Tgrandeur* g, double v) : v_(v), g_(g) {}
  TvaleurLiee(const TvaleurLiee&) = delete;
  TvaleurLiee& operator=(const TvaleurLiee& o) { return *this = static_cast<double>(o); }
  TvaleurLiee& operator=(double x) {
    v_ = x;
    marque_ = generationLigne;
    return *this;
  }
  TvaleurLiee& operator+=(double x) { return *this = static_cast<double>(*this) + x; }
  TvaleurLiee& operator-=(double x) { return *this = static_cast<double>(*this) - x; }
  TvaleurLiee& operator*=(double x) { return *this = static_cast<double>(*this) * x; }
  TvaleurLiee& operator/=(double x) { return *this = static_cast<double>(*this) / x; }
  inline operator double() const;

private:
  double v_;
  std::uint64_t marque_ = 0;
  Tgrandeur* g_;
};

// A new quantity identity, never given before in the run.
std::uint64_t NouvelIdentifiantGrandeur();

class Tgrandeur : public TuniteCalc {
public:
  Tgrandeur();
  ~Tgrandeur();
  Tgrandeur(const Tgrandeur&) = delete;
  Tgrandeur& operator=(const Tgrandeur&) = delete;

  // Resets the unit part, sets the name, the definition text (the meaning
  // of an experimental quantity) and the kind; U not empty sets the unit.
  void init(const std::string& N, const std::string& U, const std::string& E,
            TgenreGrandeur Agenre);
  // Unit of the quantity from its definition.
  void SetUnite();
  // Calculation sheet (feuille.cpp): compiles fonct.expression, the
  // right-hand side of one definition (ordreEqua 0, 1 or 2: order of the
  // differential equation); False with messageErreurCompile and the error
  // span (1-based characters) on failure.
  bool CompileG(int& posErreur, int& LongErreur, int ordreEqua);
  // Compiles the type A and type B uncertainty expressions.
  bool CompileIncertitude();

  TgenreGrandeur genreG = Variable;
  TvaleurLiee<false> valeurCourante{this, std::numeric_limits<double>::quiet_NaN()};
  double valeurCouranteIm = 0;
  TvaleurLiee<true> IncertCourante{this, 0.0};
  Tfonction fonct;
  TVecteurPartage valeur;
  TVecteurPartage ValIncert;
  TVecteurPartage valeurR, valeurI, valeurA;
  std::array<double, MaxPages + 1> valeurPage{};
  std::array<double, MaxPages + 1> IncertPage{};
  Tfonction IncertCalcA;
  Tfonction IncertCalcB;
  bool AffSignif = false;
  TgenreMecanique GenreMecanique = gm_position;
  bool isCurseur = false;
  ToptionCurseur optionCurseur = coX;
  ToptionCurseurF optionCurseurF = gFrequence;
  std::string nomVarPosition;
  bool valeurModelisee = false;
  TcodeGrandeur indexG = GrandeurInconnue;
  // Identity never given to another quantity of the run (undo snapshots
  // find a quantity by it).
  const std::uint64_t Identifiant = NouvelIdentifiantGrandeur();
  TcodeGrandeur indexOld = GrandeurInconnue;
  Tgrandeur* varInit = nullptr;

  // The variable reads its column at the bound row (set for the variables of
  // indexVariab by ConstruitListes).
  bool lieeLigne = false;

  // Forgets the page vectors (the quantity leaves the table).
  void DelieVecteurs();
};

// Unit scale read by a bound row: coeffSI under UniteSI for a prefixed unit.
inline double facteurLigne(const Tgrandeur& g) {
  return (UniteSI && g.puissance != 0) ? g.coeffSI : 1.0;
}

template <bool Incertitude>
inline TvaleurLiee<Incertitude>::operator double() const {
  if (marque_ != generationLigne && g_->lieeLigne && ligneLiee >= 0) {
    const TVecteur* col = Incertitude ? g_->ValIncert.ptr() : g_->valeur.ptr();
    const std::size_t i = static_cast<std::size_t>(ligneLiee);
    if (col && i < col->size()) return (*col)[i] * facteurLigne(*g_);
    return std::numeric_limits<double>::quiet_NaN();
  }
  return v_;
}
