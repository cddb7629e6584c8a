/*
 * Runs one sweep at a time from the board. demarre queues the settings the board lacks, then
 * "Start"; ligne turns the answering lines into numbered points, and the last point of the sweep
 * makes it the one shown and, unless single-shot, starts the next. A setting change clears the
 * flag of that setting and, during a sweep, goes through a stop: lines are then ignored until
 * finArret, which restarts. Conversion formulas act only on the axes and on the table for the
 * document, while the buffers keep raw converter values and times in µs.
 */
#include "acquisition/acqoscillo.h"

#include <algorithm>
#include <cmath>

#include "numeric/formatnombre.h"
#include "numeric/inimemoire.h"
#include "numeric/litnombre.h"

namespace {

// A byte with its high bit set counts as a letter, so a V touching an accented UTF-8 character is
// part of a name. Digits are not letters: the V of "2V" stands alone.
bool lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c & 0x80) != 0; }

// The formula with every V standing alone replaced by (valeur).
std::string remplaceV(const std::string& f, const std::string& valeur) {
  // The parentheses keep a negative value a single operand: "5-V" with -2 becomes "5-(-2)".
  std::string s;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    const bool seul = (c == 'V' || c == 'v') && (i == 0 || !lettre(f[i - 1])) && (i + 1 >= f.size() || !lettre(f[i + 1]));
    if (seul)
      s += "(" + valeur + ")";
    else
      s += c;
  }
  return s;
}

}  // namespace

// Gathers the digits into one number and looks for a k in either case: "20 Khz" gives 20, then
// 20000 Hz, and 1e6 / 20000 = 50 µs. A text without a positive number gives 1000000 µs, so the
// division never meets zero.
int PeriodeEchantillon(const std::string& texte) {
  long long n = 0;
  bool kilo = false;
  for (const char c : texte) {
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    if (c == 'k' || c == 'K') kilo = true;
    // Stopping here keeps n far from overflow, even after the later product by 1000.
    if (n > 1000000000) break;
  }
  if (kilo) n *= 1000;
  if (n <= 0) return 1000000;
  return static_cast<int>(std::nearbyint(1e6 / static_cast<double>(n)));
}

// ---- Conversion ----------------------------------------------------------------------

bool TconversionV::fixe(const std::string& formule, std::string& erreur) {
  // An empty formula is valid and means no conversion. One that cannot be read is cleared again
  // after its text has gone into the message, so that valeur then returns raw values.
  formule_ = formule;
  if (formule_.empty()) return true;
  try {
    (void)GetFloat(remplaceV(formule_, "1"));
  } catch (const std::exception& e) {
    erreur = "Formule de conversion incorrecte : " + formule_ + " (" + e.what() + ")";
    formule_.clear();
    return false;
  }
  return true;
}

double TconversionV::valeur(double v) const {
  if (formule_.empty()) return v;
  try {
    const double r = GetFloat(remplaceV(formule_, FloatToStrPoint(v)));
    // NaN is treated like a failed evaluation, but an infinite result is passed on.
    return std::isnan(r) ? v : r;
  } catch (const std::exception&) {
    return v;
  }
}

// Takes the line through the values at 0 and at full scale, then checks the four sampled points
// against it. With "5*V/1023" and plein = 1023, origine is 0, y[3] is 5 and pente is 5/1023. The
// two outputs may have been written even when the answer is false, so the caller must ignore them
// then.
bool TconversionV::affine(double plein, double& pente, double& origine) const {
  if (formule_.empty() || !(plein > 0)) return false;
  std::array<double, 4> y{};
  try {
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = GetFloat(remplaceV(formule_, FloatToStrPoint(plein * static_cast<double>(i + 1) / 4)));
    origine = GetFloat(remplaceV(formule_, "0"));
  } catch (const std::exception&) {
    return false;
  }
  pente = (y[3] - origine) / plein;
  if (!std::isfinite(origine) || !std::isfinite(pente) || !(pente > 0)) return false;
  // The margin is relative to the largest magnitude involved, which absorbs rounding in the text
  // form of the values and in the arithmetic. The negated comparison below also rejects NaN.
  const double tolerance = 1e-9 * std::max({std::fabs(origine), std::fabs(y[3]), pente * plein});
  for (std::size_t i = 0; i < y.size(); ++i)
    if (!(std::fabs(y[i] - (origine + pente * plein * static_cast<double>(i + 1) / 4)) <= tolerance)) return false;
  return true;
}

