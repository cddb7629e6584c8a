/*
 * Turns the primary header and one row of samples of a FITS file into a page of wavelength and
 * intensity. Opening a file checks its first block, hands it to cfitsio, decodes the header cards
 * into a core record and checks that record against the file's size. Reading the samples relies on
 * that record for the row, the scale and the wavelength step, so it needs a core with one or two
 * axes. Both entry points share one reader, which turns exceptions into a false result with
 * erreurLecture set.
 */
#include "import/fits.h"

#include <fitsio.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "docfiles/litkvd.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"

namespace {

[[noreturn]] void erreurConversion(int code, const std::string& valeur, const char* genre) {
  throw EFitsException(code, "Error converting string <" + valeur + "> to " + genre + " value");
}

// The value of a card (fixed format).
std::string valeurCarte(std::string carte) {
  // Padding to 80 keeps the fixed columns tested below (8, 30 to 32) inside the string when a card
  // comes with its trailing blanks removed.
  carte.resize(80, ' ');
  std::string v;
  if (carte[8] == '=') {
    std::size_t i = 9;
    while (i < 80 && carte[i] == ' ') ++i;
    if (i >= 80) return {};
    if (carte[i] == '\'') {
      std::size_t j = i + 1;
      v = "'";
      while (j < 80) {
        // A doubled quote stands for one quote inside the text and does not end it. Both are kept
        // here and reduced to one further down, once the outer quotes are gone.
        if (carte[j] == '\'') {
          if (j + 1 < 80 && carte[j + 1] == '\'') {
            v += "''";
            j += 2;
            continue;
          }
          v += '\'';
          break;
        }
        v += carte[j++];
      }
    } else if (carte[i] == '/') {
      return {};
    } else {
      const std::size_t f = carte.find('/', i);
      v = carte.substr(i, f == std::string::npos ? std::string::npos : f - i);
    }
  } else {
    std::size_t i = 8;
    while (i < 10 && carte[i] == ' ') ++i;
    // Without an equals sign, the text runs to the end of the card unless a slash in column 31
    // (from 0), with a blank on either side, starts a comment.
    const bool fin31 = carte[31] == '/' && (carte[30] == ' ' || carte[32] == ' ');
    v = carte.substr(i, (fin31 ? 31 : 80) - i);
  }
  v = std::string(RogneEspaces(v));
  if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
    v = std::string(RogneEspaces(std::string_view(v).substr(1, v.size() - 2)));
    std::string r;
    // Each pair of quotes gives one: 'L''arc' has become L''arc at this point and leaves as L'arc.
    for (std::size_t k = 0; k < v.size(); ++k) {
      r += v[k];
      if (v[k] == '\'' && k + 1 < v.size() && v[k + 1] == '\'') ++k;
    }
    v = r;
  }
  return v;
}

bool logique(const std::string& v) {
  if (v == "T") return true;
  if (v == "F") return false;
  erreurConversion(2002, v, "Boolean");
}

std::int64_t entierFits(const std::string& v) {
  std::int64_t r = 0;
  if (!TexteEntier(v, r)) erreurConversion(2004, v, "Integer");
  return r;
}

// Accepts a decimal comma and the Fortran exponent letter: 1,5D3 is read as 1.5E3, which is 1500.
// NaN is the sign of a failed conversion, and the message quotes the text as it was in the card.
double reel(const std::string& v) {
  std::string s = v;
  std::replace(s.begin(), s.end(), ',', '.');
  std::replace(s.begin(), s.end(), 'D', 'E');
  const double r = StrToReel(s);
  if (std::isnan(r)) erreurConversion(2005, v, "Float");
  return r;
}

TBitPix bitPix(const std::string& v) {
  std::int64_t b = 0;
  // Text that is not an integer is raised again as 2003, so it gives the same code as an integer
  // that is no known sample format.
  try {
    b = entierFits(v);
  } catch (const EFitsException&) {
    erreurConversion(2003, v, "BitPix");
  }
  switch (b) {
    case 8: return bi08u;
    case 16: return bi16c;
    case 32: return bi32c;
    case 64: return bi64c;
    case -32: return bi32f;
    case -64: return bi64f;
    default: erreurConversion(2003, v, "BitPix");
  }
}

}  // namespace

