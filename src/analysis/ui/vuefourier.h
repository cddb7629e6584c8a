// One paint box of the Fourier window, on the shared graph view: the
// spectrum graph or the time graph. The mouse goes to the window's headless
// mouse core (analysis/sourisfourier.h); the analysed span's band and marks
// and the playback position line over the time graph, and the crosshair's
// value labels over the spectrum, are its own overlays.
#pragma once
#include "graph/graphker.h"
#include "graph/ui/vuegraphekor.h"

class TFGrapheFFT;
class Tdessin;

class TvueFFT : public TvueGrapheKor {
  Q_OBJECT
public:
  TvueFFT(TFGrapheFFT& fenetre, bool frequence, QWidget* parent = nullptr);
  bool estFrequence() const { return frequence_; }
  TgrapheKor& graphe();

  // Playback position line (pixel, -1: none).
  int positionSon = -1;
  // The annotation under the pixel (selection tool), or null.
  Tdessin* dessinSous(int x, int y);
  // The annotation's dialog ("&Propriétés") and its removal ("&Supprimer").
  void proprietesDessin(Tdessin* d);
  void supprimeDessin(Tdessin* d);

protected:
  TgrapheKor* grapheVue() override { return &graphe(); }
  bool avantPeinture() override;
  void avantDessin(TgrapheKor& g) override;
  void apresPeinture() override;
  bool marquesVisibles(const TgrapheKor& g) const override { return frequence_ && g.grapheOK; }
  void peintDessus(QPainter& p) override;
  void presse(TboutonSouris bouton, const TetatSouris& etat, int x, int y) override;
  void deplace(const TetatSouris& etat, int x, int y) override;
  void relache(TboutonSouris bouton, const TetatSouris& etat, int x, int y) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // A quantity button of the window dropped here: shown first.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

private:
  TFGrapheFFT& fenetre_;
  bool frequence_;
  bool impossible_ = false;
  bool dessine_ = false;
};