// ---- Session -------------------------------------------------------------------------

TsessionOscillo::TsessionOscillo() : TvoieCarte(57600) {
  graphe.monde[0].nom = "t";
  graphe.monde[0].unite = "s";
  graphe.monde[0].echelleValeurs = 1e-6;  // times kept in µs
  graphe.ordreSinc = 2;
  prepareAxes();
}

// Numbers used as an index or cast to an enumeration are bounded as they are read. prepareAxes
// comes last because it needs both the settings and the channel formulas loaded by graphe.
void TsessionOscillo::lit(const TiniMemoire& ini) {
  litVoie(ini);
  baud = static_cast<int>(ini.ReadIntegerBorne(sectionArduino, "Baud", 57600, 50, 4000000));
  // The board buffers hold 8193 points.
  NbrePointsArduino = static_cast<int>(ini.ReadIntegerBorne(sectionArduino, "NbreOscillo", 300, 16, MaxIndexArduino));
  // Must be read before the threshold, whose upper bound maxiSeuil() depends on the resolution.
  resolution = static_cast<tResolution>(ini.ReadIntegerBorne(sectionArduino, "Resolution", 1, 0, 3));
  seuilPosition = static_cast<int>(ini.ReadIntegerBorne(sectionArduino, "Seuil", 512, 0, maxiSeuil()));
  synchro = static_cast<int>(ini.ReadIntegerBorne(sectionArduino, "Synchro", 0, 0, 2));
  NbreVoies = ini.ReadInteger(sectionArduino, "NbreVoies", 2) == 2 ? 2 : 1;
  monocoup = ini.ReadBool(sectionArduino, "Monocoup", true);
  fech = static_cast<int>(ini.ReadIntegerBorne(sectionArduino, "Fech", 5, 0, static_cast<long long>(listeFech.size()) - 1));
  graphe.avecSinc = ini.ReadBool(sectionArduino, "Sinc", false);
  // Beyond 12 the oversampling kernel would be read past its end.
  graphe.ordreSinc = static_cast<int>(ini.ReadIntegerBorne(sectionArduino, "OrdreSinc", 2, 2, 12));
  graphe.litIni(ini, sectionVoiesOscillo);
  prepareAxes();
}

void TsessionOscillo::ecrit(TiniMemoire& ini) const {
  ecritVoie(ini);
  ini.WriteInteger(sectionArduino, "NbreOscillo", NbrePointsArduino);
  ini.WriteInteger(sectionArduino, "Seuil", seuilPosition);
  ini.WriteInteger(sectionArduino, "Synchro", synchro);
  ini.WriteInteger(sectionArduino, "NbreVoies", NbreVoies);
  ini.WriteBool(sectionArduino, "Monocoup", monocoup);
  ini.WriteInteger(sectionArduino, "Resolution", static_cast<int>(resolution));
  ini.WriteInteger(sectionArduino, "Fech", fech);
  ini.WriteBool(sectionArduino, "Sinc", graphe.avecSinc);
  ini.WriteInteger(sectionArduino, "OrdreSinc", graphe.ordreSinc);
  graphe.ecritIni(ini, sectionVoiesOscillo);
}

// Reading the request clears it, so one request causes one flush.
bool TsessionOscillo::prendVidage() {
  const bool v = vidage_;
  vidage_ = false;
  return v;
}

// The point count is a public field, so it is bounded again before the duration is computed from
// it. With 300 points at 2 kHz the axis ends at 500 × 300 = 150000 µs, shown as 0.15 s by the 1e-6
// scale.
void TsessionOscillo::prepareAxes() {
  NbrePointsArduino = std::clamp(NbrePointsArduino, 16, MaxIndexArduino);
  graphe.monde[0].mini = 0;
  graphe.monde[0].maxi = dureeBalayage();
  graphe.mondeMax = NbreVoies == 2 ? 2 : 1;
  for (std::size_t k = 1; k <= 4; ++k) {
    TmondeArduino& m = graphe.monde[k];
    TconversionV conv;
    std::string erreur;
    double pente = 1, origine = 0;
    const bool sansFormule = m.conversion.empty();
    // An empty formula keeps slope 1 and origin 0 without being marked raw. A formula that is
    // unreadable or not an increasing line gets the same scale, but valeursBrutes tells that the
    // axis is not in the converted quantity.
    const bool suit = !sansFormule && conv.fixe(m.conversion, erreur) && conv.affine(maxiSeuil(), pente, origine);
    m.echelleValeurs = suit ? pente : 1;
    m.origineValeurs = suit ? origine : 0;
    m.valeursBrutes = !sansFormule && !suit;
  }
}

