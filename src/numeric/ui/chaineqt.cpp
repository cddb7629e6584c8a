#include "numeric/ui/chaineqt.h"

#include "numeric/utf8.h"

namespace {
constexpr char16_t baseOctetEchappe = 0xDC00;

// A lone low surrogate that stands for a byte (U+DC80..U+DCFF not after a
// high surrogate).
bool octetEchappe(QStringView s, qsizetype i) {
  const char16_t c = s[i].unicode();
  return c >= baseOctetEchappe + 0x80 && c <= baseOctetEchappe + 0xFF && (i == 0 || !s[i - 1].isHighSurrogate());
}
// One character's bytes in the shortest form, a code point that is no
// surrogate and not beyond U+10FFFF: what Qt reads as that character.
bool caractereBienForme(std::string_view c) {
  std::size_t octet = 0;
  const char32_t p = utf8::lit(c, octet);
  return octet == c.size() && (p < 0xD800 || p > 0xDFFF) && p <= 0x10FFFF && utf8::encode(p) == c;
}
}  // namespace

QString enQt(const std::string& s) {
  // Qt marks what it could not read with U+FFFD; a text without it is read whole.
  QString lu = QString::fromStdString(s);
  if (!lu.contains(QChar::ReplacementCharacter)) return lu;
  QString q;
  q.reserve(static_cast<qsizetype>(s.size()));
  const std::string_view v(s);
  std::size_t debutValide = 0;
  const auto verse = [&](std::size_t fin) {
    if (fin > debutValide)
      q += QString::fromUtf8(v.data() + debutValide, static_cast<qsizetype>(fin - debutValide));
  };
  for (std::size_t i = 0; i < v.size();) {
    const auto octet = static_cast<unsigned char>(v[i]);
    const std::size_t n = octet < 0x80 ? 1 : utf8::tailleCar(v, i);
    if (octet < 0x80 || (n > 1 && caractereBienForme(v.substr(i, n)))) {
      i += n;
      continue;
    }
    verse(i);
    q += QChar(static_cast<char16_t>(baseOctetEchappe + octet));
    debutValide = ++i;
  }
  verse(v.size());
  return q;
}

std::string enStd(const QString& s) {
  const QStringView v(s);
  qsizetype i = 0;
  while (i < v.size() && !octetEchappe(v, i)) ++i;
  if (i == v.size()) return s.toStdString();
  std::string r;
  r.reserve(static_cast<std::size_t>(v.size()));
  qsizetype debut = 0;
  for (i = 0; i < v.size(); ++i) {
    if (!octetEchappe(v, i)) continue;
    r += v.mid(debut, i - debut).toUtf8().toStdString();
    r += static_cast<char>(v[i].unicode() - baseOctetEchappe);
    debut = i + 1;
  }
  r += v.mid(debut).toUtf8().toStdString();
  return r;
}
