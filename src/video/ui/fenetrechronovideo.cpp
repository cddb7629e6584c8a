/*
 * Shows a picture and lets the user write the time step on it with a click. PasBtnClick arms
 * attenteClic_, eventFilter passes the mouse release to clicImage, and that draws on the full-size
 * image_, saves it over its file and disarms. The label only shows a scaled copy, made afresh from
 * image_ by affiche, so repeated resizing loses no quality.
 */
#include "video/ui/fenetrechronovideo.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "numeric/entier.h"
#include "numeric/hooks.h"

TVideoChronoForm::TVideoChronoForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("VideoChronoForm"));
  setWindowTitle(QStringLiteral("Chronophotographie à partir de video"));
  auto* l = new QVBoxLayout(this);
  vue_ = new QLabel(this);
  // With the picture in the top left corner, a click position needs no offset before it is scaled.
  vue_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  vue_->setMinimumSize(64, 48);
  // Otherwise the label's size would follow its pixmap and the window could not be made smaller
  // than the picture shown.
  vue_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  vue_->installEventFilter(this);
  l->addWidget(vue_, 1);
  pasBtn_ = new QPushButton(QStringLiteral("Indiquer le pas sur l'image"), this);
  l->addWidget(pasBtn_);
  connect(pasBtn_, &QPushButton::clicked, this, [this] { PasBtnClick(); });
  resize(640, 520);
}

bool TVideoChronoForm::montre(const QString& nomFichier, const QString& dt) {
  QImage im(nomFichier);
  // On failure the former picture, file name and step stay in place.
  if (im.isNull()) return false;
  // QPainter cannot draw on palette images, so the picture is put in a format it accepts.
  image_ = im.convertToFormat(QImage::Format_RGB888);
  nomFichierBmp = nomFichier;
  dtStr = dt;
  affiche();
  if (!isVisible()) show();
  return true;
}

void TVideoChronoForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  pasBtn_->setText(QStringLiteral("Indiquer le pas \"") + dtStr + QStringLiteral("\"sur l'image"));
  // A click still awaited when the window was hidden is forgotten.
  attenteClic_ = false;
}

void TVideoChronoForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  affiche();
}

void TVideoChronoForm::affiche() {
  if (image_.isNull()) return;
  vue_->setPixmap(QPixmap::fromImage(image_).scaled(vue_->size(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
}

void TVideoChronoForm::PasBtnClick() {
  if (hooks().afficheMessage) hooks().afficheMessage(("Cliquer à l'endroit où placer " + dtStr).toStdString());
  attenteClic_ = true;
}

bool TVideoChronoForm::clicImage(QPoint p) {
  if (!attenteClic_ || image_.isNull()) return false;
  const int w = std::max(vue_->width(), 1), h = std::max(vue_->height(), 1);
  if (p.x() < 0 || p.y() < 0 || p.x() > w || p.y() > h) return false;
  // The picture is shrunk by its tighter side, so the larger ratio is the true one. A 1280 by 720
  // image in a 640 by 480 view gives max(2, 1.5) = 2, and a click at (100, 50) lands on (200,
  // 100).
  const double r = std::max(static_cast<double>(image_.width()) / w, static_cast<double>(image_.height()) / h);
  QPainter peintre(&image_);
  QFont f(QStringLiteral("Segoe UI"));
  // A twelfth of the view's height, 40 for 480, with a floor because a pixel size must be
  // positive.
  f.setPixelSize(std::max(h / 12, 6));
  peintre.setFont(f);
  peintre.setPen(Qt::black);
  const QPoint place(arrondiEntier(p.x() * r), arrondiEntier(p.y() * r));
  // drawText places the baseline; adding the ascent puts the top of the text at the click instead.
  peintre.drawText(place + QPoint(0, QFontMetrics(f).ascent()), dtStr);
  // The painter has to release the image before it is saved.
  peintre.end();
  if (!nomFichierBmp.isEmpty() && !image_.save(nomFichierBmp, "BMP"))
    AfficheErreur("Impossible d'enregistrer " + nomFichierBmp.toStdString());
  attenteClic_ = false;
  affiche();
  return true;
}

bool TVideoChronoForm::eventFilter(QObject* objet, QEvent* e) {
  if (objet == vue_ && e->type() == QEvent::MouseButtonRelease) {
    clicImage(static_cast<QMouseEvent*>(e)->position().toPoint());
    // The label's releases are consumed even when no click is awaited.
    return true;
  }
  return QWidget::eventFilter(objet, e);
}
