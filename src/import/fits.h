// FITS spectra: the primary header decoded by the rules of the program
// (spectral keywords, scale, wavelength of the first sample), the samples
// read through cfitsio, and the readers that make pages of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/erreurs.h"

enum TBitPix { biUnknown, bi64f, bi32f, bi08u, bi16c, bi32c, bi64c };

struct THduCore {
  bool Simple = false;
  bool isSpectre = false;
  TBitPix BitPix = biUnknown;
  int NAxis = 0;
  std::vector<std::int64_t> NAxisn;  // NAXIS1 first
  double BScale = 1.0;
  double BZero = 0.0;
  double Lambda0 = 0.0;
  double DeltaLambda = 1.0;
  std::string uniteX;
  std::string uniteY;
};

// Error of the FITS reader: a code and its message.
class EFitsException : public std::exception {
public:
  EFitsException(int code, std::string message) : FCode(code), message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  int FCode;

private:
  std::string message_;
};

using TSpectre = std::vector<double>;

// Decodes the cards of one header (80 characters each) into a core record;
// raises EFitsException on a value that cannot be converted (codes 2002 to
// 2005). CRPIX1 (1 when absent) gives the wavelength of the first sample.
THduCore DecodeEnTeteFits(const std::vector<std::string>& cartes);
// Whether the core is a spectrum: one axis, or two axes whose second is
// shorter than the first div 16.
bool EstSpectre(const THduCore& c);

// A FITS file opened by name, read only.
class TFitsFileBitmap {
public:
  // Raises EFitsException: 3400 when the file does not exist, 3003 when
  // cfitsio refuses it, 3006 on a core that is not an image, 3008 when the
  // file is shorter than its header and data.
  explicit TFitsFileBitmap(const std::string& AFileName);
  ~TFitsFileBitmap();
  TFitsFileBitmap(const TFitsFileBitmap&) = delete;
  TFitsFileBitmap& operator=(const TFitsFileBitmap&) = delete;

  const THduCore& FHduCore() const { return core_; }
  // The samples of the middle row (NAXIS2 div 2, or row 0), at most
  // 1048576 of them, scaled by BScale and BZero.
  void DataRead(TSpectre& Intensite);
  // DataRead, and the wavelengths Lambda0 + i × DeltaLambda.
  void SpectreRead(TSpectre& lambda, TSpectre& intensite);

private:
  void* fptr_ = nullptr;
  THduCore core_;
};

bool LitFichierFits(const std::string& NomFichier);
bool AjouteFichierFits(const std::string& NomFichier);