// Two passes are made, because the NAXISn cards can be placed only once NAXIS is known. The shift
// to the first sample waits for the end of the cards, since CRVAL1, CDELT1 and CRPIX1 may come in
// any order: 500, 2 and 3 give 500 + (1 - 3) × 2 = 496.
THduCore DecodeEnTeteFits(const std::vector<std::string>& cartes) {
  THduCore c;
  std::vector<std::string> vus;
  double minWave = 0, maxWave = 0, crpix = 1;
  bool naxisVu = false;
  // The first card of a keyword wins. A repeated one is skipped before its value is converted, so
  // a malformed repeat raises nothing.
  auto premiere = [&](const std::string& k) {
    if (std::find(vus.begin(), vus.end(), k) != vus.end()) return false;
    vus.push_back(k);
    return true;
  };
  for (const std::string& carte : cartes) {
    const std::string k(RogneEspaces(carte.substr(0, std::min<std::size_t>(8, carte.size()))));
    if (k == "END") break;
    static const char* connus[] = {"SIMPLE", "BITPIX", "NAXIS", "BSCALE", "BZERO", "CRVAL1", "CDELT1",
                                   "CRPIX1", "CUNIT1", "XUNITS", "YUNITS", "MINWAVE", "MAXWAVE"};
    if (std::find_if(std::begin(connus), std::end(connus), [&](const char* x) { return k == x; }) == std::end(connus))
      continue;
    if (!premiere(k)) continue;
    const std::string v = valeurCarte(carte);
    if (k == "SIMPLE") c.Simple = logique(v);
    else if (k == "BITPIX") c.BitPix = bitPix(v);
    else if (k == "NAXIS") {
      const std::int64_t n = entierFits(v);
      // Checked before the vector is sized: a negative count would become a huge unsigned size.
      // Axes start at 0, so one whose card is absent stays 0 and is refused when the file is
      // opened.
      if (n < 0 || n > 999) throw EFitsException(3006, "Invalid core");
      c.NAxis = static_cast<int>(n);
      c.NAxisn.assign(static_cast<std::size_t>(n), 0);
      naxisVu = true;
    } else if (k == "BSCALE") c.BScale = reel(v);
    else if (k == "BZERO") c.BZero = reel(v);
    else if (k == "CRVAL1") c.Lambda0 = reel(v);
    else if (k == "CDELT1") c.DeltaLambda = reel(v);
    else if (k == "CRPIX1") crpix = reel(v);
    else if (k == "CUNIT1" || k == "XUNITS") c.uniteX = v;
    else if (k == "YUNITS") {
      c.uniteY = v;
      // Only the intensity unit gets the Greek letter. The wavelength unit must stay "um", the
      // spelling that facteurLongueurOnde compares with.
      if (auto p = c.uniteY.find("um"); p != std::string::npos) c.uniteY.replace(p, 1, "\u03BC");
    } else if (k == "MINWAVE") minWave = reel(v);
    else if (k == "MAXWAVE") maxWave = reel(v);
  }
  if (naxisVu) {
    int poses = 0;
    for (const std::string& carte : cartes) {
      if (poses >= c.NAxis) break;
      const std::string k(RogneEspaces(carte.substr(0, std::min<std::size_t>(8, carte.size()))));
      if (k == "END") break;
      if (k.size() <= 5 || k.compare(0, 5, "NAXIS") != 0) continue;
      int n = 0;
      // The suffix must be a number from 1 to NAxis, which keeps the index below inside NAxisn.
      if (!TexteEntier(std::string_view(k).substr(5), n) || n < 1 || n > c.NAxis) continue;
      c.NAxisn[static_cast<std::size_t>(n - 1)] = entierFits(valeurCarte(carte));
      ++poses;
    }
  }
  // The wavelength of the first sample: the reference pixel counts.
  c.Lambda0 += (1 - crpix) * c.DeltaLambda;
  // A positive product means that both limits were given, non-zero and of the same sign. They then
  // replace the values from CRVAL1 and CDELT1: 4000 to 8000 over 2000 samples gives a start of
  // 4000 and a step of 2.
  if (minWave * maxWave > 0 && c.NAxis > 0 && c.NAxisn[0] > 0) {
    c.Lambda0 = minWave;
    c.DeltaLambda = (maxWave - minWave) / static_cast<double>(c.NAxisn[0]);
  }
  return c;
}

bool EstSpectre(const THduCore& c) {
  if (c.NAxis == 1) return true;
  // The division is an integer one: with 4096 samples per row the limit is 256, so 255 rows pass
  // and 256 do not. NAxisn must hold NAxis entries, as DecodeEnTeteFits leaves it.
  return c.NAxis == 2 && c.NAxisn[1] < c.NAxisn[0] / 16;
}

