/*
 * Converts a promotion between JSON and a value object and prepares its marked-up name for
 * display. The stored name stays as received; getNameText edits a copy, so toJson still writes the
 * raw markup.
 */
#include "promotion.h"

#include <QRegularExpression>

#include "support/json/json_read.h"
#include "support/json/json_write.h"

Promotion::Promotion(QString name, QStringList tags, QString imageUrl)
    : m_name(std::move(name))
    , m_tags(std::move(tags))
    , m_imageUrl(std::move(imageUrl))
{}

Promotion Promotion::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    QString name = JsonRead::optionalString(object, "name").value_or(QString());
    QStringList tags = JsonRead::stringList(object, "tags");
    QString imageUrl = JsonRead::optionalString(object, "imageUrl").value_or(QString());
    return Promotion(std::move(name), std::move(tags), std::move(imageUrl));
}

nlohmann::ordered_json Promotion::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = m_name.toStdString();
    json["tags"] = JsonWrite::stringList(m_tags);
    json["imageUrl"] = m_imageUrl.toStdString();
    return json;
}

QString Promotion::getNameText(int maxLines) const
{
    // The match is greedy and the dot stops at a line break, so the capture runs to the last
    // "!code! " on the first line, its space included.
    static const QRegularExpression kLeadingCode(QStringLiteral("^(!code!.*!code! )"));

    QString text = m_name;
    // Empty pairs go before the blanks are stripped, so the blank behind a leading pair goes too:
    // "!code!!code! Sale" ends up as "Sale".
    text.remove(QStringLiteral("!code!!code!"));
    qsizetype firstVisible = 0;
    while (firstVisible < text.size() && text.at(firstVisible).isSpace())
        ++firstVisible;
    text.remove(0, firstVisible);
    // Written breaks must become real ones before the match and the split below, since both work
    // on real line breaks.
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("/n"), QStringLiteral("\n"));
    const QRegularExpressionMatch code = kLeadingCode.match(text);
    // "!code!A1!code! Sale" gets its break right before "Sale"; the space after the marker stays
    // at the end of the first line.
    if (code.hasMatch())
        text.insert(code.capturedEnd(1), QLatin1Char('\n'));
    // Cutting comes last so that the inserted break counts: with maxLines 1 the example above
    // keeps just the code line. Zero or a negative value keeps the whole text.
    if (maxLines > 0)
        text = text.split(QLatin1Char('\n')).mid(0, maxLines).join(QLatin1Char('\n'));
    return text;
}
