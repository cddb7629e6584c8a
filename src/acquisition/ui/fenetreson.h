// The sound window ("Lecture de fichier son"): a WAV file, or a compressed
// one decoded into the private temporary folder, shown whole with a
// selectable extract and the extract zoomed; "Traiter" hands the extract
// to the document. A sound of fewer than 44,100 samples goes to the
// document at once.
#pragma once
#include <QWidget>
#include <functional>
#include <string>

#include "acquisition/selectionson.h"
#include "numeric/son.h"

class QLabel;
class QPushButton;
class QToolButton;

class TvueSon;

class TFenetreSon : public QWidget {
  Q_OBJECT
public:
  explicit TFenetreSon(QWidget* parent = nullptr);
  ~TFenetreSon() override;

  // Shows the file (the window itself says what went wrong). True when it
  // is shown or went to the document. The two steps: Charge reads (or
  // decodes) the file without touching the document, Montre shows it or,
  // for a short sound, sends it to the document at once.
  bool OuvreFichier(const QString& nom);
  bool Charge(const QString& nom);
  bool Montre();
  // "Traiter": the extract to the document; the window then hides.
  bool Transfere();
  // Called after a transfer (the main window shows the document): true when
  // the transfer made a new document, false for a new page.
  std::function<void(bool)> apresTransfert;

  const TvecteurSon& son() const { return son_; }
  TselectionSon& selection() { return selection_; }
  QString nomAffiche() const { return nomFichier_; }

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void ouvrirDialogue();
  void appliqueSelection();
  void raz();
  void effaceTemporaire();

  TvecteurSon son_;
  TselectionSon selection_;
  QString nomFichier_;      // the file shown
  std::string temporaire_;  // the decoded file (private temporary folder), removed at close
  TvueSon* vue_ = nullptr;
  TvueSon* zoom_ = nullptr;
  QLabel* duree_ = nullptr;
  QLabel* dureeTotale_ = nullptr;
  QLabel* frequence_ = nullptr;
  QLabel* frequenceKor_ = nullptr;
  QToolButton* traiter_ = nullptr;
  QToolButton* plus_ = nullptr;
  QToolButton* moins_ = nullptr;
  QString dernierDossier_;
  friend class TvueSon;
};
