#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// Pictures made in memory for the tests of the image pipeline.
namespace TestImages {

// A PNG of `size` in `fill`.
QByteArray png(QSize size, QColor fill);
// A 100 x 80 PNG, white but for its bottom-left pixel `left` and bottom-right pixel `right`.
QByteArray photoWithCorners(QColor left, QColor right);
// A tiny PNG whose header claims `size`: a decompression bomb as far as any reader can tell
// before it decodes.
QByteArray pngClaiming(QSize size);

// A greeting picture: a diagonal gradient from `tone` with a ring in the middle, so that a
// screenshot shows how it was cropped.
QByteArray greeting(QSize size, QColor tone);

} // namespace TestImages
