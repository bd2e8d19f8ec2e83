#include "http_log_text.h"

#include <QStringDecoder>

#include "support/tools/credential_mask.h"

namespace {

QString maskedJson(const nlohmann::ordered_json &json)
{
    return QString::fromStdString(CredentialMask::mask(json).dump());
}

} // namespace

QString HttpLogText::requestHeaders(const HttpRequestOptions &request)
{
    QStringList entries;
    for (const auto &[name, value] : request.headers) {
        const bool secret = CredentialMask::isCredentialName(name);
        entries.append(name + QStringLiteral(": ") + (secret ? CredentialMask::kMask : value));
    }
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString HttpLogText::responseHeaders(const HttpResponse &response)
{
    // Repeated headers are joined under one name, in order of first appearance.
    QList<QPair<QByteArray, QStringList>> grouped;
    for (const auto &[name, value] : response.headers) {
        auto it = std::find_if(grouped.begin(), grouped.end(), [&](const auto &entry) {
            return entry.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == grouped.end())
            grouped.append({name.toLower(), {QString::fromUtf8(value)}});
        else
            it->second.append(QString::fromUtf8(value));
    }
    QStringList pairs;
    for (const auto &[name, values] : grouped)
        pairs.append(QString::fromUtf8(name) + QStringLiteral(": ") +
                     values.join(QStringLiteral(", ")));
    return pairs.join(QStringLiteral("; "));
}

QString HttpLogText::requestBody(const HttpRequestOptions &request)
{
    return std::visit(
        [](const auto &body) -> QString {
            using B = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<B, nlohmann::ordered_json>) {
                return maskedJson(body);
            } else if constexpr (std::is_same_v<B, FormBody>) {
                nlohmann::ordered_json json = nlohmann::ordered_json::object();
                for (const auto &[name, value] : body)
                    json[name.toStdString()] = value.toStdString();
                return maskedJson(json);
            } else if constexpr (std::is_same_v<B, QByteArray>) {
                return responseBody(body);
            } else {
                return QStringLiteral("null");
            }
        },
        request.body);
}

QString HttpLogText::responseBody(const QByteArray &body)
{
    // Pictures and other binary answers would flood the log with mojibake: their size will do.
    // A picture shows as one in its first bytes, so a large one is not decoded whole for nothing;
    // the decoder carries a letter cut at the probe's end over to the rest.
    constexpr qsizetype kProbeBytes = 1024;
    const QByteArrayView bytes(body);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes.first(qMin(kProbeBytes, bytes.size())));
    if (!decoder.hasError() && bytes.size() > kProbeBytes)
        text += decoder(bytes.sliced(kProbeBytes));
    if (decoder.hasError())
        return QStringLiteral("<двоичные данные: %1 байт>").arg(body.size());
    return CredentialMask::mask(text);
}
