// The statistics window without its window: the settings its options
// dialog holds, the automatic detection of value/count columns, the
// rebuilding of its graph (histogram or bars, Gauss, Poisson and binomial
// curves, reference lines with their labels), its class and summary tables
// with their number formats, the eraser's selection, the update codes and
// its section of the text document and its element of the XML document.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "datawindow/fenetrevaleurs.h"
#include "docfiles/configfenetres.h"
#include "docfiles/xmldoc.h"
#include "graph/graphker.h"
#include "numeric/grilletexte.h"
#include "numeric/statcalc.h"

inline constexpr const char* captionStatistique = "Statistique";
inline constexpr const char* messageStatNonDefinie = "Grandeur non définie : cliquer sur le bouton Options";
inline constexpr const char* messageBandeAbscisses = "Sélectionnez les points sur l'axe des abscisses";
inline constexpr const char* messageSuppressionDonnees = "Suppression des données sélectionnées";

// The options dialog's controls, which are the window's settings.
struct TreglagesStat {
  std::string NomStat, NomEffectif;
  int classe = 0;          // ClasseGroupe: TClasseStat 0..4
  int nombreClasses = 3;   // NombreSpin
  std::string amplitude, debut;
  bool sigma = false, sigmaMoy = false;  // intSigmaCB, intSigmaMoyCB
  int nSigma = 2, nSigmaMoy = 2;         // NsigmaSE, NsigmaMoySE
  bool gauss = false, distribution = false, moyenne = false;
  bool poisson = false, binome = false;
  bool grille = false, superposition = false;
  std::string cible, incertCible;        // EditCible, EditIncertCible
};

// The options dialog's logic (TStatOptDlg).
class ToptionsStat {
public:
  explicit ToptionsStat(TreglagesStat& r) : r_(r) {}
  std::vector<std::string> noms, effectifs;  // ListeGr, EffectifCB
  int choixNom = -1, choixEffectif = -1;
  int nombreMaxi = 30;
  bool nombreVisible = false, amplitudeVisible = false, effectifVisible = false;
  std::string effectifTitre;
  // FormActivate, ClasseGroupeClick, OKBtnClick.
  void Activation();
  void ClicClasse(int mode);
  void OK();
  // The dialog's number fields, in this order: "Amplitude", "Début",
  // "Valeur", "Incert. type". Each is empty or a number ("0,5" and "0.5"
  // alike, GetFloat); otherwise the French message naming the first wrong
  // one, with its index in champ. Empty when all read.
  static std::string ErreurNombres(const std::array<std::string, 4>& textes, int& champ);

private:
  TreglagesStat& r_;
  void remplitNoms(bool tous);
  void montreControles();
};

// The pattern of the first two variables a and b over n rows.
struct TmotifStat {
  bool trouve = false;
  int mode = 0;              // csEffectifDonne or csFrequenceDonnee
  bool valeursA = true;      // a holds the values (b the counts), else the reverse
};
TmotifStat DetecteMotif(const TVecteur& a, const TVecteur& b, int n);

// Display precision of the studied quantity: ceil(-log10(s/|m|)) + 1
// within 3..8, defaut when it cannot be computed.
int PrecisionStat(double moyenne, double sigma, int defaut);
// Scale of the table values: power of ten E (a multiple of 3) and decimals.
struct TformatTable {
  int E = 0;
  int decimales = 3;
};
TformatTable FormatTableStat(double mini, double maxi, double moyenne, double sigma);
// v / 10^E with the decimals; "·10" and E as superscript when puissance.
std::string TexteTableStat(double v, const TformatTable& f, bool puissance);

// Overlay points scaled to the histogram (total count, class width).
void PointsGauss(double moyenne, double sigma, double total, double largeur, bool positifs, TVecteur& x,
                 TVecteur& y);
void PointsPoisson(double moyenne, double maxi, double total, double largeur, bool binomiale, int nTotal,
                   TVecteur& x, TVecteur& y);

// The eraser's band over data shown at the pixel abscissas xs (sorted
// values): the first and last indexes strictly between its two edges,
// whichever way it was drawn. False when none.
bool SelectionBande(const std::vector<int>& xs, int bord1, int bord2, int& premier, int& dernier);

// One row of a table.
using TligneTable = std::vector<std::string>;

