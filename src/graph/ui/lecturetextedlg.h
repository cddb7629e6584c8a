// The "Texte" dialog over TlectureTexte: a text annotation's lines, page,
// frame, pointer lines, size, colours, motif and positioning. The
// "Tracé de lignes" dialog is in optionlignedlg.h.
#pragma once
#include <QDialog>

#include "graph/dialoguesannotation.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QButtonGroup;

class TLectureTexteDlg : public QDialog {
public:
  explicit TLectureTexteDlg(QWidget* parent = nullptr);
  TlectureTexte coeur;

  // Loads the dialog from d (FormActivate), shows it, and on OK copies the
  // controls into d; true when confirmed.
  bool execute(Tdessin& d, TgrapheKor& g);
  // The two halves of execute, for the tests.
  void active(Tdessin& d, TgrapheKor& g);
  void valide();

  QTabWidget* Pages;
  QPlainTextEdit* Edit;
  QGroupBox* PageGB;
  QSpinBox* NumeroPageSE;
  QCheckBox *CadreCB, *LigneRappelCB, *VerticalCB, *OpaqueCB;
  QSpinBox *SpinEditHauteur, *penwidthSE;
  QComboBox *CouleurCombo, *OpaqueColorBox, *Xcb, *Ycb;
  QGroupBox *MotifRG, *TitreRG;
  QButtonGroup *motifs_, *titres_;

private:
  QWidget* pageTexte_;
  QWidget* labelCouleur_;
};

// Installs the Qt "Texte" and "Tracé de lignes" dialogs as the annotations'
// dialogs (dialogueTexte, dialogueLigne) when none is installed.
void InstalleDialoguesAnnotationQt();
