#include "editing/fichierlie.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "document/page.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"

namespace fs = std::filesystem;

namespace {

// Position of the own name (after the last '/').
std::size_t debutNomPropre(const std::string& nom) {
  const std::size_t barre = nom.rfind('/');
  return barre == std::string::npos ? 0 : barre + 1;
}

std::string dossierDe(const std::string& nom) { return nom.substr(0, debutNomPropre(nom)); }

std::string nomPropre(const std::string& nom) { return nom.substr(debutNomPropre(nom)); }

bool existe(const std::string& nom) {
  if (nom.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(nom), ec);
}

TprogressionCopieLiee progressionCopie;

// Copies source over cible through a temporary file beside cible: a failed
// or abandoned copy leaves cible as it was. The source is never touched.
bool copieFichier(const std::string& source, const std::string& cible, bool& abandonnee) {
  abandonnee = false;
  std::FILE* f = std::fopen(source.c_str(), "rb");
  if (!f) return false;
  std::error_code ec;
  const std::uint64_t total = fs::file_size(fs::path(source), ec);
  TEcritureAtomique sortie;
  bool ok = sortie.ouvre(cible);
  std::array<char, 1 << 16> tampon;
  std::uint64_t fait = 0;
  auto dit = std::chrono::steady_clock::now();
  while (ok) {
    const std::size_t n = std::fread(tampon.data(), 1, tampon.size(), f);
    if (n > 0) ok = sortie.ecrit(tampon.data(), n);
    fait += n;
    if (n < tampon.size()) {
      if (std::ferror(f)) ok = false;
      break;
    }
    // Told at the first block, then a few times a second.
    if (progressionCopie && (fait == n || std::chrono::steady_clock::now() - dit >= std::chrono::milliseconds(100))) {
      dit = std::chrono::steady_clock::now();
      if (!progressionCopie(fait, ec ? 0 : total)) {
        abandonnee = true;
        ok = false;
      }
    }
  }
  std::fclose(f);
  // The end told too: a progress box shown closes.
  if (progressionCopie && fait > 0) progressionCopie(total, total);
  if (!ok) {
    sortie.abandonne();
    return false;
  }
  return sortie.valide();
}

}  // namespace

std::string ExtensionMinuscule(const std::string& nom) {
  const std::size_t d = debutNomPropre(nom);
  const std::size_t point = nom.rfind('.');
  if (point == std::string::npos || point < d) return {};
  std::string e = nom.substr(point);
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return e;
}

bool ExtensionLieeAcceptee(const std::string& nom) {
  const std::string e = ExtensionMinuscule(nom);
  for (std::string_view a : {".avi", ".bmp", ".jpg", ".png", ".wav", ".mp4", ".mpg"})
    if (e == a) return true;
  return false;
}

bool ExtensionVideo(const std::string& nom) {
  const std::string e = ExtensionMinuscule(nom);
  return e == ".avi" || e == ".mpg" || e == ".mp4";
}

std::string InsereAvantPoint(const std::string& nom, const std::string& texte) {
  const std::size_t d = debutNomPropre(nom);
  std::size_t point = nom.find('.', d);
  if (point == std::string::npos) point = nom.size();
  return nom.substr(0, point) + texte + nom.substr(point);
}

std::string ChangeExtension(const std::string& nom, const std::string& extension) {
  const std::size_t d = debutNomPropre(nom);
  std::size_t point = nom.rfind('.');
  if (point == std::string::npos || point < d) point = nom.size();
  return nom.substr(0, point) + extension;
}

bool MemeFichier(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (a.empty() || b.empty()) return false;
  std::error_code ec1, ec2;
  const fs::path pa(a), pb(b);
  if (fs::exists(pa, ec1) && fs::exists(pb, ec2)) {
    std::error_code ec;
    const bool meme = fs::equivalent(pa, pb, ec);
    if (!ec) return meme;
  }
  std::error_code eca, ecb;
  const fs::path na = fs::absolute(pa, eca).lexically_normal();
  const fs::path nb = fs::absolute(pb, ecb).lexically_normal();
  return !eca && !ecb && na == nb;
}

bool Tpage::AcquisitionAVI() {
  return !FNomFichierBitMap.empty() && ExtensionVideo(FNomFichierBitMap);
}

