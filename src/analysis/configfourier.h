// The Fourier window's settings inside the documents: a plain struct, its
// '&' sub-sections of a text document (Y, ANIMATION, F, OPTIONS, DESSIN,
// FENETRE) and its children of the XML element "FOURIER".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

class TecrivainKw3;
class TlecteurKw3;
class TgrapheKor;

// One animated constant of the window (seven lines in a text document).
struct TparamAnimFourier {
  std::string nom;
  double pas = 1, debut = 0, fin = 1, valeur = 0;
  bool active = false, log = false;
};

struct TreglagesFourier {
  std::vector<std::string> ListeY;  // shown quantities, at most 6
  std::string nomFrequence = "f";   // name of the frequency quantity
  bool superposePage = false;
  int graduation = 0;               // graduation of world 1 (Tgraduation)
  double MinidB = 1e-3;             // floor of the decibel scale (amplitude ratio)
  int nmes = 0;                     // points of the current page (written only)
  int fenetre = 0;                  // window function (XML only)
  double precision = 0.05;          // PrecisionFFT
  bool enveloppe = false;
  bool sonagramme = false;
  bool optimiseNbreHarm = false;
  int ordonnee = 0;                 // OrdonneeFFT of the options dialog
  bool continuInclus = false;
  bool temps = false;               // time graph shown
  bool tableau = false;             // peaks table ("Tableau") shown
  bool harmoniques = false;         // peaks labelled on the spectrum (harmoniquesAff)
  int hauteurTemps = 50;
  int decadedB = 2;
  int nbreHarmAff = 0;
  double pasSonAff = 0.03;
  int pasSonCalcul = 1;
  double freqSonMax = 11000;
  // Animation (text document only).
  bool animation = false;
  std::vector<TparamAnimFourier> paramAnim;
  int vitesseAnim = 9;
  bool bandeau = false;
  // Window placement (text document only; written when placement is manual).
  bool avecPlacement = false;
  int etat = 0, haut = 0, gauche = 0, largeur = 0, hauteur = 0;
};

// Writes the sub-sections; nothing at all when ListeY is empty. The
// annotations are those of the spectrum graph g.
void EcritConfigFourier(TecrivainKw3& f, const TreglagesFourier& r, const TgrapheKor& g);
// Reads the sub-sections from f.ligneLue on into r (what the document does
// not hold is left as it was, but for the peaks table: hidden unless the
// document shows it); DESSIN sub-sections become annotations of g.
// Returns with the first line that is not a sub-section in f.ligneLue.
void LitConfigFourier(TlecteurKw3& f, TreglagesFourier& r, TgrapheKor& g);

void EcritConfigFourierXML(pugi::xml_node e, const TreglagesFourier& r);
void LitConfigFourierXML(pugi::xml_node e, TreglagesFourier& r);
