/*
 * Builds a tick label from a day count by rounding it to whole milliseconds, splitting that into a
 * calendar date and a time of day, then reading the format one run of equal letters at a time.
 * NomMoisCourt supplies the month text. A value that is not finite or overflows the millisecond
 * count gives an empty label.
 */
#include "graph/formatdate.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/entier.h"
#include "numeric/uniteaffiche.h"

namespace {

constexpr std::string_view moisCourts[12] = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                            "juil.", "août", "sept.", "oct.", "nov.", "déc."};

void deuxChiffres(std::string& s, long long v) {
  if (v < 10) s += '0';
  s += std::to_string(v);
}

}  // namespace

std::string_view NomMoisCourt(int mois) {
  if (mois < 1 || mois > 12) return {};
  return moisCourts[mois - 1];
}

std::string FormateDateAxe(std::string_view format, double jours) {
  constexpr std::int64_t msJour = 86400000;
  constexpr auto invalide = std::numeric_limits<std::int64_t>::min();
  if (!std::isfinite(jours)) return {};
  // Rounding before the split keeps a value computed just under an hour, such as 7/24, from
  // showing 06:59.
  const std::int64_t total = arrondiEntier64(jours * static_cast<double>(msJour), invalide);
  if (total == invalide || total == std::numeric_limits<std::int64_t>::max()) return {};
  std::int64_t j = total / msJour;
  std::int64_t ms = total % msJour;
  // Division truncates towards zero, so a time before day 0 is carried back: -0.25 gives j = -1
  // and 64800000 ms, which is 18:00.
  if (ms < 0) {
    ms += msJour;
    --j;
  }
  int annee = 0, mois = 0, jour = 0;
  DateDeJour(j, annee, mois, jour);
  const std::int64_t s = ms / 1000;
  const long long heure = s / 3600, minute = (s / 60) % 60, seconde = s % 60;

  std::string r;
  bool apresHeure = false;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '"') {
      const std::size_t fin = format.find('"', i + 1);
      const std::size_t n = (fin == std::string_view::npos ? format.size() : fin) - i - 1;
      r.append(format.substr(i + 1, n));
      // Without a closing quote this steps past the end and the loop stops.
      i += n + 2;
      continue;
    }
    std::size_t n = 1;
    while (i + n < format.size() && format[i + n] == c) ++n;
    const std::string_view suite = format.substr(i + n);
    switch (c) {
      case 'd': deuxChiffres(r, jour); break;
      case 'h':
        deuxChiffres(r, heure);
        apresHeure = true;
        break;
      case 's': deuxChiffres(r, seconde); break;
      case 'm':
        if (n >= 3) r.append(NomMoisCourt(mois));
        else if (apresHeure || suite.find('s') != std::string_view::npos) deuxChiffres(r, minute);
        else deuxChiffres(r, mois);
        break;
      default: r.append(format.substr(i, n)); break;
    }
    if (c == 'd' || c == 'm' || c == 's') apresHeure = false;
    i += n;
  }
  return r;
}
