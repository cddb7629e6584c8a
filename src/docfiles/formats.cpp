/*
 * Maps file extensions to reader kinds, builds the file dialogs' filter texts and proposes export
 * names. Lookups go through FormatExtension, which upper-cases the extension and scans the table,
 * and an extension found in no row falls back to the text table reader. The filter lists are
 * separate from that table and meet it only in motifMajuscules, so a new format needs an entry in
 * both to be read and offered. EstExemple keeps proposed exports out of the examples folder.
 */
#include "docfiles/formats.h"

#include <filesystem>
#include <system_error>

#include "document/tables.h"
#include "numeric/dossiers.h"

namespace fs = std::filesystem;

namespace {

using L = Tlecteur;

// Changes ASCII letters only, independently of the locale; the bytes of accented UTF-8 letters
// pass through unchanged.
char majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string enMajuscules(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = majuscule(c);
  return r;
}

// A .M4V file opens as a text table but merges as a video: the File
// commands read it so. .KVD, .BMP.., .XLSX and .H5 merge through the table
// import.
const std::vector<Tformat> table = {
    {{".KW3"}, L::kw3, L::kw3, L::kw3, true},
    {{".KVD"}, L::kvd, L::kvd, L::tableur, true},
    {{".CSV"}, L::csv, L::csvPasco, L::csv},
    {{".CPT"}, L::cpt, L::cpt, L::cpt},
    {{".EPS"}, L::eps, L::eps, L::eps},
    {{".KXML"}, L::kxml, L::kxml, L::kxml, true},
    {{".LAB"}, L::lab, L::lab, L::lab},
    {{".XMBL", ".CMBL", ".QMBL"}, L::cmbl, L::cmbl, L::cmbl},
    {{".AVI", ".MP4", ".MPG", ".ASF", ".WMV", ".MOV", ".MPEG", ".MKV", ".WEBM", ".OGV"}, L::video, L::video, L::video},
    {{".M4V"}, L::tableur, L::tableur, L::video},
    {{".WAV", ".MP3", ".AAC", ".M4A"}, L::son, L::son, L::son},
    {{".XML"}, L::votable, L::votable, L::votable},
    {{".BMP", ".JPG", ".PNG", ".JPEG"}, L::image, L::image, L::tableur},
    {{".FIT", ".FITS"}, L::fits, L::fits, L::fits},
    {{".XLSX"}, L::xlsx, L::xlsx, L::tableur},
    {{".TXT"}, L::tableur, L::csvPasco, L::tableur},
    {{".H5"}, L::hdf5, L::hdf5, L::tableur},
};

// The order matters: fusion below copies entries 0, 1, 11 and 12 by position, so inserting a
// filter before them shifts what the merge dialog offers. This list must also stay defined above
// fusion, since both are initialised in order of definition.
const std::vector<TfiltreFichier> ouverture = {
    {"Korvanel Windows", {"kw3", "kxml"}},
    {"Tableur txt ou csv", {"txt", "csv"}},
    {"Excel", {"xlsx"}},
    {"Tracker", {"txt"}},
    {"Audio", {"wav", "mp3", "aac", "m4a"}},
    {"Video", {"avi", "mpg"}},
    {"Pasco capstone", {"csv", "txt"}, true},
    {"Jeulin", {"lab"}},
    {"CRAB", {"cpt"}},
    {"Logger", {"?mbl"}},
    {"CCD Micrelec", {"eps"}},
    {"Spectre FITS", {"fit", "fits"}},
    {"Votable IMCE", {"xml"}},
    {"Korvanel Dos", {"kvd"}},
    {"Keysight HDF", {"h5"}},
};

// The merge's first kind takes a name of every kind it reads (images
// aside), so that a name typed is taken whatever kind is shown.
const std::vector<TfiltreFichier> fusion = {
    {"Fichiers fusionnables", {"kw3", "kxml", "txt", "csv", "kvd", "xlsx", "h5", "?mbl", "eps", "cpt", "fit", "fits", "xml"}},
    ouverture[0], ouverture[1], ouverture[11], ouverture[12]};

const TfiltreFichier traitements = {"Korvanel", {"kw3"}};

const std::vector<TfiltreFichier> sauvegarde = {
    {"Korvanel", {"kw3"}, false, true},
    {"Texte avec tabulation", {"txt"}, false, true},
    {"OpenOffice, CSV", {"csv"}, false, true},
    {"Korvanel XML", {"kxml"}, false, true},
    {"Python", {"py"}, false, true},
};

// True when a row marked for upper case holds an extension of the pattern.
bool motifMajuscules(std::string_view motif) {
  // "kxml" matches the marked .KXML row and gives true; "?mbl" matches .XMBL, whose row is
  // unmarked, and gives false.
  for (const Tformat& f : table)
    for (std::string_view e : f.extensions)
      if (f.majuscules && MotifCorrespond(motif, e)) return true;
  return false;
}

}  // namespace

