#pragma once

#include <QString>

#include "app/models/connect/terminal_config_data.h"
#include "support/json/json_serializable_model.h"

// The data of an "update_config" broker message: new settings for one screen.
class UpdateConfigData : public JsonSerializableModel
{
public:
    UpdateConfigData(QString terminalId, QString key, TerminalConfigData data);

    static UpdateConfigData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    const QString &terminalId() const { return m_terminalId; }
    // The component key the update is meant for.
    const QString &key() const { return m_key; }
    const TerminalConfigData &data() const { return m_data; }

private:
    QString m_terminalId;
    QString m_key;
    TerminalConfigData m_data;
};