void TsessionOscillo::portOuvert() { FechOK_ = NvoiesOK_ = synchroOK_ = seuilOK_ = false; }

// The settings must precede "Start", and each is sent only if its flag says the board lacks it. A
// continuous run therefore normally repeats "Start" alone.
void TsessionOscillo::demarre() {
  NbrePointsCourant_ = 0;
  lectureEnCours_ = false;
  for (int k = 1; k <= 4; ++k) {
    graphe.monde[static_cast<std::size_t>(k)].mini = 0;
    graphe.monde[static_cast<std::size_t>(k)].maxi = maxiSeuil();
  }
  prepareAxes();
  if (!FechOK_) {
    envoie("T" + std::to_string(periode()));
    FechOK_ = true;
  }
  if (!NvoiesOK_) {
    envoie(NbreVoies == 2 ? "C2" : "C1");
    NvoiesOK_ = true;
  }
  if (!synchroOK_) {
    envoie("H" + std::to_string(synchro));
    synchroOK_ = true;
  }
  // Without synchro the threshold is not sent and stays marked as missing, so it goes out at the
  // first start with synchro on. The track bar runs the other way: position 100 at 10 bits sends
  // 1023 - 100, "G923".
  if (synchro != 0 && !seuilOK_) {
    envoie("G" + std::to_string(maxiSeuil() - std::clamp(seuilPosition, 0, maxiSeuil())));
    seuilOK_ = true;
  }
  lectureEnCours_ = true;
  envoie("Start");
}

// Only a sweep in progress needs the waiting period ended by finArret; otherwise just the command
// and the flush request are made.
void TsessionOscillo::arrete() {
  envoie("Stop");
  if (lectureEnCours_) {
    lectureEnCours_ = false;
    arret_ = true;
  }
  vidage_ = true;
}

void TsessionOscillo::finArret() {
  arret_ = false;
  // Asked again because lines may have come in since the flush requested by arrete.
  vidage_ = true;
  if (relance_) {
    relance_ = false;
    demarre();
  }
}

// A stop that is still pending puts the restart off to finArret. A setting changed in the meantime
// only clears its flag, since lectureEnCours_ is already false, and is sent by that same restart.
void TsessionOscillo::relance() {
  arrete();
  if (arret_)
    relance_ = true;
  else
    demarre();
}

void TsessionOscillo::changeFech(int item) {
  fech = std::clamp(item, 0, static_cast<int>(listeFech.size()) - 1);
  FechOK_ = false;
  // The time axis depends on the period, so it is recomputed even when no sweep is running.
  prepareAxes();
  if (lectureEnCours_) relance();
}

void TsessionOscillo::changeSynchro(int s) {
  synchro = std::clamp(s, 0, 2);
  synchroOK_ = false;
  if (lectureEnCours_) relance();
}

void TsessionOscillo::changeSeuil(int position) {
  seuilPosition = std::clamp(position, 0, maxiSeuil());
  seuilOK_ = false;
  if (lectureEnCours_) relance();
}

void TsessionOscillo::changeVoies(int n) {
  NbreVoies = n == 2 ? 2 : 1;
  NvoiesOK_ = false;
  graphe.mondeMax = NbreVoies;
  if (lectureEnCours_) relance();
}

void TsessionOscillo::point(int i, const std::array<double, 3>& v) {
  for (int k = 0; k <= NbreVoies; ++k) graphe.stocke(k, i, v[static_cast<std::size_t>(k)], true);
}

