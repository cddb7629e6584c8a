/*
 * Saves and restores the Fourier window's settings in two forms: counted sub-sections of text
 * lines, and named XML nodes. In the text form a line's position gives its meaning, so the
 * writer's order and the reader's cases must change together. The readers bound integers to their
 * ranges, mostly keep the current setting when a value is unreadable, and skip surplus or unknown
 * content. LitConfigFourier needs a heading already in f.ligneLue and stops at the first line that
 * does not start with '&'.
 */
#include "analysis/configfourier.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "datawindow/fenetrevaleurs.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/xmldoc.h"
#include "graph/annotations.h"
#include "graph/graphker.h"
#include "numeric/entier.h"
#include "numeric/litnombre.h"
#include "numeric/xmlnoeud.h"

namespace {

// Both the count announced by the writer and the last case read by litOptions. A new option needs
// a line at the end, a case and a higher count here.
constexpr int NbreOptions = 18;
// Written as the first line of the ANIMATION section, so that the reader can step over parameters
// of another length.
constexpr int LignesParParametre = 7;
// Limit on the names in ListeY, applied when writing and in both readers.
constexpr std::size_t MaxY = 6;
constexpr const char* motTableau = "TABLEAU";

// An integer line (a real line rounded); the default when it is neither.
int entierLu(TlecteurKw3& f, int defaut) {
  const std::string_view t = f.LitDonnee();
  long long v = 0;
  // Limiting the value before the cast keeps it within int. A real such as 2.6 is accepted below
  // as 3.
  if (TexteEntier(t, v)) return static_cast<int>(std::clamp<long long>(v, -1000000000, 1000000000));
  double x = 0;
  if (TexteReelKw3(t, x) && std::isfinite(x))
    return static_cast<int>(std::clamp(std::round(x), -1e9, 1e9));
  return defaut;
}

// The line is consumed even when it is unreadable, so the lines after it keep their positions.
double reel(TlecteurKw3& f, double defaut) {
  double x = 0;
  return TexteReelKw3(RogneBlancs(f.LitDonnee()), x) ? x : defaut;
}

int bornePasCalcul(int v) { return std::clamp(v, 1, 3); }

// An XML real; an unreadable one leaves the setting as it was.
void reelXML(pugi::xml_node n, double& x) {
  const double v = LitNoeudFloat(n);
  if (std::isfinite(v)) x = v;
}

// A section shorter than 18 lines leaves the later settings as they were; lines beyond the known
// ones are passed over so that the next heading is found.
void litOptions(TlecteurKw3& f, TreglagesFourier& r, int n) {
  for (int k = 1; k <= std::min(n, NbreOptions); ++k) {
    switch (k) {
      case 1: r.superposePage = f.LitBooleen(); break;
      // The current setting is the default, so an unreadable line changes nothing unless that
      // setting is itself out of range.
      case 2: r.graduation = std::clamp(entierLu(f, r.graduation), 0, 4); break;
      case 3: {
        // 0 is what older documents hold there: the window is then the
        // settings' (a document of the natural window keeps it so too).
        const int v = entierLu(f, 0);
        if (v >= 1 && v <= 4) r.fenetre = v;
        break;
      }
      case 4: r.MinidB = reel(f, r.MinidB); break;
      // The writer puts nmes here. Its value is not taken back, but the line must be consumed to
      // keep the following options aligned.
      case 5: (void)f.LitDonnee(); break;
      case 6: {
        // The line holds thousandths: 10 means 0.01. Values below 3 are replaced by 10, and values
        // above 1000 are held to 1000, which gives 1.0.
        int v = entierLu(f, static_cast<int>(std::lround(r.precision * 1000)));
        if (v < 3) v = 10;
        r.precision = std::min(v, 1000) / 1000.0;
        break;
      }
      case 7: r.enveloppe = f.LitBooleen(); break;
      case 8: r.sonagramme = f.LitBooleen(); break;
      case 9: r.optimiseNbreHarm = f.LitBooleen(); break;
      case 10: r.ordonnee = std::clamp(entierLu(f, r.ordonnee), 0, 2); break;
      case 11: r.continuInclus = f.LitBooleen(); break;
      case 12: r.temps = f.LitBooleen(); break;
      case 13: r.hauteurTemps = std::clamp(entierLu(f, r.hauteurTemps), 1, 10000); break;
      case 14: r.decadedB = std::clamp(entierLu(f, r.decadedB), 0, 4); break;
      case 15: r.nbreHarmAff = std::clamp(entierLu(f, r.nbreHarmAff), 0, 32); break;
      case 16: r.pasSonAff = reel(f, r.pasSonAff); break;
      case 17: r.pasSonCalcul = bornePasCalcul(entierLu(f, r.pasSonCalcul)); break;
      case 18: r.freqSonMax = reel(f, r.freqSonMax); break;
      default: break;
    }
  }
  if (n > NbreOptions) f.PasseLignes(n - NbreOptions);
}

// n counts all lines of the section, including the first, which holds P, the lines per parameter.
// With n = 17 and P = 7 there are two parameters, and the remainder of 3 is the P line, the speed
// and the banner flag. restants tracks the lines still to consume.
void litAnimation(TlecteurKw3& f, TreglagesFourier& r, int n) {
  const int P = entierLu(f, 0);
  int restants = n - 1;
  if (P > 0) {
    const int k = std::min(n / P, 13);
    r.paramAnim.assign(static_cast<std::size_t>(k), TparamAnimFourier{});
    for (auto& p : r.paramAnim) {
      int lus = 0;
      // Reads a field only while the parameter has lines left. With P = 5, log and valeur keep
      // their defaults; with P = 9, two lines are skipped after the seven known fields.
      auto ligne = [&](auto lire) {
        if (lus < P) {
          lire();
          ++lus;
        }
      };
      ligne([&] { p.pas = reel(f, p.pas); });
      ligne([&] { p.nom = f.LitDonneeTexte(); });
      ligne([&] { p.debut = reel(f, p.debut); });
      ligne([&] { p.fin = reel(f, p.fin); });
      ligne([&] { p.active = f.LitBooleen(); });
      ligne([&] { p.log = f.LitBooleen(); });
      ligne([&] { p.valeur = reel(f, p.valeur); });
      if (P > lus) f.PasseLignes(P - lus);
      restants -= P;
    }
    // The remainder includes the P line already read, hence the tests above 1 for the speed and
    // above 2 for the banner.
    const int reste = n % P;
    if (reste > 1 && restants > 0) {
      r.vitesseAnim = std::clamp(entierLu(f, r.vitesseAnim), 1, 18);
      --restants;
    }
    if (reste > 2 && restants > 0) {
      r.bandeau = f.LitBooleen();
      --restants;
    }
  }
  // Also handles a P that is zero, negative or unreadable: no parameter is read and the rest of
  // the section is skipped.
  if (restants > 0) f.PasseLignes(restants);
  // No line holds this flag: the writer produces the section only for an active animation, so its
  // presence is what switches it on.
  r.animation = true;
}

}  // namespace

