/*
 * Builds the message from the inside out: the task's data first, then the outer object that names
 * the method and holds the data.
 */
#include "context_envelope.h"

nlohmann::ordered_json contextEnvelope(const QString &screen,
                                       const std::optional<QDateTime> &createdAt,
                                       const nlohmann::ordered_json &payload, const QString &taskId)
{
    nlohmann::ordered_json data = {
        {"id", taskId.toStdString()},          {"terminal_id", screen.toStdString()},
        {"component_key", "guest-screen-app"}, {"relative_expiration", 60},
        {"method", "gs_update_context"},       {"payload", payload}};
    // Without a time the key is left out altogether, not written as null.
    if (createdAt)
        data["created_at"] = createdAt->toString(Qt::ISODateWithMs).toStdString();
    return {{"method", "create_task"}, {"data", data}};
}
