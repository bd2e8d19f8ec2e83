/*
 * Encodes a text with ZXing and returns the symbol as SVG. svg() normalises the type and tries
 * encodeNamed(); an empty result, whether from an unknown type or a failed encoding, leads on to
 * encodeQr(). encode() reports failure by exception, which its two callers log and turn into an
 * empty optional.
 */
#include "tools_barcode.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/BitMatrixIO.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <exception>
#include <stdexcept>

#include "support/libs/logger/logger_extension.h"

namespace {

// The encoder has no writers for the EAN add-ons; asking for one fails like bad data does.
std::optional<ZXing::BarcodeFormat> namedFormat(const QString &type)
{
    using ZXing::BarcodeFormat;
    if (type == u"code128")
        return BarcodeFormat::Code128;
    if (type == u"ean13")
        return BarcodeFormat::EAN13;
    if (type == u"upca")
        return BarcodeFormat::UPCA;
    if (type == u"upce")
        return BarcodeFormat::UPCE;
    if (type == u"ean8")
        return BarcodeFormat::EAN8;
    if (type == u"code39")
        return BarcodeFormat::Code39;
    // None marks a known name that cannot be drawn: encode() throws on it, so the fall back to QR
    // is logged, whereas an unknown name falls back silently.
    if (type == u"ean5" || type == u"ean2")
        return BarcodeFormat::None;
    return std::nullopt;
}

QString encode(ZXing::BarcodeFormat format, const QString &data)
{
    if (format == ZXing::BarcodeFormat::None)
        throw std::invalid_argument("symbology has no writer");
    ZXing::MultiFormatWriter writer(format);
    // No quiet zone is added, so blank space around the symbol has to come from wherever the SVG
    // is placed.
    writer.setMargin(0);
    // UTF-8 lets the QR code carry text beyond Latin-1, such as Cyrillic.
    if (format == ZXing::BarcodeFormat::QRCode)
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix matrix = writer.encode(data.toStdWString(), 0, 0);
    return QString::fromStdString(ZXing::ToSVG(matrix));
}

} // namespace

std::optional<QString> ToolsBarcode::encodeNamed(const QString &data, const QString &type)
{
    const std::optional<ZXing::BarcodeFormat> format = namedFormat(type);
    if (!format)
        return std::nullopt;
    try {
        return encode(*format, data);
    } catch (const std::exception &error) {
        logE(QStringLiteral("Barcode error"), error);
        return std::nullopt;
    }
}

std::optional<QString> ToolsBarcode::encodeQr(const QString &data)
{
    try {
        return encode(ZXing::BarcodeFormat::QRCode, data);
    } catch (const std::exception &error) {
        logE(QStringLiteral("Barcode error"), error);
        return std::nullopt;
    }
}

std::optional<QString> ToolsBarcode::svg(const QString &data, const QString &type)
{
    // namedFormat() compares exactly with lower-case names, so " EAN13 " matches only after this
    // step.
    const QString normalised = type.trimmed().toLower();
    if (std::optional<QString> named = encodeNamed(data, normalised))
        return named;
    return encodeQr(data);
}
