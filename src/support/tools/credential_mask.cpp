#include "credential_mask.h"

#include <QRegularExpression>

namespace {

// Names that carry a credential as a whole word at their end ("rabbit_mq_password").
const QStringList kCredentialWords{
    QStringLiteral("password"),   QStringLiteral("passwd"),        QStringLiteral("secret"),
    QStringLiteral("token"),      QStringLiteral("api_key"),       QStringLiteral("apikey"),
    QStringLiteral("secret_key"), QStringLiteral("private_key"),   QStringLiteral("access_key"),
    QStringLiteral("pin"),        QStringLiteral("authorization"), QStringLiteral("cookie"),
};

// Keys of analytics services in the build configuration.
const QStringList kCredentialNames{QStringLiteral("app_metrica_key")};

// "refreshToken" and "refresh-token" read as "refresh_token".
QString snakeCase(QStringView name)
{
    QString snake;
    snake.reserve(name.size() + 4);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isUpper() && i > 0 && (name.at(i - 1).isLower() || name.at(i - 1).isDigit()))
            snake += QLatin1Char('_');
        snake += c == QLatin1Char('-') ? QLatin1Char('_') : c.toLower();
    }
    return snake;
}

// A JSON member's key, in plain or escaped quotes (JSON quoted in a JSON text).
const QRegularExpression &memberKey()
{
    static const QRegularExpression re(QStringLiteral(R"((\\*")([A-Za-z0-9_.\-]+)\1\s*:\s*)"));
    return re;
}

// A form field: "name=value" after a start, "&", "?" or a separator.
const QRegularExpression &formField()
{
    static const QRegularExpression re(
        QStringLiteral(R"((^|[&?;,\s\[{(])([A-Za-z0-9_.\-]+)=([^&\s\]}),;"\\]+))"));
    return re;
}

// A header as "Name: value" in a header list or a line ("X-Figma-Token: abc"). Authorization
// values are left to the rule below, which keeps their scheme readable.
const QRegularExpression &headerLine()
{
    static const QRegularExpression re(QStringLiteral(
        R"((^|[{\[\s,;(])([A-Za-z][A-Za-z0-9_\-]*):[ \t]*(?!(?:Bearer|Basic)\s)([^\s,;}\]"\\)]+))"));
    return re;
}

// The user info of an address ("https://user:password@host/"), which may hold a password.
const QRegularExpression &userInfo()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\b([A-Za-z][A-Za-z0-9+.\-]*://)[^/\s@\[\]"]+@)"));
    return re;
}

const QRegularExpression &authorizationValue()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\b(Bearer|Basic)\s+[A-Za-z0-9\-._~+/]+=*)"));
    return re;
}

// The end (exclusive) of the quoted text that opens with `quote` at `i`.
qsizetype quotedEnd(const QString &text, qsizetype i, const QString &quote)
{
    const qsizetype escapes = quote.size() - 1;
    for (qsizetype at = i + quote.size(); at < text.size(); ++at) {
        if (text.at(at) != QLatin1Char('"'))
            continue;
        qsizetype slashes = 0;
        while (at - slashes - 1 >= 0 && text.at(at - slashes - 1) == QLatin1Char('\\'))
            ++slashes;
        if (slashes == escapes)
            return at + 1;
    }
    return text.size();
}

// The end (exclusive) of the JSON value at `i`, its strings quoted with `quote`.
qsizetype valueEnd(const QString &text, qsizetype i, const QString &quote)
{
    if (i >= text.size())
        return i;
    if (QStringView(text).mid(i).startsWith(quote))
        return quotedEnd(text, i, quote);
    const QChar first = text.at(i);
    if (first == QLatin1Char('{') || first == QLatin1Char('[')) {
        int depth = 0;
        while (i < text.size()) {
            if (QStringView(text).mid(i).startsWith(quote)) {
                i = quotedEnd(text, i, quote);
                continue;
            }
            const QChar c = text.at(i);
            if (c == QLatin1Char('{') || c == QLatin1Char('['))
                ++depth;
            else if ((c == QLatin1Char('}') || c == QLatin1Char(']')) && --depth == 0)
                return i + 1;
            ++i;
        }
        return i;
    }
    while (i < text.size() && !text.at(i).isSpace() &&
           !QStringLiteral(",}]\"\\").contains(text.at(i)))
        ++i;
    return i;
}

QString maskMembers(const QString &text)
{
    QString masked;
    qsizetype done = 0;
    auto it = memberKey().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() < done || !CredentialMask::isCredentialName(match.captured(2)))
            continue;
        const QString quote = match.captured(1);
        const qsizetype start = match.capturedEnd();
        masked += QStringView(text).mid(done, start - done);
        masked += quote + CredentialMask::kMask + quote;
        done = valueEnd(text, start, quote);
    }
    if (done == 0)
        return text;
    masked += QStringView(text).mid(done);
    return masked;
}

// Masks capture 3 (a value) wherever capture 2 (its name) names a credential.
QString maskNamedValues(const QString &text, const QRegularExpression &re)
{
    QString masked;
    qsizetype done = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!CredentialMask::isCredentialName(match.captured(2)) ||
            match.captured(3) == CredentialMask::kMask)
            continue;
        masked += QStringView(text).mid(done, match.capturedStart(3) - done);
        masked += CredentialMask::kMask;
        done = match.capturedEnd(3);
    }
    if (done == 0)
        return text;
    masked += QStringView(text).mid(done);
    return masked;
}

} // namespace

bool CredentialMask::isCredentialName(QStringView name)
{
    const QString snake = snakeCase(name);
    if (kCredentialNames.contains(snake))
        return true;
    for (const QString &word : kCredentialWords) {
        if (snake == word ||
            (snake.endsWith(word) && snake.at(snake.size() - word.size() - 1) == QLatin1Char('_')))
            return true;
    }
    return false;
}

QString CredentialMask::mask(const QString &text)
{
    QString masked = maskNamedValues(maskMembers(text), formField());
    masked.replace(authorizationValue(), QStringLiteral("\\1 ") + kMask);
    masked.replace(userInfo(), QStringLiteral("\\1") + kMask + QLatin1Char('@'));
    return maskNamedValues(masked, headerLine());
}

nlohmann::ordered_json CredentialMask::mask(const nlohmann::ordered_json &json)
{
    if (json.is_object()) {
        nlohmann::ordered_json masked = nlohmann::ordered_json::object();
        for (const auto &[key, value] : json.items())
            masked[key] = isCredentialName(QString::fromStdString(key))
                              ? nlohmann::ordered_json(kMask.toStdString())
                              : mask(value);
        return masked;
    }
    if (json.is_array()) {
        nlohmann::ordered_json masked = nlohmann::ordered_json::array();
        for (const auto &value : json)
            masked.push_back(mask(value));
        return masked;
    }
    if (json.is_string()) {
        const QString text = QString::fromStdString(json.get<std::string>());
        const QString masked = mask(text);
        return masked == text ? json : nlohmann::ordered_json(masked.toStdString());
    }
    return json;
}
