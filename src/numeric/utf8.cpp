/*
 * Cuts UTF-8 text into characters, converts it to and from code points, and recognises and
 * converts UTF-16. tailleCar fixes the length of a step, and the functions that count, slice or
 * decode advance by it, so they agree on where characters begin even in malformed text. valide
 * does not use it: it applies its own stricter lead-byte test. depuisUtf16 joins surrogate pairs,
 * then hands the longer forms to encode. Nothing is kept between calls.
 */
#include "numeric/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace utf8 {

std::size_t tailleCar(std::string_view s, std::size_t octet) {
  // Zero is returned only at or past the end. The walking loops test i < s.size() first, so their
  // step is at least 1 and they terminate.
  if (octet >= s.size()) return 0;
  const unsigned char c = static_cast<unsigned char>(s[octet]);
  std::size_t n = 1;
  // F8..FF fail this test and fall into the E0 branch, which gives them 1; a continuation byte
  // 80..BF matches no branch and keeps 1.
  if (c >= 0xF0 && c < 0xF8) n = 4;
  else if (c >= 0xE0) n = (c < 0xF0) ? 3 : 1;
  else if (c >= 0xC0) n = 2;
  // A sequence cut off by the end of the text is split into single bytes: E2 82 alone announces 3
  // bytes, has 2, and so counts as two characters.
  if (octet + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[octet + k]) & 0xC0) != 0x80) return 1;
  return n;
}

char32_t lit(std::string_view s, std::size_t& octet) {
  const std::size_t n = tailleCar(s, octet);
  // At the end octet does not move. A NUL byte also gives 0, so a caller must test the position,
  // not the result, to know when to stop.
  if (n == 0) return 0;
  const unsigned char c = static_cast<unsigned char>(s[octet]);
  char32_t r;
  switch (n) {
    case 1: r = c; break;
    // The mask removes the length bits of the lead byte, then each following byte adds six bits.
    // C3 A9 gives 3, then 3 * 64 + 41 = 233, which is U+00E9.
    case 2: r = c & 0x1F; break;
    case 3: r = c & 0x0F; break;
    default: r = c & 0x07; break;
  }
  for (std::size_t k = 1; k < n; ++k)
    r = (r << 6) | (static_cast<unsigned char>(s[octet + k]) & 0x3F);
  octet += n;
  return r;
}

std::size_t longueur(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += tailleCar(s, i)) ++n;
  return n;
}

std::size_t octetDe(std::string_view s, std::size_t car) {
  std::size_t i = 0;
  while (car > 0 && i < s.size()) {
    i += tailleCar(s, i);
    --car;
  }
  return i;
}

std::size_t carDe(std::string_view s, std::size_t octet) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += tailleCar(s, i)) {
    // The character holding octet is the first one that ends beyond it. In "aé", octet 2 is the
    // second byte of é: a ends at 1, é at 3, so the result is 1. An octet past the end gives the
    // number of characters.
    if (i + tailleCar(s, i) > octet) return n;
    ++n;
  }
  return n;
}

std::string sousChaine(std::string_view s, std::size_t index, std::size_t n) {
  // octetDe stops at s.size() at the latest, so substr cannot throw for an index beyond the text;
  // the result is then empty.
  const std::size_t debut = octetDe(s, index);
  if (n == std::string::npos) return std::string(s.substr(debut));
  std::size_t fin = debut;
  while (n > 0 && fin < s.size()) {
    fin += tailleCar(s, fin);
    --n;
  }
  return std::string(s.substr(debut, fin - debut));
}

std::string abrege(std::string_view s, std::size_t n) {
  const std::size_t fin = octetDe(s, n);
  // The mark comes on top of the n characters, so a shortened text holds n + 1.
  return fin >= s.size() ? std::string(s) : std::string(s.substr(0, fin)) + "\u2026";
}

std::u32string decode(std::string_view s) {
  std::u32string r;
  // A code point takes at least one byte, so this capacity is enough.
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) r.push_back(lit(s, i));
  return r;
}

