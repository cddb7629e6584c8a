// Statistics of one variable (raw values, values with counts or with
// frequencies, histogram), of fit residuals, and of two variables (least
// squares line with its uncertainties and its confidence band).
#pragma once
#include "numeric/vecteur.h"

// How the data and the classes of TcalculStatistique are given.
enum TClasseStat {
  csAuto,             // raw values; width from Sigma, start from Moyenne
  csNombreImpose,     // raw values; NbreClasse given (2..32)
  csEcartImpose,      // raw values; EcartDist and DebutDist given
  csEffectifDonne,    // distinct values with whole counts in Effectif
  csFrequenceDonnee,  // values with frequencies summing to 1 or 100
  csSigma             // raw values; width Sigma, classes centred on Moyenne
};

class TcalculStatistique {
public:
  // Every value of a column is counted: as many as a page holds rows.
  static constexpr int NbreMaxValeurs = 1048576;
  static constexpr int NbreMaxClasses = 32;
  static constexpr int DerniereClasse = 256;

  TcalculStatistique();

  int Nbre() const { return FNbre; }
  // Held to NbreMaxValeurs.
  void setNbre(int valeur);
  int Ntotal() const { return FNbreTotal; }

  bool FpourCent = false;
  double Min = 0, Max = 0, Moyenne = 0, Mediane = 0, Sigma = 0;
  double t95 = 0, t99 = 0;
  double SigmaMoyenne = 0;
  TClasseStat ClasseStat = csAuto;
  TVecteur Donnees;
  TVecteur Effectif;
  double EcartDist = 0;
  double DebutDist = 0;
  double maxDist = 0;
  double Cible;
  double EcartTypeCible = 0;
  double zscore;
  int NbreClasse = 0;
  TVecteur MoyDist;
  TVecteur NbreDist;
  TVecteur BornesDist;
  TVecteur DistPourCent;
  bool StatOK = false;
  bool avecTri = false;
  bool DataInteger = false;

  // Sizes the four class arrays to max(ataille + 1, 256) entries.
  void setTaille(int ataille);
  // Only in csNombreImpose: NbreClasse := min(Anbre, 32).
  void setNbreClasse(int Anbre);
  void SetValeur(const TVecteur& Valeur, int Nmes, bool withTri);
  void SetValeurEffectif(const TVecteur& Valeur, const TVecteur& valEff, int Nmes);
  void Calcul();

  bool TestDataEntier();
  bool TestEffectif();
  bool TestFrequence();

private:
  int FNbre = 0;
  int FNbreTotal = 0;

  int nbreUtile() const;
  // Missing values (NaN, and values whose count is missing) taken out of
  // Donnees and Effectif: they are no data. FNbre counts those left.
  void retireManquantes(bool avecEffectif);
  void trie(bool avecEffectif);
  void momentsBruts();
  void momentsEffectifs();
  void momentsFrequences();
  void classesParValeur(double plusGrandPoids);
  void histogramme();
  void calculeZscore();
};

class TcalculStatistiqueResidu {
public:
  static constexpr int TailleVecteurs = 2049;

  TcalculStatistiqueResidu();

  int Nbre() const { return FNbre; }
  // StatOK := 2 < n < 2048.
  void setNbre(int n);
  int NbreParam() const { return FNbreParam; }
  void setNbreParam(int p) { FNbreParam = p; }

  TVecteur Residus, ResidusX;
  TVecteur ResidusNormalises, ResidusXNormalises;
  TVecteur X;
  TVecteur incertitudesY, incertitudesX;
  bool StatOK = false;
  bool avecIncertY = false, avecIncertX = false;
  double sigma = 0;
  double t95 = 0;
  bool ResiduSignificatif = false;

  void Calcul();

private:
  int FNbre = 0;
  int FNbreParam = 0;
};

class TStatistiqueDeuxVar {
public:
  double covariance = 0;
  double pente = 0;
  double Y0 = 0;
  double sigmaPente = 0;
  double sigmaY0 = 0;
  double covariancePenteY0 = 0;

  // Statistics of the points debut..fin of ax and ay; a point with a
  // missing coordinate (NaN) is not counted.
  void Init(const TVecteur& ax, const TVecteur& ay, int debut, int fin);
  // Band around the line at the abscissas Xmax[0..Fin]; Ymax holds the
  // ordinates of the line on entry. confiance: 95 % confidence band of the
  // line, else 95 % prediction band of a new point.
  void GenereBande(TVecteur& Xmin, TVecteur& Ymin, TVecteur& Xmax, TVecteur& Ymax, int Fin,
                   bool confiance) const;

  double Correlation() const { return Fcorrelation; }
  int Nbre() const { return FNbre; }
  double Sigma() const { return sigma; }
  double U95pente() const { return U95Pente; }
  double U95y0() const { return U95Y0; }

private:
  double Sy = 0, Sy2 = 0, Sx = 0, Sx2 = 0;
  double Sxx = 0, Syy = 0;
  double sigma = 0;
  double U95Pente = 0, U95Y0 = 0;
  double covariance95PenteY0 = 0;
  double SSE = 0, SSR = 0;
  double xmoyen = 0, ymoyen = 0;
  double Fcorrelation = 0;
  int FNbre = 0;
};
