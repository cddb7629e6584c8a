// The chronophotograph made from a video: the composite picture shown, and
// the time step written onto it where the user clicks, then saved again.
#pragma once
#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

class TVideoChronoForm : public QWidget {
  Q_OBJECT
public:
  explicit TVideoChronoForm(QWidget* parent = nullptr);
  // Shows the picture of the file, with dtStr the time-step text.
  bool montre(const QString& nomFichier, const QString& dtStr);
  // The next click on the picture writes the time step (PasBtn).
  void PasBtnClick();
  // A click at (x, y) of the picture's label: the text written at the
  // picture's point there when a label is pending. False otherwise.
  bool clicImage(QPoint p);
  bool attenteClic() const { return attenteClic_; }
  const QImage& image() const { return image_; }
  QPushButton* pasBtn() const { return pasBtn_; }
  QLabel* vue() const { return vue_; }
  QString dtStr;
  QString nomFichierBmp;

protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void affiche();
  QImage image_;
  QLabel* vue_;
  QPushButton* pasBtn_;
  bool attenteClic_ = false;
};
