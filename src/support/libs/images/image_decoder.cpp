/*
 * Turns bytes or a file into a QImage, refusing by header before reading pixels. decodeFile()
 * loads the whole file and passes it to decode(), which checks size, format and memory in turn and
 * then reads, scaled if asked. The object holds only its memory limit.
 */
#include "image_decoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "image_decode_error.h"
#include "image_store_error.h"

ImageDecoder::ImageDecoder(int maxAllocationMb)
    : m_maxAllocationMb(maxAllocationMb)
{}

bool ImageDecoder::isAcceptedFormat(const QByteArray &format)
{
    // The types of the requests' Accept header, by the names Qt's readers give them.
    static const QByteArrayList accepted{"png", "bmp", "jpeg", "jpg", "tiff", "tif", "gif", "webp"};
    return accepted.contains(format.toLower());
}

QImage ImageDecoder::decode(const QByteArray &bytes, QSize bounds) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A reader that cannot tell the size from the header gives an invalid one; such data is
    // refused, as are empty bytes.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        throw ImageDecodeError(QStringLiteral("Не изображение: %1").arg(reader.errorString()));
    if (!isAcceptedFormat(reader.format()))
        throw ImageDecodeError(QStringLiteral("Формат не из запрошенных: %1")
                                   .arg(QString::fromLatin1(reader.format())));
    // Four bytes per pixel, computed in 64 bits because 50000 x 50000 would overflow an int. With
    // the limit at 64, 4096 x 4096 needs exactly 64 MiB and passes; one more row is refused.
    const qint64 needed = qint64(size.width()) * size.height() * 4;
    if (needed > qint64(m_maxAllocationMb) * 1024 * 1024)
        throw ImageDecodeError(QStringLiteral("Изображение слишком велико: %1x%2")
                                   .arg(size.width())
                                   .arg(size.height()));
    // Both sides must be smaller, so nothing is enlarged. A 4000x3000 picture with bounds 400x400
    // is read as 533x400, which covers them.
    if (bounds.isValid() && bounds.width() < size.width() && bounds.height() < size.height())
        reader.setScaledSize(size.scaled(bounds, Qt::KeepAspectRatioByExpanding));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw ImageDecodeError(
            QStringLiteral("Изображение не читается: %1").arg(reader.errorString()));
    return image;
}

QImage ImageDecoder::decodeFile(const QString &path, QSize bounds) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImageStoreError(QStringLiteral("Файл кеша не читается: ") + file.errorString());
    return decode(file.readAll(), bounds);
}