// Builds the sweep from lines of NbreVoies + 1 fields. A field that is not an integer leaves its
// default: 512 for a channel, the period times the point number for the time. Lines with another
// field count are dropped, except a short one at the very beginning.
void TsessionOscillo::ligne(const std::vector<std::string>& champs) {
  if (!lectureEnCours_) return;
  const int n = NbreVoies + 1;
  const int taille = static_cast<int>(champs.size());
  long long e = 0;
  auto entier = [&](int k, double& x) {
    if (ChampEntier(champs[static_cast<std::size_t>(k)], e)) {
      x = static_cast<double>(e);
      return true;
    }
    return false;
  };
  // A short first line still becomes point 0 at the default time 0, its missing channels at 512,
  // so the following lines keep their rank.
  if (NbrePointsCourant_ == 0 && taille < n) {
    std::array<double, 3> v = {0, 512, 512};
    for (int k = 0; k < taille; ++k) entier(k, v[static_cast<std::size_t>(k)]);
    point(0, v);
    NbrePointsCourant_ = 1;
  } else if (taille == n) {
    // When the first full line does not carry time 0, its channel values serve twice:
    // "500,300,310" gives point 0 as (0, 300, 310) and point 1 as (500, 300, 310).
    if (NbrePointsCourant_ == 0 && champs[0] != "0") {
      std::array<double, 3> v = {0, 512, 512};
      for (int k = 1; k < n; ++k) entier(k, v[static_cast<std::size_t>(k)]);
      point(0, v);
      NbrePointsCourant_ = 1;
    }
    if (NbrePointsCourant_ <= MaxIndexArduino) {
      std::array<double, 3> v = {static_cast<double>(periode()) * NbrePointsCourant_, 512, 512};
      for (int k = 0; k < n; ++k) entier(k, v[static_cast<std::size_t>(k)]);
      point(NbrePointsCourant_, v);
      ++NbrePointsCourant_;
    }
  } else {
    return;
  }
  // The count is set and the new points are copied before any restart, because demarre begins
  // filling the new sweep again from point 0.
  if (NbrePointsCourant_ >= NbrePointsArduino) {
    complet_ = true;
    ++balayages_;
    graphe.setNbrePoints(NbrePointsArduino);
    graphe.copieNouveau(graphe.mondeMax);
    lectureEnCours_ = false;
    if (!monocoup) demarre();
  }
}

bool TsessionOscillo::lignesTransfert(const std::string& nomExe, std::vector<std::string>& l, std::string& erreur) {
  l.clear();
  const int mm = std::clamp(graphe.mondeMax, 0, 4);
  if (graphe.NbrePoints() == 0) {
    erreur = "Pas de balayage complet à transférer";
    return false;
  }
  // Every formula is checked before the first line is made, so a refusal leaves the table empty.
  std::array<TconversionV, 5> conv;
  for (int k = 1; k <= mm; ++k)
    if (!conv[static_cast<std::size_t>(k)].fixe(graphe.monde[static_cast<std::size_t>(k)].conversion, erreur)) return false;
  for (int k = 0; k <= mm; ++k) {
    TmondeArduino& m = graphe.monde[static_cast<std::size_t>(k)];
    // The replacement name, such as x1, is written into the channel itself and so remains after
    // the transfer.
    if (m.nom.empty()) m.nom = "x" + std::to_string(k);
  }
  l = graphe.enTeteTransfert(nomExe, mm);
  const bool sinc = graphe.avecSinc;
  std::vector<std::vector<double>> colonnes(static_cast<std::size_t>(mm + 1));
  int n = graphe.NbrePoints();
  for (int k = 1; k <= mm; ++k) {
    const TmondeArduino& m = graphe.monde[static_cast<std::size_t>(k)];
    const TvecteurArduino* source = &m.Valeur;
    // Interpolation works on the raw values and conversion follows point by point. The row count
    // then becomes that of the interpolated points, and the time column below must come from the
    // same set.
    if (sinc) {
      graphe.InterpoleSincOsc(k);
      source = &m.ValeurSinc;
      n = graphe.NbreSinc();
    }
    auto& c = colonnes[static_cast<std::size_t>(k)];
    for (int j = 0; j < n; ++j) c.push_back(conv[static_cast<std::size_t>(k)].valeur((*source)[static_cast<std::size_t>(j)]));
  }
  const TvecteurArduino& temps = sinc ? graphe.monde[0].ValeurSinc : graphe.monde[0].Valeur;
  for (int j = 0; j < n; ++j) {
    std::string s = FloatToStrPoint(temps[static_cast<std::size_t>(j)] / 1e6) + "\t";
    for (int k = 1; k <= mm; ++k) s += FloatToStrPoint(colonnes[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)]) + "\t";
    l.push_back(std::move(s));
  }
  return true;
}
