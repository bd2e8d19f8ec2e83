/*
 * Checks that data and a type name become an SVG drawing, with QR as the result both for an empty
 * type and for data the named symbology refuses. The tests judge from outside: the shape of the
 * viewBox tells a QR code from a linear one, and the log tells whether an error came first.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/tools/tools_barcode.h"
#include "support/test_registry.h"

namespace {

class ToolsBarcodeTest : public RegistryTest
{
protected:
    // Linear codes are one module high; a QR code is square.
    static bool isSquare(const QString &svg)
    {
        // Static, so the pattern is compiled once and shared by the tests.
        static const QRegularExpression viewBox(QStringLiteral("viewBox=\"0 0 (\\d+) (\\d+)\""));
        const QRegularExpressionMatch match = viewBox.match(svg);
        // An SVG without such a viewBox counts as not square.
        return match.hasMatch() && match.captured(1) == match.captured(2);
    }
};

TEST_F(ToolsBarcodeTest, QrIsTheDefaultWhateverTheSpellingOfItsType)
{
    for (const QString &type : {QStringLiteral("qr"), QStringLiteral("QR "), QStringLiteral("")}) {
        const std::optional<QString> svg = ToolsBarcode::svg(QStringLiteral("https://x/1"), type);
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(svg.has_value()) << type.toStdString();
        EXPECT_TRUE(svg->contains(QStringLiteral("<svg")));
        EXPECT_TRUE(isSquare(*svg)) << type.toStdString();
    }
    EXPECT_FALSE(logged(QStringLiteral("Barcode error")));
}

TEST_F(ToolsBarcodeTest, NamedSymbologyDrawsALinearCode)
{
    // The leading space and the capitals of the type must not matter.
    const std::optional<QString> svg =
        ToolsBarcode::svg(QStringLiteral("4006381333931"), QStringLiteral(" EAN13"));
    ASSERT_TRUE(svg.has_value());
    EXPECT_FALSE(isSquare(*svg));
    EXPECT_FALSE(logged(QStringLiteral("Barcode error")));
}

TEST_F(ToolsBarcodeTest, DataTheSymbologyCannotCarryFallsBackToQrAfterLogging)
{
    const std::optional<QString> svg =
        ToolsBarcode::svg(QStringLiteral("not digits"), QStringLiteral("ean13"));
    ASSERT_TRUE(svg.has_value());
    EXPECT_TRUE(isSquare(*svg));
    EXPECT_TRUE(logged(QStringLiteral("Barcode error")));
}

TEST_F(ToolsBarcodeTest, CyrillicTextFitsInAQrCode)
{
    EXPECT_TRUE(ToolsBarcode::svg(QStringLiteral("Привет, гость"), QStringLiteral("qr")));
}

} // namespace
