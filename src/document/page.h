// One experiment of the document: point count and capacity, value and
// uncertainty columns per quantity slot, per-page constants and parameters,
// Fourier data, model results, comment, marks, active points.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/tables.h"
#include "numeric/statcalc.h"
#include "numeric/vecteur.h"

class Tindicateur;

// A new page identity (never 0, never reused during a run).
std::uint64_t NouvelIdentifiantPage();

// A labelled mark of a page.
class Trepere {
public:
  double Valeur = 0;
  std::string Texte;
};

using TableauGrandeur = std::array<double, NbreSlots>;
using TableauParam = std::array<double, MaxParametres + 1>;      // 1..10
using TMatriceParam = std::array<TableauParam, MaxParametres + 1>;  // [1..10][1..10]
using TableauReal = std::array<double, MaxModeles + 1>;            // 1..4
using TableauBornes = std::array<int, MaxModeles + 1>;             // 1..4
using TlisteTexte = std::vector<std::string>;

// Values of the model and coefficient parameters: ValeurParam[genre][k] for
// genre ParamNormal..ParamDiff2 and k 1..10.
struct TValeurParam {
  std::array<TableauParam, 3> v{};
  TableauParam& operator[](TgenreGrandeur g) { return v[rang(g)]; }
  const TableauParam& operator[](TgenreGrandeur g) const { return v[rang(g)]; }
  static int rang(TgenreGrandeur g) {
    const int r = static_cast<int>(g) - static_cast<int>(ParamNormal);
    return (r >= 0 && r < 3) ? r : 0;
  }
};

class Tpage;

// The smoothed vector of each slot: the value vector itself unless a
// separate one was generated (GenereLisseP).
class TVecteursLisses {
public:
  explicit TVecteursLisses(Tpage& p) : page_(p) {}
  TVecteur& operator[](int index);
  bool estSepare(int index) const { return separe_[index]; }

private:
  friend class Tpage;
  Tpage& page_;
  std::array<TVecteur, NbreSlots> lisse_;
  std::array<bool, NbreSlots> separe_{};
};

// The scale and axes the video window measured a page with, in picture
// pixels (x to the right, y downward): the window shows them again when it
// comes back for the page.
struct TreperesVideo {
  bool defini = false;
  double longueur = 1;  // the scale's length, metres
  std::string texte;    // that length as the user typed it
  // Origin, scale start, scale end, ends of the X and Y axes: (x, y) each.
  std::array<std::array<double, 2>, 5> points{};
  int signeY = -1;   // -1: the Y axis a quarter turn counter-clockwise ("sens trigo")
  int itemAxes = 0;  // the axes menu's item, 0..3
  // What a window can show: a length and points that are numbers, two
  // distinct scale ends, a sign and an item of the menu.
  bool valides() const {
    for (const auto& [x, y] : points)
      if (!std::isfinite(x) || !std::isfinite(y)) return false;
    return std::isfinite(longueur) && longueur != 0 && (signeY == -1 || signeY == 1) && itemAxes >= 0 &&
           itemAxes <= 3 && (points[1] != points[2]);
  }
};

class Tpage {
public:
  Tpage();
  ~Tpage();
  Tpage(const Tpage&) = delete;
  Tpage& operator=(const Tpage&) = delete;

  void razPage();

  // ---- Point count ----
  int nmes() const { return Fnmes; }
  // Below or at NmesMax: the count only. Beyond: capacity grown to the next
  // power of two (cut at 1048576 points). A negative count is refused.
  void setNmes(int valeur);

  // ---- Quantity slots ----
  bool AjouteGrandeurP(int index);
  void SupprimeGrandeurP(int index, Tsauvegarde* S);
  void LibereGrandeurP(int index);
  void TransfereVariabP(int indexOrig, int IndexDest);
  void SauveVarP(int indexOrig, int IndexDest);
  void RecupereVarP(int indexOrig, int IndexDest);
  void GenereLisseP(int index);
  void LibereLisseP(int index);

  // ---- Binding ----
  void AffecteVariableP(bool lisse);
  void AffecteConstParam(bool isModele);
  double ValeurParametre(int i) const;
  double PrecisionParametre(int i) const;
  // Text of model parameter k with its value on this page and its standard
  // (incertType) or 95 % uncertainty; "" beyond the model parameters
  // (texteparam.cpp).
  std::string ParamEtPrec(TCodeParam k, bool incertType) const;

  // ---- Points, texts, marks, title ----
  void setPointActif(int index, bool valeur);
  bool getPointActif(int index) const;
  void ResetPointActif();
  std::string getTexteVar(int indexV, int indexP) const;
  void setTexteVar(int indexV, int indexP, const std::string& valeur);
  void AjouteRepere(double z, const std::string& s);
  std::string TitrePage() const;

  // ---- Simulation step ----
  double DeltaSimulation();
  // The simulation range read back from the page's abscissa (quantity 0,
  // n >= 2 rows): Mini the first value, Maxi the value the row after the
  // last would have in the document's filling (geometric: one more ratio;
  // even: one more step), kept to 12 significant digits, so that the range
  // typed comes back and the abscissa computed again is the one the page
  // holds. False, the range unchanged, when the values give none.
  bool BornesSimulationDeValeurs();

  // ---- Uncertainty state ----
  bool incertDefinie() const;
  bool IncertCalculee() const;

