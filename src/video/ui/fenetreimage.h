// What the curve digitising and chronophotograph windows share: the picture
// box (the picture drawn at the top left, scaled to the box, the marks drawn
// over it by the window), the tool bar, the read-only value grid on the
// right, the status bar with two panels, the colour boxes, the cursors of
// the picture tools, the picture read in memory and the Python save dialog.
#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

#include "numeric/latexcar.h"
#include "numeric/ui/couleurqt.h"
#include "video/imagergb.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;

// The paint box: it paints the picture and hands its mouse and keys to the
// window.
class TvueImage : public QWidget {
  Q_OBJECT
public:
  explicit TvueImage(QWidget* parent);
  QImage image;
  int largeurAff = 0, hauteurAff = 0;
  std::function<void()> avantPeinture;
  std::function<void(QPainter&)> dessin;
  std::function<void(QPointF, Qt::MouseButton, Qt::MouseButtons)> appui, deplacement, relache;
  std::function<bool(QKeyEvent*)> touche;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

class TImageForm : public QWidget {
  Q_OBJECT
public:
  TImageForm(QWidget* parent, const QString& nomObjet);
  // Called after a transfer that succeeded (true for a new document).
  std::function<void(bool nouveauDocument)> apresTransfert;
  // The file dialogs; tests replace them (an empty name: cancelled).
  // filtres: the dialog's filters separated by ";;"; indexFiltre: the one
  // shown first (from 0), given back as the one chosen.
  std::function<QString(const QString& filtres, int& indexFiltre)> choixImage;
  std::function<QString()> choixPython;

  TvueImage* vue() const { return vue_; }
  QTableWidget* grille() const { return grille_; }
  QString statut() const;
  // The screen cursor of the picture tools: 0 default, -1 none, 5 target,
  // 6 move, 7 origin.
  void ChoixCurseur(int code);
  int curseur() const { return curseur_; }

protected:
  QToolButton* bouton(const char* nom, const QString& texte, const QString& bulle, bool cochable = false);
  QComboBox* boiteCouleur(const char* nom, const QString& libelle, const QString& bulle);
  static void choisitCouleur(QComboBox* b, TCouleur c);
  static TCouleur couleurDe(const QComboBox* b);
  // The picture read in memory (whatever Qt decodes); false with the French
  // message shown. The user's file is only read.
  bool litImage(const QString& nom, TimageRGB& image);
  // A colour that stands out on the picture's mean colour.
  static TCouleur couleurContraste(const TimageRGB& image);
  void fixeStatut(const QString& texte, const QString& texte1 = QString());
  // The hint's long text (after '|') when there is one.
  static QString aideLongue(const QString& bulle);
  void dessineTexteIncline(QPainter& p, QPointF centre, double angle, const QString& texte);
  static void fleche(QPainter& p, QPointF P, QPointF Q, int taille, bool cercle, int rayon);
  // "Loupe x" and its factor k (1 to 4) in the tool bar.
  void creeLoupe(int defaut);
  int facteurLoupe() const;
  // The program's magnifier over the pointer (display position pos) with a
  // radius of r screen pixels, when k > 1; hidden otherwise.
  void afficheLoupe(QPointF pos, double pasZoom, int largeurAff, int hauteurAff, int r);
  // Hidden when this window's picture shows it.
  void cacheLoupe();
  void hideEvent(QHideEvent* e) override;

  QToolBar* barre_;
  TvueImage* vue_;
  QTableWidget* grille_;
  QSplitter* separateur_;
  QLabel* panneau0_;
  QLabel* panneau1_;
  QWidget* panneauCouleurs_;
  QSpinBox* zoom_ = nullptr;
  int curseur_ = 0;
  QString repertoireImages_;
};

