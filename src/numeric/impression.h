// The small line printer shared by the program's reports: it starts and ends
// the print job, keeps the current position on the page, writes text lines,
// breaks pages and prints a grid of texts as a table, in column blocks or
// transposed. Positions are printer pixels from the page's top-left corner.
//
// The printer is reached through TperipheriqueImpression: the Qt side draws
// on a QPrinter (numeric/ui/impressionqt.h); tests record the drawing.
#pragma once
#include <string>

#include "numeric/grilletexte.h"

inline constexpr const char* messageGrandTableau = "Impression de grand tableau interdite";

class TperipheriqueImpression {
public:
  virtual ~TperipheriqueImpression() = default;
  // Starts the job (title "Korvanel") in the orientation given; the previous
  // orientation is kept by the device and given back by finTravail.
  virtual void debutTravail(const std::string& titre, bool paysage) = 0;
  // The job started by debutTravail can be drawn on (a printer that refused
  // the job: false).
  virtual bool travailOuvert() const { return true; }
  virtual void finTravail() = 0;
  virtual void nouvellePage() = 0;
  // Physical page size and printable area, in printer pixels.
  virtual int largeurPage() const = 0;
  virtual int hauteurPage() const = 0;
  virtual int largeurZone() const = 0;
  virtual int hauteurZone() const = 0;
  virtual bool paysage() const = 0;
  // Font NomFonte at TailleFonteImpr, black; the line height is the font's.
  virtual void choisitPolice(const std::string& nom, int taille) = 0;
  virtual int hauteurLigne() const = 0;
  virtual int largeurTexte(const std::string& texte) const = 0;
  virtual void texte(int x, int y, const std::string& texte) = 0;
  virtual void trait(int x1, int y1, int x2, int y2) = 0;
};

// Module state of the print job (one at a time).
struct TetatImpression {
  int x = 0, y = 0;
  int marge = 0;
  int limiteDroite = 0, limiteBas = 0;
  int largeur = 0, hauteur = 0;
};
extern TetatImpression etatImpression;

// The device of the job (not owned); set before ImprDebut.
void ChoisitPeripheriqueImpression(TperipheriqueImpression* p);

inline constexpr const char* messageTravailNonOuvert =
    "Impossible d'imprimer : le travail d'impression n'a pas pu commencer";

void ImprDebut(bool paysage, int& y);
// A device is chosen and its job, started by ImprDebut, is open.
bool ImprOuverte();
void ImprDebutPage(int& y);
void ImprLigne(const std::string& texte, int& y);
void ImprReserveLignes(int n, int& y);
// Prints the grid as a table; false when a transposed grid of more than 64
// rows was refused (the message shown).
bool ImprGrille(const TgrilleTexte& grille, int& y);
void ImprFin();

// Rows of a grid printed in column blocks: rows 0, 1, 2, then every k-th
// (k = rows div 64 + 1).
bool LigneImprimee(int i, int lignes);
