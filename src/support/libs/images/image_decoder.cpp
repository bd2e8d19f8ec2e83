#include "image_decoder.h"

#include <QBuffer>
#include <QImageReader>

#include "image_decode_error.h"

ImageDecoder::ImageDecoder(int maxAllocationMb)
    : m_maxAllocationMb(maxAllocationMb)
{}

QImage ImageDecoder::decode(const QByteArray &bytes, QSize bounds) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        throw ImageDecodeError(QStringLiteral("Не изображение: %1").arg(reader.errorString()));
    const qint64 needed = qint64(size.width()) * size.height() * 4;
    if (needed > qint64(m_maxAllocationMb) * 1024 * 1024)
        throw ImageDecodeError(QStringLiteral("Изображение слишком велико: %1x%2")
                                   .arg(size.width())
                                   .arg(size.height()));
    if (bounds.isValid() && bounds.width() < size.width() && bounds.height() < size.height())
        reader.setScaledSize(size.scaled(bounds, Qt::KeepAspectRatioByExpanding));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw ImageDecodeError(
            QStringLiteral("Изображение не читается: %1").arg(reader.errorString()));
    return image;
}
