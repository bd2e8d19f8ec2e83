#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes downloaded pictures with bounded memory: the size in the header is checked before
// any pixel is read, so a small file that claims a huge picture is refused at once.
class ImageDecoder
{
public:
    // 64 MiB of 32-bit pixels: 4096 x 4096, far above any screen this runs on.
    static constexpr int kMaxAllocationMb = 64;

    explicit ImageDecoder(int maxAllocationMb = kMaxAllocationMb);

    // The whole picture, scaled down on reading to just cover `bounds` when that is valid and
    // smaller, so that both fitting and cropping views still get every pixel they show.
    // Throws ImageDecodeError for bytes that are no picture, torn or too large.
    QImage decode(const QByteArray &bytes, QSize bounds = {}) const;

    int maxAllocationMb() const { return m_maxAllocationMb; }

private:
    int m_maxAllocationMb;
};
