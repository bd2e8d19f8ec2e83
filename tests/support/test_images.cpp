/*
 * Builds PNG bytes in memory for tests. Most pictures are painted into a `QImage` and go through
 * one shared encoder; the one with a false size starts as a real PNG whose header is patched and
 * given a matching checksum.
 */
#include "test_images.h"

#include <array>

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtEndian>

namespace {

quint32 crc32(const char *data, qsizetype size)
{
    // Built on the first call and kept; C++ makes the initialisation of a local static
    // thread-safe.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            // Eight shifts, lowest bit first, work out the effect of one whole byte, so the loop
            // over the data needs a single lookup per byte.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray encode(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QByteArray TestImages::png(QSize size, QColor fill)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    return encode(image);
}

QByteArray TestImages::photoWithCorners(QColor left, QColor right)
{
    QImage image(100, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Rows count from 0 at the top, so in a picture 80 high row 79 is the bottom one.
    image.setPixelColor(0, 79, left);
    image.setPixelColor(99, 79, right);
    return encode(image);
}

QByteArray TestImages::pngClaiming(QSize size)
{
    QByteArray bytes = png(QSize(1, 1), Qt::black);
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), ... then the CRC of
    // type and data (13 bytes) at offset 29.
    qToBigEndian<quint32>(quint32(size.width()), bytes.data() + 16);
    qToBigEndian<quint32>(quint32(size.height()), bytes.data() + 20);
    // The checksum covers 4 bytes of type and 13 of data, 17 in all from offset 12. It has to be
    // computed after both sides are written, or a reader that verifies it would reject the header.
    qToBigEndian<quint32>(crc32(bytes.constData() + 12, 17), bytes.data() + 29);
    return bytes;
}

QByteArray TestImages::greeting(QSize size, QColor tone)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, tone.lighter(160));
    gradient.setColorAt(1, tone.darker(200));
    painter.fillRect(image.rect(), gradient);
    // A quarter of the shorter side: 800 x 480 gives a radius of 120 and a pen 24 wide.
    const int radius = std::min(size.width(), size.height()) / 4;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, radius / 5.0));
    painter.drawEllipse(image.rect().center(), radius, radius);
    painter.end();
    return encode(image);
}
