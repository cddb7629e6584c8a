// Fuzz target of the number readers: plain numbers, typed numbers and small
// expressions, grid cells in each display format, durations, angles in
// degrees and minutes, SI prefix letters; each value read is then written
// back in every display format.
//
// Input: one format byte (its high bit chooses the decimal separator, '.'
// or ','; of its low seven bits b, display format = b % 10 and precision =
// 1 + b / 10 % 15), then the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harnais.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/uniteaffiche.h"

namespace {

constexpr int nbreFormats = 10;

void ecrit(double x, int precision) {
  for (int f = 0; f < nbreFormats; ++f) {
    volatile std::size_t n = NombreToStr(x, static_cast<TnombreFormat>(f), precision).size();
    (void)n;
  }
  volatile std::size_t n = FloatToStrPoint(x).size() + FormatDuree(x).size();
  (void)n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const unsigned b = donnees[0] & 0x7fu;
  const auto format = static_cast<TnombreFormat>(b % nbreFormats);
  const int precision = 1 + static_cast<int>(b / nbreFormats % 15);
  separateurDecimal = (donnees[0] & 0x80u) != 0 ? '.' : ',';
  const std::string s(harnais::texte(donnees + 1, taille - 1));

  ecrit(StrToReel(s), precision);
  double special = 0;
  if (LitValeurSpeciale(s, special)) ecrit(special, precision);
  try {
    ecrit(GetFloat(s), precision);
  } catch (const EGetFloatError&) {
  }
  try {
    ecrit(StrToValeur(s, format), precision);
  } catch (const EGetFloatError&) {
  } catch (const EConvertError&) {
  }
  try {
    ecrit(StrToDuree(s), precision);
  } catch (const EGetFloatError&) {
  } catch (const EConvertError&) {
  }
  try {
    ecrit(DegreMinuteToFloat(s), precision);
  } catch (const EGetFloatError&) {
  } catch (const EConvertError&) {
  }
  std::string t = s;
  SuffixeToExposant(t);
  ecrit(StrToReel(t), precision);
  t = s;
  SuffixeToExposantChiffre(t);
  ecrit(StrToReel(t), precision);
  return 0;
}
