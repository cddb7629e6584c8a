/*
 * Copies pictures row by row between a tightly packed three-byte RGB form and QImage, because
 * QImage may pad the end of its rows.
 */
#include "video/ui/imageqt.h"

#include <cstring>

QImage VersQImage(const TimageRGB& image) {
  if (image.vide()) return {};
  QImage q(image.largeur, image.hauteur, QImage::Format_RGB888);
  if (q.isNull()) return {};  // the memory could not be had: nothing is written
  const std::size_t ligne = static_cast<std::size_t>(image.largeur) * 3;
  // QImage aligns rows to 4 bytes: 5 pixels take 15 bytes in octets but 16 in q, hence one copy a
  // row.
  for (int y = 0; y < image.hauteur; ++y)
    std::memcpy(q.scanLine(y), image.octets.data() + static_cast<std::size_t>(y) * ligne, ligne);
  return q;
}

TimageRGB DepuisQImage(const QImage& image) {
  if (image.isNull()) return {};
  const QImage q = image.convertToFormat(QImage::Format_RGB888);
  if (q.isNull()) return {};
  TimageRGB r(q.width(), q.height());
  const std::size_t ligne = static_cast<std::size_t>(r.largeur) * 3;
  for (int y = 0; y < r.hauteur; ++y)
    std::memcpy(r.octets.data() + static_cast<std::size_t>(y) * ligne, q.constScanLine(y), ligne);
  return r;
}
