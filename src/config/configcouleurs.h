// The configuration program's colour dialog without its widgets: the
// selected page (0 inactive pages, 1..16) and curve (1..6), whose colour,
// line style and marker are stored into the settings at once; the axis,
// tangent and crosshair values edited on a working copy that OK stores.
#pragma once
#include <array>
#include <string>

#include "config/configsettings.h"

inline constexpr int NbrePagesCouleurs = 17;  // 0 inactive pages, then 1..16
inline constexpr int NbreCourbesCouleurs = 6;
inline constexpr const char* titreCouleursConfig = "Choix des couleurs";

class TconfigCouleurs {
public:
  explicit TconfigCouleurs(TconfigSettings& s) : s_(s) {}

  // "Pages inactives", then "Page n°1" .. "Page n°16".
  static std::string textePage(int i);
  // "Modéle 1".."Modéle 4" for 1..4, "Superposition 1".."Superposition 4"
  // for -1..-4.
  static std::string texteModele(int k);

  int page = 0;
  int courbe = 1;
  // Shown and changed, kept for the run only.
  bool courbesEpaisses = false;

  // ---- Stored at once ----
  long long couleurPage(int i) const;
  int stylePage() const;
  int motifPage() const;
  void setCouleurPage(long long c);
  void setStylePage(int style);
  void setMotifPage(int motif);
  long long couleurCourbe() const;
  int motifCourbe() const;
  int styleCourbe() const;
  void setCouleurCourbe(long long c);
  void setMotifCourbe(int motif);
  void setStyleCourbe(int style);
  long long couleurModele(int k) const;
  void setCouleurModele(int k, long long c);

  // ---- Working copy, stored by OK ----
  struct Tcopie {
    long long axes = 0, tangente = 0, reticule = 0, fondReticule = 0;
    int styleTangente = 0, styleReticule = 0;
  } copie;
  // The working copy from the settings (each showing of the dialog).
  void active();
  void OK();

private:
  TconfigSettings& s_;
  std::array<int, NbreCourbesCouleurs + 1> stylesCourbes_{0, 0, 1, 2, 3, 4, 2};
};
