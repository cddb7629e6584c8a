// What the chronophotograph and curve windows do alike over their reader
// (TlectureImage): the tool bar's buttons, loading a picture, pointing,
// reset, undo and delete, the points drawn over the picture, the mouse and
// keys handed to the reader, the transfer's ending, the Python export and
// the settings written at close. What differs between them is in
// TtextesLecture or in the few virtual steps.
#pragma once
#include <QTimer>

#include "video/lectureimage.h"
#include "video/ui/fenetreimage.h"

// A window's captions and its ways where the two windows part.
struct TtextesLecture {
  QString titre;         // the window's caption
  QString titreFichier;  // the caption before "[file]" once a picture is open
  QString bulleEchelle, bulleTraiter;
  QString filtres;          // the picture dialog's filters
  int* filtre = nullptr;    // the filter shown first, kept (none: the first)
  int loupe = 1;            // the magnifier's factor at start
  int couleurAxesLue = 0;   // the setting colour the axes box shows at start
  bool couleurSansImage = false;   // the colour boxes apply without a picture
  bool echelleSansImage = false;   // "RàZ" enables "Echelle" without a picture
  bool supprSuitDefaire = false;   // "Défaire" also sets "Effacer"
  int minRaz = 0, minTraiter = 0;  // "RàZ", "Traiter" enabled above these counts
  int curseurLibre = 0;            // the cursor after a press on nothing
  bool loupeCacheCurseur = false;  // the magnifier's crosshair stands for the pointer
  bool survolStatut = false;       // a mark's hint goes to the status (else panel 1)
  bool survolAvecBouton = false;   // pointing hints follow a drag too
  int intervalleDeplacement = 0;   // ms between two moves of a dragged mark (0: each)
};

class TLectureImageForm : public TImageForm {
  Q_OBJECT
public:
  // Loads the picture (read in memory), then opens the scale dialog.
  bool Charge(const QString& nom);
  // The scale dialog, modal; true on OK.
  virtual bool EchelleBtnClick() = 0;
  void MesureBtnClick(bool enfonce);
  void RazBtnClick();
  void UndoBtnClick();
  void SupprBtnClick();
  // "Traiter": the table to the document; the window then hides.
  virtual bool KorvanelBtnClick() = 0;
  bool ExportePython(const QString& nom);
  virtual void RemplitGrille() = 0;
  // Writes the settings (also done at close).
  void SauveReglages();

  QToolButton *FileBtn, *EchelleBtn, *MesureBtn, *RazBtn, *UndoBtn, *SupprBtn, *KorvanelBtn, *PythonBtn, *ExiBtn;

protected:
  TLectureImageForm(QWidget* parent, const QString& nomObjet, TlectureImage& lecture);
  // The tool bar, colour boxes, settings read and the events wired;
  // apresMesure adds the window's buttons after "Mesurer".
  void creeOutils(const TtextesLecture& textes, const std::function<void()>& apresMesure);

  void closeEvent(QCloseEvent* e) override;
  void fixeMesure(bool enfonce);
  void prepare();
  void majBoutonsPoints();
  // The picked points as crosses of half-size d with their numbers.
  void dessinePoints(QPainter& p, int d, int largeurCrayon);
  // After a scale was taken: no mode, the cursor given, the grid again.
  void echelleAppliquee(int curseur);
  // The common start of "Traiter", then the lines handed to the document.
  void debutTransfert();
  bool transfere(const std::vector<std::string>& lignes, std::uint8_t modeAcquisition);

  // The window's own steps.
  virtual void prendNoms() = 0;
  virtual void reglagesDuDialogue() {}
  // After a picture was loaded and the view prepared.
  virtual void imageChargee() = 0;
  virtual void dessine(QPainter& p) = 0;
  // The hint of draggable mark k (0 the origin).
  virtual QString bulleRepere(int k) const = 0;
  // A move in a mode of the reader's own.
  virtual void deplacementPropre(QPointF) {}
  virtual int rayonLoupe() const = 0;
  virtual void finSuivi() {}

  QComboBox *CouleurAxeCB, *CouleurPointsCB;

private:
  TlectureImage& lecture_;
  TtextesLecture textes_;
  QString oldStatus_;
  QTimer timerMove_;

  int curseurPointage(bool pres) const;
  void appui(QPointF pos);
  void deplacement(QPointF pos, Qt::MouseButtons boutons);
  void relache(QPointF pos, Qt::MouseButton b);
  bool touche(QKeyEvent* e);
};
