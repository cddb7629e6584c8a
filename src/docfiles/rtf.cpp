/*
 * Collects lines of text in the shared Editor and puts them on the clipboard both as plain text
 * and as RTF. The usual sequence is RazRTF, some of the Ajoute functions, then EnvoieRTF, which
 * renders the same lines twice; EnvoieGrille runs it whole for one grid. Content stays in Editor
 * after sending, so a new text must start with RazRTF.
 */
#include "docfiles/rtf.h"

#include <algorithm>

#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

TediteurRTF Editor;
std::string dernierRTF;

namespace {

// Only the plain text reaches the clipboard here; the RTF is kept in dernierRTF.
void defautPressePapier(const std::string& texte, const std::string& rtf) {
  dernierRTF = rtf;
  EcritPressePapier(texte);
}

// RTF takes a signed 16-bit number: 8364 stays as it is, 55357 becomes -10179. The "?" is what a
// reader without Unicode shows instead.
void ajouteUnicode(std::string& r, int code) {
  if (code > 32767) code -= 65536;
  r += "\\u" + std::to_string(code) + "?";
}

}  // namespace

std::function<void(const std::string&, const std::string&)> ecritPressePapierRiche = defautPressePapier;

void RazEtatRTF() {
  Editor = TediteurRTF();
  dernierRTF.clear();
  ecritPressePapierRiche = defautPressePapier;
}

void RazRTF() { Editor.lignes.clear(); }

void AjouteMemo(const std::vector<std::string>& memo) {
  Editor.Ajoute("");
  for (const auto& l : memo) Editor.Ajoute(l);
  Editor.Ajoute("");
}

void AjouteStringList(const std::vector<std::string>& liste) {
  Editor.taille = 10;
  Editor.Ajoute("");
  for (const auto& l : liste) Editor.Ajoute(l);
}

void AjouteGrid(const TgrilleTexte& grille) {
  Editor.taille = 8;
  Editor.Ajoute("");
  // Cells takes the column first. Column 0 is left out when its corner is empty, or when it is
  // headed "i" with nothing in the cell below.
  const bool sansPremiere =
      grille.Cells(0, 0).empty() || (grille.Cells(0, 0) == "i" && grille.Cells(0, 1).empty());
  const int premiere = sansPremiere ? 1 : 0;
  const int derniereLigne = grille.RowCount() - 1;
  if (!Permute) {
    for (int r = 0; r <= std::max(derniereLigne, 1); ++r) {
      std::string l;
      for (int c = premiere; c < grille.ColCount(); ++c) l += grille.Cells(c, r) + "\t";
      Editor.Ajoute(l);
    }
  } else {
    // Transposed output: each grid column becomes a line, in blocks of 9 rows. With 20 rows the
    // blocks are 0 to 8, 9 to 17 and 18 to 19.
    for (int r = 0; r <= derniereLigne; r += 9) {
      const int fin = std::min(r + 8, derniereLigne);
      for (int c = premiere; c < grille.ColCount(); ++c) {
        std::string l;
        for (int k = r; k <= fin; ++k) {
          if (k > r) l += '\t';
          l += grille.Cells(c, k);
        }
        Editor.Ajoute(l);
      }
    }
  }
  Editor.Ajoute("");
  Editor.taille = 10;
}

std::string TexteEditeur() {
  std::string r;
  for (std::size_t i = 0; i < Editor.lignes.size(); ++i) {
    if (i > 0) r += '\n';
    r += Editor.lignes[i].texte;
  }
  return r;
}

std::string RtfEditeur() {
  std::string r =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Segoe UI;}}"
      "\\pard\\tx0\\tx720\\tx1440\\tx2160\\tx2880\\tx3600\\tx4320\\tx5040\n";
  for (std::size_t i = 0; i < Editor.lignes.size(); ++i) {
    const TligneRTF& l = Editor.lignes[i];
    // \fs counts half-points, so size 8 is written as \fs16.
    r += "\\fs" + std::to_string(2 * l.taille) + " ";
    std::size_t p = 0;
    while (p < l.texte.size()) {
      const char32_t c = utf8::lit(l.texte, p);
      // These three characters are RTF syntax and would break the document if not escaped.
      if (c == U'\\' || c == U'{' || c == U'}') {
        r += '\\';
        r += static_cast<char>(c);
      } else if (c == U'\t') {
        r += "\\tab ";
      } else if (c < 0x80) {
        r += static_cast<char>(c);
      } else if (c <= 0xFFFF) {
        ajouteUnicode(r, static_cast<int>(c));
      } else {
        // Beyond 0xFFFF a surrogate pair is needed: U+1F600 gives v = 0xF600, then 0xD83D and
        // 0xDE00, written as -10179 and -8704.
        const char32_t v = c - 0x10000;
        ajouteUnicode(r, static_cast<int>(0xD800 + (v >> 10)));
        ajouteUnicode(r, static_cast<int>(0xDC00 + (v & 0x3FF)));
      }
    }
    // Written between lines only, so the pasted text does not end with an extra paragraph.
    if (i + 1 < Editor.lignes.size()) r += "\\par\n";
  }
  r += "}";
  return r;
}

void EnvoieRTF() {
  if (ecritPressePapierRiche) ecritPressePapierRiche(TexteEditeur(), RtfEditeur());
}

void EnvoieGrille(const TgrilleTexte& grille) {
  RazRTF();
  AjouteGrid(grille);
  auto& l = Editor.lignes;
  // AjouteGrid puts a blank line at each end; both are removed so that the paste starts at the
  // grid's first cell.
  if (!l.empty() && l.back().texte.empty()) l.pop_back();
  if (!l.empty() && l.front().texte.empty()) l.erase(l.begin());
  EnvoieRTF();
}

namespace {
[[maybe_unused]] const bool razEnregistreRtf = EnregistreRaz(RazEtatRTF);
}  // namespace
