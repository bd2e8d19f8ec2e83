#pragma once

#include <nlohmann/json.hpp>
#include <variant>

#include <QString>

#include "create_task_data.h"
#include "support/json/json_serializable_model.h"
#include "update_config_data.h"

// The envelope of every broker message; its data is read according to its method.
class RabbitMessage : public JsonSerializableModel
{
public:
    static inline const QString kMethodUpdateConfig = QStringLiteral("update_config");
    static inline const QString kMethodCreateTask = QStringLiteral("create_task");

    // The data of a method this program does not know stays the raw object.
    using Data = std::variant<UpdateConfigData, CreateTaskData, nlohmann::ordered_json>;

    RabbitMessage(QString method, Data data);

    static RabbitMessage fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    bool isConfigUpdate() const;
    bool isGuestScreenPing() const;
    bool isGsUpdateContext() const;

    const QString &method() const { return m_method; }
    const Data &data() const { return m_data; }

private:
    QString m_method;
    Data m_data;
};
