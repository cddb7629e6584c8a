// The light-intensity profile window's logic: the picture and its profile
// (profiloptique.h), the handles the mouse drags, the zero colour, the
// channels, the gamma buttons, the table sent to the document, the Python
// module and the "Optique" settings section. The Qt window
// (video/ui/fenetreoptique.h) maps its events onto it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "video/profiloptique.h"

class TiniMemoire;

// Origin of a document made by the optics window.
inline constexpr std::uint8_t acqOptique = 4;

// Handles and mouse modes of this window; in a namespace of their own since
// the other picture windows' drag modes use some of the same names.
namespace dragOptique {
enum TstyleDragOptique : std::uint8_t { bsNone, bsPoint1, bsPoint2, bsEchelle1, bsEchelle2, bsZero, bsZoom };
}
using dragOptique::TstyleDragOptique;
extern const std::array<const char*, 7> HintBorneOptique;
extern const std::array<const char*, 2> HintMesure;

inline constexpr const char* titreOptique = "Lecture d'intensité lumineuse ";
inline constexpr const char* messageFormatImageInconnu = "Format d'image non reconnu";

// True for the picture files the window opens (.BMP, .JPG, .JPEG, .PNG,
// .GIF, any case).
bool ExtensionImageOptique(const std::string& nom);

class TOptique {
 public:
  TprofilOptique profil;
  // The picture being measured: the user's file itself (never a copy).
  std::string NomFichier;

  TstyleDragOptique BorneSelect = dragOptique::bsNone, BorneSelectUp = dragOptique::bsNone;
  bool redBtnDown = false, GreenBtnDown = false, BlueBtnDown = false, LumBtnDown = true;
  // The zero colour, each component scaled to 0..1.
  bool traceMini = false;
  float miniI = 0, miniRouge = 0, miniVert = 0, miniBleu = 0;
  std::uint32_t couleurTrait = 0xFFFF;  // $00BBGGRR: yellow
  int filtreOuverture = 0;
  int toleranceClic = 5;
  // The handles are still where the last load or zoom put them: a new fit
  // of the picture puts them back at their default places.
  bool reperesInitiaux = true;

  bool avecImage() const { return !NomFichier.empty() && profil.avecImage(); }
  std::string titre() const;

  // A decoded picture opened for nom: fitted to the panel, handles reset,
  // zero cleared, profile computed.
  void Ouvre(const std::string& nom, TimageRGB image, int largeurPanneau, int hauteurPanneau);

  // Handle within the click tolerance of (x, y): bsPoint1, bsPoint2, then in
  // scale mode bsEchelle1, bsEchelle2; bsNone otherwise.
  TstyleDragOptique BorneProche(int x, int y) const;
  // Moves the selected handle to (x, y) when it stays at least the click
  // tolerance from the picture's edges; false otherwise.
  bool DeplaceBorne(int x, int y);
  TpointOptique& repere(TstyleDragOptique b);
  // The zero colour := the pixel at (x, y); false outside the picture.
  bool DefinitZero(int x, int y);
  void RazZero();

  // Gamma buttons: 0.1 down or up, kept within 1..3; the edit's text.
  void GammaMoins();
  void GammaPlus();
  std::string texteGamma() const;

  // The scale edit's label and hint in the present scale mode.
  std::string libelleEchelle() const;
  std::string conseilEchelle() const;

  // The table sent to the document (executable: the program's full name).
  std::vector<std::string> LignesTransfert(const std::string& executable) const;
  // Computes, fills the exchange form and imports the table: a new page
  // when the document has one, else a new document. True when the table
  // went in; nouveauDocument tells which.
  bool Transfert(const std::string& executable, bool& nouveauDocument);
  // The distance and luma columns as a Python module (lines without ends).
  std::vector<std::string> LignesPython() const;
  // Written atomically; false with a French message in erreur.
  bool ExportePython(const std::string& nom, std::string& erreur) const;

  // The "Optique" section.
  void LitReglages(const TiniMemoire& ini);
  void EcritReglages(TiniMemoire& ini) const;
};
