// Fuzz target of the unit reader: one or two unit texts parsed, combined
// (product, quotient, power, root, sum, slope) and written back for display
// and LaTeX.
//
// Input: one choice byte, then the unit texts separated by a line feed.
// The choice byte gives the power of the power and root combinations
// (1 + byte % 4), the unit-prefix option ((byte / 4) % 2), the LaTeX mode
// ((byte / 8) % 2) and the display power of ten (byte / 16 * 3 - 24).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "harnais.h"
#include "numeric/enumerations.h"
#include "numeric/uniteaffiche.h"
#include "numeric/uniteker.h"

namespace {

template <class F>
void essaie(F&& f) {
  try {
    f();
  } catch (const EUniteError&) {
    // A unit that cannot be combined or shown: its own error.
  }
}

void affiche(Tunite& u, std::int8_t puissance) {
  essaie([&] { (void)u.NomAff(puissance); });
  essaie([&] { (void)u.UniteAxe(puissance, 1); });
  essaie([&] { (void)u.formatValeurEtUnite(1.5e3); });
  essaie([&] { (void)u.formatNomPrecisionUnite(0.123456, 0.0021); });
  essaie([&] { (void)u.FormatNomPenteUnite(-2.5e-4); });
  essaie([&] { (void)u.UniteLatex(); });
  (void)AjoutePrefixe(u.nomUnite(), puissance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  static const bool tables = [] {
    RazUnites();
    return true;
  }();
  (void)tables;
  const unsigned choix = donnees[0];
  const auto puiss = static_cast<std::int8_t>(1 + choix % 4);
  UniteSI = (choix / 4) % 2 != 0;
  modeLatex = (choix / 8) % 2 != 0;
  const auto puissanceAff = static_cast<std::int8_t>(static_cast<int>(choix / 16) * 3 - 24);

  const std::string_view texte = harnais::texte(donnees + 1, taille - 1);
  const std::size_t fin = texte.find('\n');
  Tunite a, b;
  a.setNomUnite(texte.substr(0, fin));
  b.setNomUnite(fin == std::string_view::npos ? std::string_view("s") : texte.substr(fin + 1));
  affiche(a, puissanceAff);

  Tunite r;
  essaie([&] { r.AdUnite('+', a, b); affiche(r, puissanceAff); });
  essaie([&] { r.AdUnite('-', a, b); affiche(r, puissanceAff); });
  essaie([&] { r.MulUnite('*', a, puiss); affiche(r, puissanceAff); });
  essaie([&] { r.MulUnite('/', a, puiss); affiche(r, puissanceAff); });
  essaie([&] { r = a; r.InverseUnite(); affiche(r, puissanceAff); });
  essaie([&] {
    Tunite u1 = a, u2 = b;
    r.VerifUniteEgale(u1, u2);
    affiche(r, puissanceAff);
  });
  for (Tgraduation gy : {gLin, gLog, gdB}) {
    Tunite ux = b, uy = a;
    r.UniteDerivee(ux, uy, gLin, gy);
    affiche(r, puissanceAff);
  }
  essaie([&] { r = a; r.VerifTaux(a, b); r.VerifUniteDonnee(a); });
  UniteSI = false;
  modeLatex = false;
  return 0;
}
