/*
 * Keeps a session timeout and a settings PIN, either of which may be absent. Callers have to test
 * the optionals before use, since absence is passed on and not replaced by a default.
 */
#pragma once

#include <optional>

#include <QString>

#include "support/json/json_serializable_model.h"

// Settings the POS side configures for this screen.
class TerminalConfigData : public JsonSerializableModel
{
public:
    TerminalConfigData() = default;
    TerminalConfigData(std::optional<qint64> sessionTimeoutMinutes,
                       std::optional<QString> settingsPin);

    static TerminalConfigData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    const std::optional<qint64> &sessionTimeoutMinutes() const { return m_sessionTimeoutMinutes; }
    const std::optional<QString> &settingsPin() const { return m_settingsPin; }
    TerminalConfigData withSettingsPin(std::optional<QString> settingsPin) const;

private:
    // In minutes; no range is enforced here, so zero and negative numbers are kept as given.
    std::optional<qint64> m_sessionTimeoutMinutes;
    std::optional<QString> m_settingsPin;
};