void EcritConfigFourier(TecrivainKw3& f, const TreglagesFourier& r, const TgrapheKor& g) {
  // With no Y name nothing at all is written, not even the drawings or the window placement.
  if (r.ListeY.empty()) return;
  const std::size_t n = std::min(r.ListeY.size(), MaxY);
  f.sousSection(static_cast<int>(n), "Y");
  for (std::size_t i = 0; i < n; ++i) f.ecritTexte(r.ListeY[i]);
  if (r.animation && !r.paramAnim.empty()) {
    const int k = static_cast<int>(r.paramAnim.size());
    // The announced count must match the lines that follow: two parameters give 17, that is 1 for
    // the length, 14 for the fields and 2 for the speed and banner.
    f.sousSection(LignesParParametre * k + 3, "ANIMATION");
    f.ecritEntier(LignesParParametre);
    for (const auto& p : r.paramAnim) {
      f.ecritReel(p.pas);
      f.ecritTexte(p.nom);
      f.ecritReel(p.debut);
      f.ecritReel(p.fin);
      f.ecritBooleen(p.active);
      f.ecritBooleen(p.log);
      f.ecritReel(p.valeur);
    }
    f.ecritEntier(r.vitesseAnim);
    f.ecritBooleen(r.bandeau);
  }
  f.sousSection(1, "F");
  f.ecritTexte(r.nomFrequence);
  // The eighteen lines below must stay in the order of the cases in litOptions, since nothing else
  // identifies them.
  f.sousSection(NbreOptions, "OPTIONS");
  f.ecritBooleen(r.superposePage);
  f.ecritEntier(r.graduation);
  // The window function, as the XML document keeps it (older documents
  // hold 0 there, and readers that take the line as a Boolean ignore it).
  f.ecritEntier(r.fenetre);
  f.ecritReel(r.MinidB);
  f.ecritEntier(r.nmes);
  f.ecritEntier(std::lround(r.precision * 1000));
  f.ecritBooleen(r.enveloppe);
  f.ecritBooleen(r.sonagramme);
  f.ecritBooleen(r.optimiseNbreHarm);
  f.ecritEntier(r.ordonnee);
  f.ecritBooleen(r.continuInclus);
  f.ecritBooleen(r.temps);
  f.ecritEntier(r.hauteurTemps);
  f.ecritEntier(r.decadedB);
  f.ecritEntier(r.nbreHarmAff);
  f.ecritReel(r.pasSonAff);
  f.ecritEntier(r.pasSonCalcul);
  f.ecritReel(r.freqSonMax);
  // The peaks table and labels as shown: a sub-section of its own, which
  // older readers pass over.
  f.sousSection(2, motTableau);
  f.ecritBooleen(r.tableau);
  f.ecritBooleen(r.harmoniques);
  for (const auto& d : g.Dessins) {
    // NbreData must agree with the number of lines Store writes, because the reader hands this
    // count to Load.
    f.sousSection(d->NbreData(), "DESSIN");
    d->Store(f);
  }
  if (r.avecPlacement) EcritDispositionFenetre(f, {r.etat, r.haut, r.gauche, r.largeur, r.hauteur});
}