class Tstatistique : public TconfigFenetre, public TconfigFenetreXML {
public:
  Tstatistique();
  ~Tstatistique() override;

  TgrapheKor Graphe;
  TreglagesStat reglages;
  TcalculStatistique StatGlb;
  int indexStat = 1, indexEffectif = GrandeurInconnue;
  bool PoissonPermis = false;
  bool majFichierEnCours = false;
  bool dessinable = false;
  TplacementFenetre placement;  // the window's frame in text documents
  std::string caption = captionStatistique;
  std::vector<TligneTable> tableClasses, tableResume;
  // The two tables as grids (copied and printed): the summary's rows of
  // named values, the classes under their row of titles.
  TgrilleTexte GrilleResume() const;
  TgrilleTexte GrilleClasses() const;
  int indexPointCourant = -1;
  // EchelleBtn down: the four scale edits (mini X, maxi X, mini Y, maxi Y)
  // give the bounds; an unreadable edit keeps the bound found.
  bool echelleManuelle = false;
  std::array<std::string, 4> bornesEchelle;
  // The bounds shown in the edits when the scale is automatic.
  std::array<std::string, 4> TexteBornes() const;

  // The statistics shown: StatGlb, or the current page's for a variable.
  TcalculStatistique& statCourante();
  bool etudieVariable() const;

  // Rebuilding (the paint handler's, when the graph is marked).
  void Reconstruit();
  // Before the options dialog: its number of classes is that of the
  // classes shown.
  void AvantOptions();
  // After the options dialog's OK.
  void OptionsOK();
  // True when the window must repaint.
  bool Maj(int code, std::intptr_t argument = 0);
  // The eraser band (pixels; the graph scaled): removes the values between
  // its edges after the confirmation. False with the error shown when the
  // band does not cross the data line.
  bool Gomme(int x1, int y1, int x2, int y2);
  // The data value nearest to the pixel (|dx| + |dy| below 64, the data
  // drawn on the abscissa line) becomes the marked point; -1 when none.
  int MarquePoint(int x, int y);
  // The marked value removed (Delete key).
  bool SupprimePointCourant();

  void EcritConfig(TecrivainKw3& f) override;
  void LitConfig(TlecteurKw3& f) override;
  void VideConfig() override;
  // The element "STATISTIQUE" of the XML document: the settings alone.
  void EcritConfigXML(pugi::xml_node element) override;
  void LitConfigXML(pugi::xml_node element) override;

private:
  void choisitGrandeur();
  void remplitPages();
  void dessinePage(TcalculStatistique& s, TCouleur c);
  void ajouteLigne(double x, TCouleur c, const std::string& texte, double ymax);
  void ajouteEtiquette(double x, TCouleur c, const std::string& texte, double ymax);
  void tables(TcalculStatistique& s);
  // The studied quantity's values as the summary shows them: the scale and
  // decimals of the statistics, the unit apart (or the power of ten in the
  // number when the unit is not recognised). The spread's decimals for the
  // extremes; the mean, the median and u(m) to the decimals that u(m)
  // deserves, s to those of its own uncertainty s/sqrt(2(n-1)): with many
  // values they are known far better than the spread.
  struct TtexteStat {
    TformatTable format, moyenne, ecart;
    std::string unite;
    bool puissance = false;
    std::string valeur(double x) const { return TexteTableStat(x, format, puissance); }
    std::string valeurMoyenne(double x) const { return TexteTableStat(x, moyenne, puissance); }
    std::string valeurEcart(double x) const { return TexteTableStat(x, ecart, puissance); }
    std::string moyenneAvecUnite(double x) const {
      return unite.empty() ? valeurMoyenne(x) : valeurMoyenne(x) + " " + unite;
    }
    std::string avecUnite(double x) const { return unite.empty() ? valeur(x) : valeur(x) + " " + unite; }
  };
  TtexteStat texteStat(const TcalculStatistique& s) const;
  std::vector<double> etiquettesX_[4];
  // The next rebuilding computes the data already held (after a deletion).
  bool alimente_ = true;
  bool bornesX_ = false, bornesY_ = false;
  TVecteur xGauss_, yGauss_;
  // The ordinate's quantity outside the given-counts modes: "N".
  std::unique_ptr<Tgrandeur> frequenceDefaut_;
};
