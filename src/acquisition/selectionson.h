// The sound window's extract: its ends in samples and in pixels, the
// mouse drags that move them and the zoom steps (the waveforms are drawn by
// TgrapheSon, numeric/grapheson.h).
#pragma once
#include <string>

class TselectionSon {
public:
  enum class Tglisse { aucun, debut, fin, deplace };

  // A sound of n samples shown on the pixel columns gauche..droite: the
  // extract is the whole sound.
  void initialise(int n, int gauche, int droite);
  // The plot's columns change (the window is resized); the extract stays.
  void place(int gauche, int droite);

  int nombre() const { return n_; }
  int debut() const { return debut_; }
  int fin() const { return fin_; }
  // Pixel column of sample i, and the sample of column x (nearest).
  int pixel(int i) const;
  int echantillon(int x) const;
  // The ends' columns as drawn (they follow a drag).
  int debutPB() const { return debutPB_; }
  int finPB() const { return finPB_; }

  // Mouse: what a press at x would move; then the drag and its end.
  Tglisse prise(int x) const;
  void presse(int x);
  void glisse(int x);
  // Ends the drag: the moved ends become samples, held within the sound.
  void relache(int x);
  Tglisse glisseEnCours() const { return glisse_; }

  // Wider (false when the extract touches an end of the sound) and narrower
  // (false under 513 samples) around the extract's middle.
  bool elargit();
  bool retrecit();

  // "Durée=" + the extract's duration (2 decimals, the program's separator) + " s".
  std::string libelleDuree(double freq) const;

private:
  void calePixels();
  int n_ = 0, gauche_ = 0, droite_ = 1;
  int debut_ = 0, fin_ = 0;
  int debutPB_ = 0, finPB_ = 0;
  Tglisse glisse_ = Tglisse::aucun;
  int xDeplace_ = 0;
};