namespace {

int octetsParValeur(TBitPix b) {
  switch (b) {
    case bi08u: return 1;
    case bi16c: return 2;
    case bi32c: case bi32f: return 4;
    case bi64c: case bi64f: return 8;
    default: return 0;
  }
}

// The first block checked before cfitsio sees the file: cfitsio would
// otherwise inflate a compressed file whole in memory, whatever its size. The
// first card that is not blank must be "SIMPLE  =".
void verifieFlux(const std::string& nom, const struct stat& st) {
  if (st.st_size < 2880) throw EFitsException(3002, "Invalid format of the stream");
  std::FILE* f = std::fopen(nom.c_str(), "rb");
  if (!f) throw EFitsException(3400, "File <" + nom + "> not found");
  char bloc[2880];
  const std::size_t lu = std::fread(bloc, 1, sizeof bloc, f);
  std::fclose(f);
  if (lu != sizeof bloc) throw EFitsException(3002, "Invalid format of the stream");
  // A block of 2880 bytes holds 36 cards of 80. Blank cards are passed over, and the first other
  // card decides.
  for (std::size_t c = 0; c < 36; ++c) {
    const std::string_view carte(bloc + 80 * c, 80);
    if (carte.rfind("SIMPLE  =", 0) == 0) return;
    if (carte.find_first_not_of(' ') != std::string_view::npos) break;
  }
  throw EFitsException(3003, "Invalid format of the stream");
}

}  // namespace

