/*
 * Groups the terminal, its group and its restaurant into one value. The three records are held by
 * value, so a copy of this object owns its own parts.
 */
#pragma once

#include "iiko_restaurant.h"
#include "iiko_terminal.h"
#include "iiko_terminal_group.h"
#include "support/json/json_serializable_model.h"

// Descriptive data of the iiko installation the screen is paired with.
class TerminalInfo : public JsonSerializableModel
{
public:
    TerminalInfo(IikoTerminal terminal, IikoTerminalGroup terminalGroup, IikoRestaurant restaurant);

    static TerminalInfo fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // Returns a reference to the member: valid only as long as this TerminalInfo lives and is not
    // assigned to.
    const IikoTerminal &terminal() const { return m_terminal; }
    const IikoTerminalGroup &terminalGroup() const { return m_terminalGroup; }
    const IikoRestaurant &restaurant() const { return m_restaurant; }

private:
    IikoTerminal m_terminal;
    IikoTerminalGroup m_terminalGroup;
    IikoRestaurant m_restaurant;
};