const std::vector<Tformat>& TableFormats() { return table; }

// The extensions in the table must be written in upper case, because only the argument is
// converted before the exact comparison. The pointer returned refers into the constant table and
// is not to be freed.
const Tformat* FormatExtension(std::string_view extension) {
  const std::string e = enMajuscules(extension);
  for (const Tformat& f : table)
    for (std::string_view x : f.extensions)
      if (x == e) return &f;
  return nullptr;
}

// For ".txt" the flag decides between tableur and csvPasco; for ".dat", which has no row, it has
// no effect.
Tlecteur LecteurOuverture(std::string_view extension, bool isPasco) {
  const Tformat* f = FormatExtension(extension);
  if (!f) return Tlecteur::tableur;
  return isPasco ? f->ouverturePasco : f->ouverture;
}

Tlecteur LecteurAjout(std::string_view extension) {
  const Tformat* f = FormatExtension(extension);
  return f ? f->fusion : Tlecteur::tableur;
}

std::string ExtensionMaj(const std::string& nom) {
  const std::size_t barre = nom.rfind('/');
  const std::size_t point = nom.rfind('.');
  // A dot before the last slash belongs to a folder: "/a.b/c" gives "", while "/a.b/c.tar.gz"
  // gives ".GZ".
  if (point == std::string::npos || (barre != std::string::npos && point < barre)) return {};
  return enMajuscules(std::string_view(nom).substr(point));
}

const std::vector<TfiltreFichier>& FiltresOuverture() { return ouverture; }
const std::vector<TfiltreFichier>& FiltresFusion() { return fusion; }
const TfiltreFichier& FiltreTraitements() { return traitements; }
const std::vector<TfiltreFichier>& FiltresSauvegarde() { return sauvegarde; }

bool MotifCorrespond(std::string_view motif, std::string_view extension) {
  if (extension.empty() || extension.front() != '.') return false;
  extension.remove_prefix(1);
  // Since '?' stands for exactly one character, lengths must agree: "?mbl" takes ".CMBL" but not
  // ".MBL".
  if (motif.size() != extension.size()) return false;
  for (std::size_t i = 0; i < motif.size(); ++i)
    if (motif[i] != '?' && majuscule(motif[i]) != majuscule(extension[i])) return false;
  return true;
}

std::string TexteFiltre(const TfiltreFichier& f) {
  std::string t = std::string(f.description) + " (";
  bool premier = true;
  auto ajoute = [&](std::string_view motif) {
    if (!premier) t += ' ';
    premier = false;
    t += "*.";
    t += motif;
  };
  for (std::string_view m : f.motifs) ajoute(m);
  // The second pass adds upper-case patterns after all the lower-case ones. For the first merge
  // filter it adds *.KW3, *.KXML and *.KVD only.
  for (std::string_view m : f.motifs)
    if (!f.ecriture && motifMajuscules(m)) ajoute(enMajuscules(m));
  return t + ")";
}

std::vector<std::string> TextesFiltres(const std::vector<TfiltreFichier>& f) {
  std::vector<std::string> r;
  r.reserve(f.size());
  for (const TfiltreFichier& x : f) r.push_back(TexteFiltre(x));
  return r;
}

// A file inside the program's examples folder: the shipped examples, which
// are the program's and never written over.
bool EstExemple(const std::string& nom) {
  if (nom.empty() || RepertoireExemples.empty()) return false;
  std::error_code e;
  // A path ending in a slash has an empty last component, which would match no component of a
  // file's path. The size test keeps the root "/" whole.
  std::string d = RepertoireExemples;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  // weakly_canonical resolves links and ".." yet accepts a file that does not exist yet; an error
  // on either path answers false.
  const fs::path dossier = fs::weakly_canonical(fs::path(d), e);
  if (e) return false;
  const fs::path fichier = fs::weakly_canonical(fs::path(nom), e);
  if (e) return false;
  auto f = fichier.begin();
  // Comparing component by component, not as text, keeps "/ex2/a" from counting as inside "/ex".
  for (const fs::path& partie : dossier) {
    if (f == fichier.end() || *f != partie) return false;
    ++f;
  }
  // Something must remain after the folder's own components, so the folder itself is not an
  // example.
  return f != fichier.end();
}

std::string NomExportPropose(std::string_view extension) {
  const std::string& nom = nomFichierDocument;
  if (nom.empty()) return RepertoireData;
  const fs::path p(nom);
  // stem removes only the last extension: "a.b.kw3" with ".py" becomes "a.b.py".
  const std::string fichier = p.stem().string() + std::string(extension);
  // A bare name without a folder also goes to the data folder, not to the current directory.
  if (EstExemple(nom) || !p.has_parent_path()) return JoinChemin(RepertoireData, fichier);
  return (p.parent_path() / fichier).string();
}