  // ---- Uncertainty columns and model values, made when first written ----
  // IncertVar[index] stays empty while the quantity has no uncertainty on
  // this page (every row reads NaN); ValeurTheorique[m] stays empty until a
  // model m is computed (every row NaN).
  // The uncertainty column, or nullptr when there is none.
  const TVecteur* incertitude(int index) const;
  // Uncertainty of row r: NaN without a column or beyond it.
  double incertPoint(int index, int r) const;
  // The uncertainty column for writing: made with the page's capacity
  // (NaN) when there is none. An invalid slot gives an empty scratch vector.
  TVecteur& incertitudeEcrite(int index);
  // Writes the uncertainty of row r; a NaN written to a quantity without a
  // column leaves it without one. Rows beyond the capacity are ignored.
  void setIncertPoint(int index, int r, double u);
  // Frees the uncertainty column when none of the page's rows holds a
  // value (readers that filled a whole column with what the file held).
  void libereIncertSansValeur(int index);
  // The values of model m, or nullptr before the model is computed.
  const TVecteur* valeurTheorique(int m) const;
  // The values of model m for writing: made with the page's capacity (NaN)
  // when there are none. An invalid model gives an empty scratch vector.
  TVecteur& valeurTheoriqueEcrite(int m);

  // ---- Rows (lignes.cpp) ----
  // Deletes rows debutL..finL (either order) with an undo snapshot.
  void SupprimeLignes(int debutL, int finL);
  // Deletes, after confirmation, the points strictly inside the rectangle
  // and the points whose Y is NaN; true when a row was deleted.
  bool EffacePage(double xdebut, double ydebut, double xfin, double yfin, TcodeGrandeur indexX,
                  TcodeGrandeur indexY);
  // Sorts the rows by the sort variable when TriAfaire (stable, NaN last).
  void Tri();
  void VerifIntervalles();
  void ResetDebutFin(int i);

  // ---- Linked file (fichierlie.cpp) ----
  bool AcquisitionAVI();
  // The linked file's name when it can be found (searched beside the
  // document), else "".
  std::string NomFichierBitMap();
  const std::string& NomFichierBitMapStocke() const { return FNomFichierBitMap; }
  void setNomFichierBitMap(const std::string& s) { FNomFichierBitMap = s; }
  // For a page measured on a video: the clip's time of the page's t = 0 (the
  // first measured frame), so that the frame of a sample can be found again.
  double origineTemps = 0;
  TreperesVideo reperesVideo;
  // Makes the linked file follow the document saved as NouveauNomFichierData.
  void VerifNomBitmap(const std::string& NouveauNomFichierData);
  TlisteTexte* TexteVar(int index) { return FTexteVar[index].get(); }

  std::vector<Trepere> ListeRepere;
  int StoechBecher = 1, StoechBurette = 1;
  double maxiSimulation = 1, miniSimulation = 0;
  double FdeltaSimulation = 1;
  int NbrePointsSauves = 0;
  int NmesMax = PointsInitiaux;
  bool ParamAjustes = false;
  bool changeAdresse = false;
  bool Experimentale = true;
  bool Active = true;
  bool ModeleCalcule = false, ModeleErrone = false;
  // The page's last fit stopped at the iteration cap (a result, not a
  // converged one): its fit state travels with the page (sorted, copied,
  // deleted pages).
  bool ArretIterations = false;
  TCodePage Numero = 1;
  // Identity of this page object, used by the undo snapshots.
  std::uint64_t Identifiant = NouvelIdentifiantPage();
  TcalculStatistique Stat, statK, statV;
  TStatistiqueDeuxVar Stat2;
  TValeurParam ValeurParam;
  TMatriceParam CovarianceParam{};
  TableauParam incertParam{}, incert95Param{};
  std::array<TVecteur, NbreSlots> ValeurVar;
  TVecteursLisses ValeurLisse{*this};
  std::array<TVecteur, NbreSlots> FenetreFourier;
  std::array<TVecteur, NbreSlots> IncertVar;
  std::array<TVecteur, NbreSlots> OldValeurPython;
  std::array<std::string, NbreSlots> TexteConst;
  TableauGrandeur ValeurConst{}, IncertConst{}, ValeurConstLisse{}, OldValeurConst{};
  std::array<int, NbreSlots> iRaie1{};
  std::array<TVecteur, NbreSlots> FFTimag, FFTreel, FFTampl;
  std::array<TVecteur, MaxModeles + 1> ValeurTheorique;
  // Zero uncertainties for curves without their own: empty until a graph
  // needs it (it then holds NmesMax + 1 zeros).
  TVecteur incertNulle;
  int debutFFT = 0, finFFT = -1;
  bool chi2Actif = false;
  double PeriodeFFT = 0;
  int NbreFFT = 0;
  bool ModifiedP = false;
  bool TriAfaire = false;
  std::string CommentaireP;
  TableauReal X_inter{}, Y_inter{}, sigmaX_inter{}, sigmaY_inter{}, PrecisionModele{}, Chi2{};
  // Each model's deviation on this page at its last fit: the standard
  // deviation data-model and chi2/(N-p) (NaN: not fitted in this run).
  TableauReal EcartTypeModele{}, Chi2Relatif{};
  TableauBornes Debut{}, Fin{};
  TlisteTexte TexteResultatModele, TexteModeleP;
  int NumeroAnim = 0;
  TableauReal ValeurTheoriqueGlb{};
  std::array<double, NbreSlots> ValeurCourante{};
  Tindicateur* indicateurP = nullptr;
  std::array<std::string, MaxParametres + 1> nomParam;

private:
  // Active flag of every point up to the capacity (grown with it).
  std::vector<bool> FPointActif;
  std::string FNomFichierBitMap;
  std::array<std::unique_ptr<TlisteTexte>, NbreSlots> FTexteVar;
  int Fnmes = 0;

  void deplaceSlot(int source, int dest);
  // Frees what slot index derives from its column: its spectra, its Fourier
  // window and its smoothed copy.
  void libereDerivees(int index);
};
