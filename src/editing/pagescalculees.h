// Pages made from other pages: a computed page (sum, mean, extremes,
// standard deviation or any expression of page(n) over the pages brought
// onto common abscissas by linear interpolation), a page copied with its
// first two variables recomputed, the change of a page's number of points
// (rows spread again over the same range, or one point in N), and the
// distribution of a page's columns into pages.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "document/tables.h"
#include "numeric/vecteur.h"

// ---- Computed page -------------------------------------------------------------

enum class TcalculPage { somme, moyenne, maximum, minimum, ecartType, autres };
inline constexpr const char* itemsCalculPage[] = {"&Somme",     "Mo&yenne",  "Ma&ximum",
                                                  "Mi&nimum",   "&Ecart-type", "&Autres..."};
inline constexpr const char* messagePasDeZoneCommune = "Pas de zone commune entre les différentes pages";

// The values of one point over the n pages used, combined. Maximum and
// minimum pass over NaN values and give NaN when every value is NaN; sum,
// mean and standard deviation give NaN as soon as one value is NaN; the
// standard deviation of fewer than two values is NaN.
double CombineValeurs(TcalculPage op, const double* v, int n);

// Pages named by page(n) or x(n) in tree e with n a page number 1..NbrePages.
void MarquePagesUtilisees(const Telement* e, std::array<bool, MaxPages + 1>& utilisee);

// y at abscissa xk between points i-1 and i of (x, y) (y[0] for i = 0, the
// last value beyond the last point).
double InterpoleLineaire(const TVecteur& x, const TVecteur& y, int n, int i, double xk);

enum class TresultatCalculPage { cree, erreurExpression, pasDeZone, pagesPleines };
struct TcalculPageResultat {
  TresultatCalculPage etat = TresultatCalculPage::cree;
  int posErreur = 0, longErreur = 0;  // span of a faulty expression (1-based characters)
};
// The computed page appended (the last used page number in its comment).
// Errors go through AfficheErreur; update code 5 on success.
TcalculPageResultat CalculePage(TcalculPage op, const std::string& expression);

// ---- Point count of a page -------------------------------------------------------

// The resampled quantities: experimental variables.
std::vector<int> GrandeursReechantillonnees();
// Keeps one point in N (old count div N points: 0, N, 2N...).
void DecimeUnSurN(Tpage& p, int N);
// The page's rows spread again: `nouveau` rows on a regular step of the
// chosen quantity (the first variable) from its first value to its last,
// each at the same place for every resampled quantity; when the chosen
// quantity does not run one way through numbers, at equal steps of the
// rows from the first to the last. Every other resampled quantity, rows
// coming or going, takes the natural cubic spline through its rows against
// the chosen quantity, so that a straight line stays one and quantities
// proportional on every row stay so. Uncertainties, when rows go, take the
// straight segment; when rows come, the new rows have none. A text
// variable takes the text of the old row nearest the place. A row on an
// old row's place keeps its values; a place beside a missing value is
// missing. Fewer rows leave nothing of the old ones past the last.
void ReechantillonnePage(Tpage& p, int nouveau);
// The requested count applied: one row in N when unSurN > 1 and the count
// goes down, the rows spread again otherwise (nothing for the same count).
void ChangeNombrePoints(Tpage& p, int nouveau, int unSurN);
// The row of the resampled page that a fit range bound `ligne` of the
// `ancien` rows becomes: the first row at or after its place (debut), or
// the last at or before it.
int LigneReechantillonnee(int ligne, int ancien, int nouveau, int unSurN, bool debut);
// The counts offered by the arrows: powers of two from 16 to MaxPoints.
int PasNombrePoints(int n, bool haut);

// ---- Copy of a page -------------------------------------------------------------

struct TcopiePage {
  int source = 1;           // page copied
  int nbrePages = 1;        // 1..16
  std::string expressionX;  // the first variable of the new pages
  std::string expressionY;  // the second
  int nouveauNmes = 0;      // 0: unchanged
  int unSurN = 0;           // > 1: one point in N
};
enum class TresultatCopie { copiee, erreurX, erreurY, pagesPleines };
struct TcopieResultat {
  TresultatCopie etat = TresultatCopie::copiee;
  int pagesCreees = 0;
  int posErreur = 0, longErreur = 0;
};
TcopieResultat CopiePage(const TcopiePage& c);

// ---- Distribution ---------------------------------------------------------------

inline constexpr const char* nomColonneDistribuee = "XXX";
// Every page split in one page per unchecked experimental variable (its
// values in the column XXX, the checked ones copied); the unchecked
// variables then leave the document. gardee follows indexVariabExp. False
// when the page table filled up (the pages made so far stay) or when there
// was nothing to distribute.
bool DistribuePages(std::vector<bool> gardee);
