#pragma once

#include <optional>

#include <QString>

// Draws a code for a text as SVG: a named linear symbology when asked for one, a QR code
// otherwise and whenever the named one cannot carry the text.
class ToolsBarcode
{
public:
    // The type is matched trimmed and case-blind ("code128", "ean13", "upca", "upce", "ean8",
    // "ean5", "ean2", "code39"; anything else means QR). Empty when even the QR code fails.
    static std::optional<QString> svg(const QString &data, const QString &type);

private:
    static std::optional<QString> encodeNamed(const QString &data, const QString &type);
    static std::optional<QString> encodeQr(const QString &data);
};
