/*
 * Reads broker tasks in two ways, strictly for tasks that carry a screen context and leniently for
 * pings, and fills the same record from both. The method text kept in the record later tells the
 * two kinds apart. Writing has a single form for both.
 */
#include "create_task_data.h"

#include "support/json/json_read.h"

namespace {

// ISO 8601 with or without offset; a time without one is local time.
std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    // Text that doesn't parse, including "", gives an invalid QDateTime, which is turned into
    // std::nullopt so callers need only one check.
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.isValid() ? std::optional<QDateTime>(std::move(time)) : std::nullopt;
}

// Any value's text form; "" when missing or null.
QString lenientText(const nlohmann::ordered_json &object, std::string_view key)
{
    // The pointer is tested before is_null() because the key may not be there at all.
    const auto *value = JsonRead::find(object, key);
    return value && !value->is_null() ? JsonRead::textForm(*value) : QString();
}

} // namespace

CreateTaskData::CreateTaskData(QString id, QString terminalId, QString componentKey,
                               qint64 relativeExpiration, QString method, AppContext payload,
                               std::optional<QDateTime> createdAt)
    : m_id(std::move(id))
    , m_terminalId(std::move(terminalId))
    , m_componentKey(std::move(componentKey))
    , m_relativeExpiration(relativeExpiration)
    , m_method(std::move(method))
    , m_payload(std::move(payload))
    , m_createdAt(std::move(createdAt))
{}

CreateTaskData CreateTaskData::fromJson(const nlohmann::ordered_json &json)
{
    using namespace JsonRead;
    const auto &o = object(json);
    // The descriptive fields fall back to empty text, and the expiration below to 0, so a task
    // lacking them can still be read.
    QString id = optionalString(o, "id").value_or(QString());
    QString terminalId = optionalString(o, "terminal_id").value_or(QString());
    QString componentKey = optionalString(o, "component_key").value_or(QString());
    const qint64 relativeExpiration = optionalInteger(o, "relative_expiration").value_or(0);
    QString method = optionalString(o, "method").value_or(QString());
    // Unlike its neighbours, the payload gets no fallback: an empty context must not stand in for
    // one that was not sent.
    auto payload = record<AppContext>(o, "payload");
    std::optional<QDateTime> createdAt;
    // No text leaves createdAt empty, while text that can't be parsed rejects the whole task:
    // "yesterday" ends in a JsonReadError quoting [yesterday].
    if (const auto text = optionalString(o, "created_at")) {
        createdAt = parseIsoDateTime(*text);
        // The quoted text is cut to 64 characters, which keeps the error message short however
        // long the input is.
        if (!createdAt)
            throw JsonReadError("created_at",
                                "not an ISO 8601 date-time [" + text->left(64).toStdString() + "]");
    }
    return CreateTaskData(std::move(id), std::move(terminalId), std::move(componentKey),
                          relativeExpiration, std::move(method), std::move(payload),
                          std::move(createdAt));
}

CreateTaskData CreateTaskData::fromJsonPing(const nlohmann::ordered_json &json)
{
    using namespace JsonRead;
    const auto &o = object(json);
    // A numeric id is accepted here and kept as its text form; the full reader asks for a string
    // instead.
    QString id = lenientText(o, "id");
    QString terminalId = lenientText(o, "terminal_id");
    QString componentKey = optionalString(o, "component_key").value_or(QString());
    const qint64 relativeExpiration = optionalInteger(o, "relative_expiration").value_or(0);
    QString method = optionalString(o, "method").value_or(QString());
    // A missing value arrives as "", fails to parse and so becomes std::nullopt without a separate
    // test.
    auto createdAt = parseIsoDateTime(lenientText(o, "created_at"));
    return CreateTaskData(std::move(id), std::move(terminalId), std::move(componentKey),
                          relativeExpiration, std::move(method), AppContext(),
                          std::move(createdAt));
}

// The payload is written for pings too, from the default AppContext that fromJsonPing() put there,
// so the output of a ping has a key its input may not have had.
nlohmann::ordered_json CreateTaskData::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = m_id.toStdString();
    json["terminal_id"] = m_terminalId.toStdString();
    json["component_key"] = m_componentKey.toStdString();
    json["relative_expiration"] = m_relativeExpiration;
    json["method"] = m_method.toStdString();
    json["payload"] = m_payload.toJson();
    // The output has milliseconds even if the input had none: "2024-05-01T10:00:00Z" is written as
    // "2024-05-01T10:00:00.000Z".
    if (m_createdAt)
        json["created_at"] = m_createdAt->toString(Qt::ISODateWithMs).toStdString();
    return json;
}

bool CreateTaskData::isGsUpdateContext() const
{
    return m_method == kMethodGsUpdateContext;
}

bool CreateTaskData::isGuestScreenPing() const
{
    return m_method == kMethodGuestScreenPing;
}