std::string Tpage::NomFichierBitMap() {
  if (FNomFichierBitMap.empty() || !ExtensionLieeAcceptee(FNomFichierBitMap)) return {};
  if (existe(FNomFichierBitMap)) return FNomFichierBitMap;
  if (nomFichierDocument.empty()) return {};
  const std::string numero = std::to_string(Numero);
  const std::string ext = ExtensionMinuscule(FNomFichierBitMap);
  // The extension as the link writes it (the search keeps its case).
  const std::string extLien = FNomFichierBitMap.substr(FNomFichierBitMap.size() - ext.size());
  const std::string parDocument = ChangeExtension(nomFichierDocument, extLien);
  const std::string candidats[] = {
      dossierDe(nomFichierDocument) + nomPropre(FNomFichierBitMap),
      parDocument,
      InsereAvantPoint(parDocument, numero),
      InsereAvantPoint(parDocument, "-" + numero),
  };
  // The stored name changes only for a file that exists: a link whose file
  // is out of reach for a while is not lost.
  for (const std::string& c : candidats)
    if (existe(c)) {
      FNomFichierBitMap = c;
      return c;
    }
  return {};
}

namespace {

// The linked files copied for a document: a file linked to several pages
// (two transfers of one clip) is copied once, the other pages link to that
// copy.
struct TcopieLiee {
  std::string document, source, copie;
};
std::vector<TcopieLiee> copiesLiees;

}  // namespace

void Tpage::VerifNomBitmap(const std::string& NouveauNomFichierData) {
  // A document without a name yet (a transfer saved for the first time)
  // still takes its linked file along: only the name is written, and the
  // file is then searched beside the document.
  if (FNomFichierBitMap.empty() || NouveauNomFichierData.empty()) return;
  if (MemeFichier(NouveauNomFichierData, nomFichierAutoSauvegarde) ||
      MemeFichier(NouveauNomFichierData, nomFichierAvantGroupement))
    return;
  if (!ExtensionLieeAcceptee(FNomFichierBitMap)) return;
  const std::string numero = std::to_string(Numero);
  const std::string ext = ExtensionMinuscule(FNomFichierBitMap);
  const std::string extLien = FNomFichierBitMap.substr(FNomFichierBitMap.size() - ext.size());
  std::string actuel = FNomFichierBitMap;
  if (!existe(actuel)) {
    if (nomFichierDocument.empty()) return;
    const std::string parDocument = ChangeExtension(nomFichierDocument, extLien);
    const std::string candidats[] = {
        dossierDe(nomFichierDocument) + nomPropre(FNomFichierBitMap),
        InsereAvantPoint(parDocument, numero),
        InsereAvantPoint(parDocument, "-" + numero),
    };
    actuel.clear();
    for (const std::string& c : candidats)
      if (existe(c)) {
        actuel = c;
        break;
      }
    if (actuel.empty()) return;
  }
  // A file of the user's already in the document's folder goes with it as
  // it is (a copy beside it would double it). The copy the document made
  // under its former name is copied again under the new one.
  const bool copieDuDocument =
      !nomFichierDocument.empty() &&
      MemeFichier(actuel, InsereAvantPoint(ChangeExtension(nomFichierDocument, extLien), "-" + numero));
  if (!copieDuDocument && MemeFichier(dossierDe(actuel), dossierDe(NouveauNomFichierData))) {
    FNomFichierBitMap = actuel;
    return;
  }
  const std::string cible =
      InsereAvantPoint(ChangeExtension(NouveauNomFichierData, extLien), "-" + numero);
  if (MemeFichier(cible, actuel)) return;
  // Already the copy of another page of this document: it serves this page too.
  for (int k = 1; k <= NbrePages; ++k)
    if (MemeFichier(actuel, InsereAvantPoint(ChangeExtension(NouveauNomFichierData, extLien), "-" + std::to_string(k))))
      return;
  if (!copiesLiees.empty() && copiesLiees.back().document != NouveauNomFichierData) copiesLiees.clear();
  for (const TcopieLiee& c : copiesLiees)
    if (MemeFichier(c.source, actuel) && existe(c.copie)) {
      FNomFichierBitMap = c.copie;
      return;
    }
  // The linked file is copied, never moved: the user's file stays where it
  // is. A file already at the target is replaced only when the user agrees.
  std::error_code ec;
  if (fs::exists(fs::path(cible), ec) &&
      !ConfirmationFmt("Le fichier %s existe déjà. Le remplacer ?", cible)) {
    // The page links its own file, where it lies (its whole name is saved).
    FNomFichierBitMap = actuel;
    return;
  }
  bool abandonnee = false;
  if (!copieFichier(actuel, cible, abandonnee)) {
    // Abandoned by the user: the page keeps the file where it lies.
    if (!abandonnee) AfficheErreur("Impossible de copier " + actuel + " vers " + cible);
    FNomFichierBitMap = actuel;
    return;
  }
  copiesLiees.push_back({NouveauNomFichierData, actuel, cible});
  FNomFichierBitMap = cible;
}

void FixeProgressionCopieLiee(TprogressionCopieLiee progression) { progressionCopie = std::move(progression); }
const TprogressionCopieLiee& ProgressionCopieLiee() { return progressionCopie; }

