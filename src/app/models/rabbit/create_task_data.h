#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "app/models/app_context/app_context.h"
#include "support/json/json_serializable_model.h"

// The data of a "create_task" broker message: a screen context from the POS terminal's
// plugin, or the echo of a ping.
class CreateTaskData : public JsonSerializableModel
{
public:
    static inline const QString kMethodGsUpdateContext = QStringLiteral("gs_update_context");
    static inline const QString kMethodGuestScreenPing = QStringLiteral("guest_screen_ping");

    CreateTaskData(QString id, QString terminalId, QString componentKey, qint64 relativeExpiration,
                   QString method, AppContext payload, std::optional<QDateTime> createdAt);

    // The full reader: needs a "payload" object (the context) and a valid "created_at" when
    // one is given.
    static CreateTaskData fromJson(const nlohmann::ordered_json &json);
    // The ping reader: a ping carries no context, so "payload" is never touched, the ids may
    // be of any type and an unreadable "created_at" is dropped.
    static CreateTaskData fromJsonPing(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    bool isGsUpdateContext() const;
    bool isGuestScreenPing() const;

    const QString &id() const { return m_id; }
    const QString &terminalId() const { return m_terminalId; }
    const QString &componentKey() const { return m_componentKey; }
    qint64 relativeExpiration() const { return m_relativeExpiration; }
    const QString &method() const { return m_method; }
    const AppContext &payload() const { return m_payload; }
    const std::optional<QDateTime> &createdAt() const { return m_createdAt; }

private:
    QString m_id;
    QString m_terminalId;
    QString m_componentKey;
    qint64 m_relativeExpiration;
    QString m_method;
    AppContext m_payload;
    std::optional<QDateTime> m_createdAt;
};
