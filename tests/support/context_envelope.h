#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include <QDateTime>
#include <QString>

// A context update for the screen `screen` as the POS plugin publishes it to the screen's
// queue: a create_task of method gs_update_context carrying `payload`, stamped `createdAt`.
nlohmann::ordered_json contextEnvelope(const QString &screen,
                                       const std::optional<QDateTime> &createdAt,
                                       const nlohmann::ordered_json &payload,
                                       const QString &taskId = QStringLiteral("task-1"));
