#pragma once

#include <QString>

#include "support/json/json_serializable_model.h"
#include "task_payload.h"

// The body of a task request to the terminal backend.
class TaskData : public JsonSerializableModel
{
public:
    static inline const QString kMethodSubscribe = QStringLiteral("guest_screen_subscribe");
    static inline const QString kMethodPing = QStringLiteral("guest_screen_ping");
    // Every task the screen creates expires after this many seconds.
    static constexpr qint64 kRelativeExpirationSeconds = 60;

    TaskData(QString method, qint64 relativeExpiration, TaskPayload payload);

    // The fixed ping request: no terminal, device or component in its payload.
    static TaskData guestScreenPing();

    nlohmann::ordered_json toJson() const override;

    const QString &method() const { return m_method; }
    qint64 relativeExpiration() const { return m_relativeExpiration; }
    const TaskPayload &payload() const { return m_payload; }

private:
    QString m_method;
    qint64 m_relativeExpiration;
    TaskPayload m_payload;
};
