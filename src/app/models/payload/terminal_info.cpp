/*
 * Assembles the installation's description from three nested records: terminal, group and
 * restaurant. Each handles its own fields, while this code fixes the outer keys and the order in
 * which the parts are read and written.
 */
#include "terminal_info.h"

#include "support/json/json_read.h"

TerminalInfo::TerminalInfo(IikoTerminal terminal, IikoTerminalGroup terminalGroup,
                           IikoRestaurant restaurant)
    : m_terminal(std::move(terminal))
    , m_terminalGroup(std::move(terminalGroup))
    , m_restaurant(std::move(restaurant))
{}

TerminalInfo TerminalInfo::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    // All three parts go through the same reader, with no fallback value given for any of them.
    auto terminal = JsonRead::record<IikoTerminal>(object, "terminal");
    auto terminalGroup = JsonRead::record<IikoTerminalGroup>(object, "terminal_group");
    auto restaurant = JsonRead::record<IikoRestaurant>(object, "restaurant");
    return TerminalInfo(std::move(terminal), std::move(terminalGroup), std::move(restaurant));
}

nlohmann::ordered_json TerminalInfo::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Nested toJson() results become child objects, giving {"terminal": {...}, "terminal_group":
    // {...}, "restaurant": {...}}.
    json["terminal"] = m_terminal.toJson();
    json["terminal_group"] = m_terminalGroup.toJson();
    json["restaurant"] = m_restaurant.toJson();
    return json;
}
