/*
 * Wraps an optional settings record behind read-only access, so that "no settings sent" can be
 * told apart from a record whose fields are empty.
 */
#pragma once

#include <optional>

#include "support/json/json_serializable_model.h"
#include "terminal_config_data.h"

// The screen's configuration in the connect answer.
class TerminalConfig : public JsonSerializableModel
{
public:
    TerminalConfig() = default;
    explicit TerminalConfig(std::optional<TerminalConfigData> data);

    static TerminalConfig fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    TerminalConfig withData(std::optional<TerminalConfigData> data) const;

    const std::optional<TerminalConfigData> &data() const { return m_data; }

private:
    // Empty after default construction; toJson() then leaves the "data" key out.
    std::optional<TerminalConfigData> m_data;
};
