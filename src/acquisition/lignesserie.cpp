/*
 * Received bytes go through TassembleurLignes::ajoute, which holds the unfinished line between
 * calls, so a chunk may stop anywhere in a line. DecoupeChamps then splits a finished line and
 * ChampEntier reads a field as an integer, while commands take the opposite path through
 * EncodeCommande. The free functions keep no state between calls.
 */
#include "acquisition/lignesserie.h"

#include <algorithm>
#include <charconv>

#include "numeric/fichiertexte.h"
#include "numeric/litnombre.h"

bool CaracLigneSerie(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  switch (c) {
    case 10: case 13: case '+': case ',': case '-': case '.': case ';': case 'E': case 'e':
      return true;
    default:
      return false;
  }
}

void TassembleurLignes::ajoute(std::string_view octets, std::vector<std::string>& lignes) {
  for (const char ch : octets) {
    const auto c = static_cast<unsigned char>(ch);
    // The verdict comes before any filtering, so bytes of a line being dropped still update it. An
    // unexpected byte above 32 raises the warning but is stored all the same.
    const bool attendu = CaracLigneSerie(c);
    dernierAttendu_ = attendu;
    if (!attendu) avertissement_ = true;
    // With CR LF, CR delivers the line and LF finds courante_ empty, so nothing is added twice.
    // Either byte also ends the dropping of a long line.
    if (c == 13 || c == 10) {
      if (!ignoreJusquaFin_ && !courante_.empty()) lignes.push_back(courante_);
      courante_.clear();
      ignoreJusquaFin_ = false;
      continue;
    }
    if (ignoreJusquaFin_) continue;
    if (c > 32 || (garderEspaces_ && c == 32)) {
      if (courante_.size() >= TailleMaxLigne) {
        // No end after 4 KiB: the line is dropped up to its end.
        courante_.clear();
        ignoreJusquaFin_ = true;
        avertissement_ = true;
        ++tropLongues_;
        continue;
      }
      courante_.push_back(ch);
    }
  }
}

bool TassembleurLignes::prendAvertissement() {
  const bool a = avertissement_;
  avertissement_ = false;
  return a;
}

std::vector<std::string> DecoupeChamps(std::string_view ligne) {
  std::vector<std::string> champs;
  if (ligne.empty()) return champs;
  std::size_t i = 0;
  while (true) {
    std::string champ;
    if (i < ligne.size() && ligne[i] == '"') {
      const std::size_t fin = ligne.find('"', i + 1);
      if (fin == std::string_view::npos) {
        // Without a closing quote, the rest of the line becomes the field, commas included.
        champ = std::string(ligne.substr(i + 1));
        i = ligne.size();
      } else {
        champ = std::string(ligne.substr(i + 1, fin - i - 1));
        i = fin + 1;
      }
      // Anything between the closing quote and the comma stays with the field.
      const std::size_t virgule = ligne.find(',', i);
      const std::size_t bout = virgule == std::string_view::npos ? ligne.size() : virgule;
      champ += std::string(ligne.substr(i, bout - i));
      i = bout;
    } else {
      const std::size_t virgule = ligne.find(',', i);
      const std::size_t bout = virgule == std::string_view::npos ? ligne.size() : virgule;
      champ = std::string(ligne.substr(i, bout - i));
      i = bout;
    }
    champs.push_back(std::move(champ));
    if (i >= ligne.size()) break;
    ++i;  // the comma
    if (i == ligne.size()) {
      champs.emplace_back();  // a final comma: a last empty field
      break;
    }
  }
  return champs;
}

bool ChampEntier(std::string_view champ, long long& valeur) {
  // The length test comes first, so a field with blanks around it leaves valeur untouched.
  return RogneBlancs(champ).size() == champ.size() && TexteEntier(champ, valeur);
}

std::string EncodeCommande(std::string_view texte, tTerminateur terminateur) {
  std::string s = Utf8VersCp1252(texte);
  switch (terminateur) {
    case tTerminateur::tNone: break;
    case tTerminateur::tCR: s += '\r'; break;
    case tTerminateur::tLF: s += '\n'; break;
    case tTerminateur::tCRLF: s += "\r\n"; break;
  }
  return s;
}

std::string EncodeCommandeOscillo(std::string_view texte) { return EncodeCommande(texte, tTerminateur::tLF); }

int VitesseValide(long long baud) {
  for (const int v : vitessesBaud)
    if (v == baud) return v;
  return 9600;
}

bool PortCarteProbable(const std::string& nom) {
  const std::size_t barre = nom.rfind('/');
  const std::string_view base = std::string_view(nom).substr(barre == std::string::npos ? 0 : barre + 1);
  return base.starts_with("ttyACM") || base.starts_with("ttyUSB");
}

// With /dev/ttyS0 and /dev/ttyUSB0 listed and no saved name, the second is chosen although it
// comes later.
std::string ChoixPort(const std::string& nomIni, const std::vector<std::string>& ports) {
  if (!nomIni.empty() && std::find(ports.begin(), ports.end(), nomIni) != ports.end()) return nomIni;
  for (const std::string& p : ports)
    if (PortCarteProbable(p)) return p;
  return ports.empty() ? std::string() : ports.front();
}
