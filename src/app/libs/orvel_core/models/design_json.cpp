/*
 * Supplies the non-template checks and conversions behind the JSON codecs, with a single function
 * that throws for a wrong type.
 */
#include "design_json.h"

#include <QRegularExpression>

namespace DesignJson {

void typeError(const char *key, const char *expected, const Json &value)
{
    // The three-argument arg() replaces all markers in one pass, so a percent sign in a key is not
    // taken for a marker.
    throw JsonFormatError(QStringLiteral("Key [%1]: expected %2, got %3")
                              .arg(QString::fromLatin1(key), QString::fromLatin1(expected),
                                   QString::fromLatin1(value.type_name())));
}

QString text(const Json &value, const char *key)
{
    if (!value.is_string())
        typeError(key, "text", value);
    return QString::fromStdString(value.get<std::string>());
}

std::optional<double> number(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    // Numbers sent as text are accepted with blanks inside: "1 250.5" becomes 1250.5. Other types
    // go through their dump, so true becomes "true", fails to parse and reads as empty.
    QString raw = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                    : QString::fromStdString(value.dump());
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    raw.remove(blanks);
    bool ok = false;
    const double parsed = raw.toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

void requireObject(const Json &json, const char *record)
{
    if (!json.is_object())
        typeError(record, "object", json);
}

} // namespace DesignJson