TFitsFileBitmap::TFitsFileBitmap(const std::string& AFileName) {
  struct stat st {};
  if (::stat(AFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    throw EFitsException(3400, "File <" + AFileName + "> not found");
  verifieFlux(AFileName, st);
  int statut = 0;
  fitsfile* f = nullptr;
  // The name is a plain path: no extended file-name syntax.
  if (fits_open_diskfile(&f, AFileName.c_str(), READONLY, &statut) != 0) {
    // A failed open may still leave a handle, which is closed with a status of its own so that the
    // first error is not carried into the call.
    if (f) {
      int s2 = 0;
      fits_close_file(f, &s2);
    }
    throw EFitsException(3003, "Invalid format of the stream");
  }
  fptr_ = f;
  try {
    int cles = 0;
    if (fits_get_hdrspace(f, &cles, nullptr, &statut) != 0) throw EFitsException(3003, "Invalid format of the stream");
    std::vector<std::string> cartes;
    char carte[FLEN_CARD];
    // cfitsio numbers the header records from 1.
    for (int i = 1; i <= cles; ++i) {
      if (fits_read_record(f, i, carte, &statut) != 0) throw EFitsException(3004, "Error accessing to stream");
      cartes.emplace_back(carte);
    }
    core_ = DecodeEnTeteFits(cartes);
    // With NAXIS = 0 the list of axes is empty and all_of is true, so such a header passes here
    // and is dealt with by the next test.
    bool noyau = core_.Simple && core_.BitPix != biUnknown &&
                 std::all_of(core_.NAxisn.begin(), core_.NAxisn.end(), [](std::int64_t n) { return n > 0; });
    if (!noyau) throw EFitsException(3006, "Invalid core");
    if (core_.NAxis != 1 && core_.NAxis != 2) {
      // The walk would go on to the next header, which has no SIMPLE card.
      int hdus = 0;
      fits_get_num_hdus(f, &hdus, &statut);
      if (hdus <= 1) throw EFitsException(3003, "Invalid format of the stream");
      core_.isSpectre = false;
      return;
    }
    LONGLONG debutEnTete = 0, debutDonnees = 0, finDonnees = 0;
    fits_get_hduaddrll(f, &debutEnTete, &debutDonnees, &finDonnees, &statut);
    // The size is computed in long double because the product of two axes taken from the header
    // could overflow 64 bits. The data must end within the file before any sample is asked for.
    long double taille = static_cast<long double>(octetsParValeur(core_.BitPix));
    for (std::int64_t n : core_.NAxisn) taille *= static_cast<long double>(n);
    if (statut != 0 || static_cast<long double>(debutDonnees) + taille > static_cast<long double>(st.st_size))
      throw EFitsException(3008, "Invalid size of the stream");
    core_.isSpectre = EstSpectre(core_);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the file has to be
    // closed here.
    int s2 = 0;
    fits_close_file(f, &s2);
    fptr_ = nullptr;
    throw;
  }
}

TFitsFileBitmap::~TFitsFileBitmap() {
  if (fptr_) {
    int s = 0;
    fits_close_file(static_cast<fitsfile*>(fptr_), &s);
  }
}

void TFitsFileBitmap::DataRead(TSpectre& Intensite) {
  fitsfile* f = static_cast<fitsfile*>(fptr_);
  const std::int64_t n1 = core_.NAxisn.at(0);
  // Rows count from 0: of 5 rows, row 2 is taken. With 1000 samples per row it starts at element 2
  // × 1000 + 1 = 2001, as cfitsio counts from 1. The offset uses the full row length n1, even when
  // fewer samples are kept.
  const std::int64_t rang = core_.NAxis == 2 ? core_.NAxisn[1] / 2 : 0;
  const std::int64_t n = std::min<std::int64_t>(n1, MaxPoints);
  Intensite.assign(static_cast<std::size_t>(n), 0.0);
  int statut = 0;
  // Raw samples: the scale of the header is applied below.
  fits_set_bscale(f, 1.0, 0.0, &statut);
  int nul = 0;
  if (fits_read_img(f, TDOUBLE, rang * n1 + 1, n, nullptr, Intensite.data(), &nul, &statut) != 0)
    throw EFitsException(3004, "Error accessing to stream");
  for (double& v : Intensite) v = v * core_.BScale + core_.BZero;
}

void TFitsFileBitmap::SpectreRead(TSpectre& lambda, TSpectre& intensite) {
  DataRead(intensite);
  lambda.resize(intensite.size());
  // Each wavelength is computed from its index, not by repeated addition, so rounding errors do
  // not build up along the spectrum.
  for (std::size_t i = 0; i < lambda.size(); ++i) lambda[i] = core_.Lambda0 + static_cast<double>(i) * core_.DeltaLambda;
}

namespace {

// Factor that brings wavelengths to nanometres. A missing unit is taken as ångström: 5000 becomes
// 500 nm. Any unit not recognised gives 1, and the values keep the unit of the file.
double facteurLongueurOnde(const std::string& unite) {
  if (unite.empty() || unite.find("ANG") != std::string::npos || unite.find("Ang") != std::string::npos) return 0.1;
  if (unite == "um") return 1000;
  return 1;
}

bool litSpectre(const std::string& nom, bool nouveau) {
  try {
    TFitsFileBitmap fits(nom);
    if (!fits.FHduCore().isSpectre) {
      BoiteMessageLecteur("N'est pas un fichier de spectre");
      return false;
    }
    // A spectrum longer than a page: its samples left are told, and the
    // user asked whether to keep the first ones.
    const std::int64_t echantillons = fits.FHduCore().NAxisn.empty() ? 0 : fits.FHduCore().NAxisn[0];
    if (echantillons > MaxPoints && !ConfirmeLignesIgnorees(MaxPoints, echantillons - MaxPoints)) return false;
    TSpectre lambda, intensite;
    fits.SpectreRead(lambda, intensite);
    const double f = facteurLongueurOnde(fits.FHduCore().uniteX);
    // The values are written below to quantities 0 and 1, so a new document must hold none before
    // these two are created, wavelength first. An appended page instead needs both to be
    // experimental variables already.
    if (nouveau) {
      const TcodeGrandeur l = AjouteExperimentale("\u03BB", Variable);
      FixeSignification(l, "Longueur d'onde");
      FixeUnite(l, f == 1 ? fits.FHduCore().uniteX : std::string("nm"));
      const TcodeGrandeur i = AjouteExperimentale("I", Variable);
      FixeSignification(i, "Intensite");
      FixeUnite(i, fits.FHduCore().uniteY);
    } else if (!(EstVariableExp(0) && EstVariableExp(1))) {
      BoiteErreurLecteur(messageFichiersIncompatibles);
      return false;
    }
    if (!AjoutePage()) return false;
    Tpage& p = *PageCourante();
    const int n = static_cast<int>(intensite.size());
    p.setNmes(n);
    // The count is read back, so a page that did not take n rows ends the read before anything is
    // written to it.
    if (p.nmes() != n) return false;
    for (int i = 0; i < n; ++i) {
      EcritValeur(p, 0, i, lambda[static_cast<std::size_t>(i)] * f);
      EcritValeur(p, 1, i, intensite[static_cast<std::size_t>(i)]);
    }
    return n > 0;
  } catch (const std::exception&) {
    // Standard exceptions such as a failed allocation end here too. The code and text of an
    // EFitsException are replaced by the general message.
    erreurLecture = messageImpossibleAjouter;
    return false;
  }
}

}  // namespace

bool LitFichierFits(const std::string& NomFichier) {
  FixeModeAcquisition(acqFichier);
  // Set before the read, because some failures, such as a page that cannot be added, return false
  // without setting a message here.
  erreurLecture = messageImpossibleAjouter;
  return litSpectre(NomFichier, true);
}

// Unlike LitFichierFits, this leaves the acquisition mode of the open document as it is.
bool AjouteFichierFits(const std::string& NomFichier) {
  erreurLecture = messageImpossibleAjouter;
  return litSpectre(NomFichier, false);
}
