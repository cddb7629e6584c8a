// File linked to a page (picture, sound or video): the accepted extensions,
// the naming rule (document name with "-" and the page number before the
// first '.' of the file's own name), the search of the file beside the
// document, and its copy when the document is saved under another name.
// The page routines are members of Tpage (page.h): AcquisitionAVI,
// NomFichierBitMap, VerifNomBitmap.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Extension of the file's own name, from its last '.', lower-cased (ASCII);
// "" when there is none.
std::string ExtensionMinuscule(const std::string& nom);
// ".avi", ".bmp", ".jpg", ".png", ".wav", ".mp4", ".mpg" (any case).
bool ExtensionLieeAcceptee(const std::string& nom);
// ".avi", ".mpg", ".mp4" (any case).
bool ExtensionVideo(const std::string& nom);
// nom with texte inserted before the first '.' of its own name (at the end
// when that name has no '.'); the folder is kept as it is.
std::string InsereAvantPoint(const std::string& nom, const std::string& texte);
// nom with its extension (from the last '.' of its own name) replaced.
std::string ChangeExtension(const std::string& nom, const std::string& extension);
// True when both names designate the same file: the same text (compared as
// Linux compares names: byte for byte, case-sensitive) or, for existing
// files, the same file reached by another path.
bool MemeFichier(const std::string& a, const std::string& b);

// The copy of a linked file tells how far it is (bytes copied, of total) a
// few times a second (at the first block, and once more at the end with
// fait == total) and is abandoned, the target untouched and the page
// linking the file where it lies, when the answer is false. The main
// window installs a progress box with "Annuler"; none by default.
using TprogressionCopieLiee = std::function<bool(std::uint64_t fait, std::uint64_t total)>;
void FixeProgressionCopieLiee(TprogressionCopieLiee progression);
const TprogressionCopieLiee& ProgressionCopieLiee();
// A copy killed on its way leaves a hidden part of the file beside the
// target, which the next start removes (EffaceEcrituresInterrompues,
// numeric/dossiers.h).