std::string encode(char32_t c) {
  std::string r;
  // One to four bytes carry 7, 11, 16 or 21 bits, highest bits first. 0x20AC takes the three-byte
  // branch: E0 | 2, 80 | 2, 80 | 2C, which gives E2 82 AC.
  if (c < 0x80) {
    r.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    r.push_back(static_cast<char>(0xC0 | (c >> 6)));
    r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    r.push_back(static_cast<char>(0xE0 | (c >> 12)));
    r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    r.push_back(static_cast<char>(0xF0 | (c >> 18)));
    r.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return r;
}

std::string encode(std::u32string_view s) {
  std::string r;
  for (char32_t c : s) r += encode(c);
  return r;
}

std::vector<std::string> caracteres(std::string_view s) {
  std::vector<std::string> r;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = tailleCar(s, i);
    r.emplace_back(s.substr(i, n));
    i += n;
  }
  return r;
}

bool valide(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // ASCII passed eight bytes at a time.
    for (std::uint64_t huit; i + 8 <= s.size(); i += 8) {
      // memcpy allows a read at an unaligned address. The mask holds the top bit of each byte, so
      // the byte order of the machine does not matter.
      std::memcpy(&huit, s.data() + i, 8);
      if (huit & 0x8080808080808080u) break;
    }
    // The eight-byte loop may have consumed the whole text; without this exit s[i] would read past
    // its end.
    if (i >= s.size()) break;
    const auto c = static_cast<unsigned char>(s[i]);
    // suite is the number of continuation bytes expected. C0 and C1 are refused because they could
    // only spell values below 0x80, and F5 upwards because they start above U+10FFFF.
    std::size_t suite = 0;
    if (c < 0x80) suite = 0;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2) suite = 1;
    else if ((c & 0xF0) == 0xE0) suite = 2;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4) suite = 3;
    else return false;
    for (std::size_t k = 1; k <= suite; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += suite + 1;
  }
  return true;
}

Tutf16 ordreUtf16(std::string_view debut) {
  if (debut.size() >= 2) {
    if (debut[0] == '\xFF' && debut[1] == '\xFE') return Tutf16::petitBoutiste;
    if (debut[0] == '\xFE' && debut[1] == '\xFF') return Tutf16::grandBoutiste;
  }
  // Without a mark: most of the first characters hold a NUL byte, all on
  // the same side.
  const std::size_t paires = std::min<std::size_t>(debut.size(), 4096) / 2;
  std::size_t avant = 0, apres = 0;
  for (std::size_t k = 0; k < paires; ++k) {
    avant += debut[2 * k] == '\0';
    apres += debut[2 * k + 1] == '\0';
  }
  if (paires == 0) return Tutf16::aucun;
  // At least half of the pairs must have their NUL on this side, and more than four times as many
  // as on the other. With 100 ASCII pairs in little-endian order, apres is 100 and avant 0. Data
  // full of zeros on both sides fails both tests.
  if (2 * apres >= paires && avant * 4 < apres) return Tutf16::petitBoutiste;
  if (2 * avant >= paires && apres * 4 < avant) return Tutf16::grandBoutiste;
  return Tutf16::aucun;
}

std::string depuisUtf16(std::string_view s, Tutf16 ordre) {
  // aucun is read as little-endian.
  const bool petit = ordre != Tutf16::grandBoutiste;
  // Reads two bytes without a check: the caller guarantees i + 1 < s.size().
  auto unite = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
    return petit ? char32_t(a | (b << 8)) : char32_t((a << 8) | b);
  };
  std::string r;
  r.reserve(s.size() / 2 + s.size() / 8);
  std::size_t i = s.size() >= 2 && unite(0) == 0xFEFF ? 2 : 0;
  for (; i + 1 < s.size(); i += 2) {
    char32_t c = unite(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size()) {
      const char32_t d = unite(i + 2);
      if (d >= 0xDC00 && d <= 0xDFFF) {
        // Each half brings ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
        // step below skips the second half, which would otherwise be read again as a lone
        // surrogate.
        c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        i += 2;
      }
    }
    // A joined pair is already at 0x10000 or more, so only lone halves are replaced here.
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    // Short forms are appended directly, which spares the temporary string that encode returns.
    if (c < 0x80) {
      r += static_cast<char>(c);
    } else if (c < 0x800) {
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      r += encode(c);
    }
  }
  if (i < s.size()) r += encode(char32_t{0xFFFD});
  return r;
}

}  // namespace utf8