void LitConfigFourier(TlecteurKw3& f, TreglagesFourier& r, TgrapheKor& g) {
  bool premierY = true;
  // A document without a TABLEAU section thus loads with the table off, whatever was shown before;
  // harmoniques keeps its setting.
  r.tableau = false;
  while (!f.ligneLue.empty() && f.ligneLue[0] == '&') {
    const int n = f.NbreSection(1 << 20);
    const std::string mot(MotSection(f.ligneLue));
    if (mot == "Y") {
      // Only the first Y section clears the list, so several in one document add up.
      if (premierY) r.ListeY.clear();
      premierY = false;
      for (int k = 0; k < n; ++k) {
        // Each name is read even when the list is full, so that the section is consumed to its
        // end.
        const std::string nom = f.LitDonneeTexte();
        if (r.ListeY.size() < MaxY) r.ListeY.push_back(nom);
      }
    } else if (mot == "ANIMATION") {
      litAnimation(f, r, n);
    } else if (mot == "OPTIONS") {
      litOptions(f, r, n);
    } else if (mot == "FENETRE") {
      // Starting from the current placement lets a short section change only the values it holds.
      int v[5] = {r.etat, r.haut, r.gauche, r.largeur, r.hauteur};
      for (int k = 0; k < std::min(n, 5); ++k) v[k] = std::clamp(entierLu(f, v[k]), -100000, 100000);
      if (n > 5) f.PasseLignes(n - 5);
      r.etat = std::clamp(v[0], 0, 2);
      r.haut = v[1];
      r.gauche = v[2];
      r.largeur = v[3];
      r.hauteur = v[4];
      // Marks the placement as known, which makes EcritConfigFourier write it again.
      r.avecPlacement = true;
    } else if (mot == motTableau) {
      if (n >= 1) r.tableau = f.LitBooleen();
      if (n >= 2) r.harmoniques = f.LitBooleen();
      if (n > 2) f.PasseLignes(n - 2);
    } else if (mot == "F") {
      if (n >= 1) r.nomFrequence = f.LitDonneeTexte();
      if (n > 1) f.PasseLignes(n - 1);
    } else if (mot == "DESSIN") {
      auto d = std::make_unique<Tdessin>(&g);
      d->Load(f, n);
      g.Dessins.push_back(std::move(d));
    } else {
      // The announced count is enough to pass over a section whose word is unknown.
      f.PasseLignes(n);
    }
    // Loads the next heading. Each branch must have consumed exactly its section's lines, or a
    // data line would land here and end the loop early.
    f.LitLigne();
  }
}

