/*
 * Checks and decodes backend answers and builds request addresses for the REST clients.
 */
#include "rest_json.h"

#include <stdexcept>

#include "support/json/json_parser.h"

nlohmann::ordered_json RestJson::decodeObject(const HttpResponse &response)
{
    if (response.body.isEmpty())
        throw std::runtime_error("the answer has no body");
    nlohmann::ordered_json json = JsonParser::parse(
        std::string_view(response.body.constData(), size_t(response.body.size())));
    if (!json.is_object())
        throw std::runtime_error("the answer is not a JSON object");
    return json;
}

QUrl RestJson::join(const QString &baseUrl, const QString &path)
{
    // Strips every trailing slash but adds none, so the path must bring its own: "base//" and "/x"
    // give "base/x".
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

// "a/b" becomes "a%2Fb"; the encoded result is plain ASCII, so Latin-1 loses nothing.
QString RestJson::segment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
