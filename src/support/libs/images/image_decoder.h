#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes downloaded pictures with bounded memory: the size in the header is checked before
// any pixel is read, so a small file that claims a huge picture is refused at once. Only the
// formats a picture request asks for are read; whatever else Qt's plugins could parse (SVG,
// icons, X bitmaps...) is no picture here. Safe to use from any thread.
class ImageDecoder
{
public:
    // 64 MiB of 32-bit pixels: 4096 x 4096, far above any screen this runs on.
    static constexpr int kMaxAllocationMb = 64;

    explicit ImageDecoder(int maxAllocationMb = kMaxAllocationMb);
    virtual ~ImageDecoder() = default;

    // Whether Qt's name of a format is one of those asked for ("png", "jpeg", ...).
    static bool isAcceptedFormat(const QByteArray &format);

    // The whole picture, scaled down on reading to just cover `bounds` when that is valid and
    // smaller, so that both fitting and cropping views still get every pixel they show.
    // Throws ImageDecodeError for bytes that are no accepted picture, torn or too large.
    // A large or progressive picture takes a while: keep it off the UI thread.
    virtual QImage decode(const QByteArray &bytes, QSize bounds = {}) const;
    // The file at `path` decoded like decode(); ImageStoreError when it cannot be read.
    QImage decodeFile(const QString &path, QSize bounds = {}) const;

    int maxAllocationMb() const { return m_maxAllocationMb; }

private:
    int m_maxAllocationMb;
};