// The animation, the window placement, nmes and the drawings get no node here, unlike in the text
// form.
void EcritConfigFourierXML(pugi::xml_node e, const TreglagesFourier& r) {
  EcritNoeudStr(e, "Y", TexteDelimite(r.ListeY, ' '));
  EcritNoeudStr(e, "X", r.nomFrequence);
  EcritNoeudBool(e, "SuperPage", r.superposePage);
  EcritNoeudInt(e, "Graduation", r.graduation);
  EcritNoeudInt(e, "FENETRE", r.fenetre);
  EcritNoeudFloat(e, "MinidB", r.MinidB);
  // Two nodes share this name: first the thousandths, then the fraction. The reader goes through
  // nodes in order and keeps the last readable one, so for 0.01 it meets 10, then 0.01. The
  // fraction must stay second.
  EcritNoeudInt(e, "PrecisionFFT", std::lround(r.precision * 1000));
  EcritNoeudBool(e, "EnveloppeSpectre", r.enveloppe);
  EcritNoeudFloat(e, "PrecisionFFT", r.precision);
  EcritNoeudBool(e, "SonagrammeBtn", r.sonagramme);
  EcritNoeudBool(e, "NbreHarmOpt", r.optimiseNbreHarm);
  EcritNoeudInt(e, "TypeOrdonnee", r.ordonnee);
  EcritNoeudBool(e, "ContinuInclus", r.continuInclus);
  EcritNoeudBool(e, "TempsBtn", r.temps);
  EcritNoeudInt(e, "DecadedB", r.decadedB);
  EcritNoeudInt(e, "NbreHarmAff", r.nbreHarmAff);
  EcritNoeudFloat(e, "PasSonagrammeAff", r.pasSonAff);
  EcritNoeudInt(e, "PasSonCalcul", r.pasSonCalcul);
  EcritNoeudInt(e, "HauteurTemps", r.hauteurTemps);
  EcritNoeudFloat(e, "FreqMaxSonagramme", r.freqSonMax);
  EcritNoeudBool(e, "TableauBtn", r.tableau);
  EcritNoeudBool(e, "HarmoniquesAff", r.harmoniques);
}

// Nodes are matched by name, so their order is free except where a name repeats, when the later
// one prevails. A missing node keeps the current setting, apart from tableau, which is switched
// off first.
void LitConfigFourierXML(pugi::xml_node e, TreglagesFourier& r) {
  r.tableau = false;
  for (pugi::xml_node n = e.first_child(); n; n = n.next_sibling()) {
    // Siblings also include text and comments, which carry no setting.
    if (n.type() != pugi::node_element) continue;
    const std::string_view nom = n.name();
    if (nom == "Y") {
      r.ListeY = DecoupeDelimite(LitNoeudStr(n), ' ');
      if (r.ListeY.size() > MaxY) r.ListeY.resize(MaxY);
    } else if (nom == "X") {
      r.nomFrequence = LitNoeudStr(n);
    } else if (nom == "SuperPage") {
      r.superposePage = LitNoeudBool(n);
    } else if (nom == "Graduation") {
      r.graduation = std::clamp(LitNoeudInt(n), 0, 4);
    } else if (nom == "FENETRE") {
      // Unlike the third line of OPTIONS, where 0 leaves the window function unchanged, 0 is taken
      // here as a value.
      r.fenetre = std::clamp(LitNoeudInt(n), 0, 4);
    } else if (nom == "MinidB") {
      reelXML(n, r.MinidB);
    } else if (nom == "PrecisionFFT") {
      reelXML(n, r.precision);
    } else if (nom == "EnveloppeSpectre") {
      r.enveloppe = LitNoeudBool(n);
    } else if (nom == "SonagrammeBtn") {
      r.sonagramme = LitNoeudBool(n);
    } else if (nom == "NbreHarmOpt") {
      r.optimiseNbreHarm = LitNoeudBool(n);
    } else if (nom == "TypeOrdonnee") {
      r.ordonnee = std::clamp(LitNoeudInt(n), 0, 2);
    } else if (nom == "ContinuInclus") {
      r.continuInclus = LitNoeudBool(n);
    } else if (nom == "TempsBtn") {
      r.temps = LitNoeudBool(n);
    } else if (nom == "TableauBtn") {
      r.tableau = LitNoeudBool(n);
    } else if (nom == "HarmoniquesAff") {
      r.harmoniques = LitNoeudBool(n);
    } else if (nom == "DecadedB") {
      r.decadedB = std::clamp(LitNoeudInt(n), 0, 4);
    } else if (nom == "NbreHarmAff") {
      r.nbreHarmAff = std::clamp(LitNoeudInt(n), 0, 32);
    } else if (nom == "PasSonagrammeAff") {
      reelXML(n, r.pasSonAff);
    } else if (nom == "PasSonCalcul") {
      r.pasSonCalcul = bornePasCalcul(LitNoeudInt(n));
    } else if (nom == "HauteurTemps") {
      r.hauteurTemps = std::clamp(LitNoeudInt(n), 1, 10000);
    } else if (nom == "FreqMaxSonagramme") {
      reelXML(n, r.freqSonMax);
    }
  }
}
