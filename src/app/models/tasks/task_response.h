#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include <QString>

#include "support/json/json_serializable_model.h"

// The state of a task as the terminal backend reports it.
class TaskResponse : public JsonSerializableModel
{
public:
    static constexpr qint64 kStatusCompleted = 1;
    static constexpr qint64 kStatusFailed = 2;

    TaskResponse(QString id, QString terminalId, QString componentKey, qint64 relativeExpiration,
                 QString method, std::optional<nlohmann::ordered_json> payload, qint64 status,
                 std::optional<nlohmann::ordered_json> result, QString updatedAt,
                 QString createdAt);

    static TaskResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // Any status other than completed or failed (0 for a new task) is not settled yet.
    bool isCompleted() const { return m_status == kStatusCompleted; }
    bool isFailed() const { return m_status == kStatusFailed; }

    const QString &id() const { return m_id; }
    const QString &terminalId() const { return m_terminalId; }
    const QString &componentKey() const { return m_componentKey; }
    qint64 relativeExpiration() const { return m_relativeExpiration; }
    const QString &method() const { return m_method; }
    // A JSON object when present.
    const std::optional<nlohmann::ordered_json> &payload() const { return m_payload; }
    qint64 status() const { return m_status; }
    // Any JSON value other than null: the task's answer, or its failure on a failed task.
    const std::optional<nlohmann::ordered_json> &result() const { return m_result; }
    const QString &updatedAt() const { return m_updatedAt; }
    const QString &createdAt() const { return m_createdAt; }

private:
    QString m_id;
    QString m_terminalId;
    QString m_componentKey;
    qint64 m_relativeExpiration;
    QString m_method;
    std::optional<nlohmann::ordered_json> m_payload;
    qint64 m_status;
    std::optional<nlohmann::ordered_json> m_result;
    QString m_updatedAt;
    QString m_createdAt;
};
