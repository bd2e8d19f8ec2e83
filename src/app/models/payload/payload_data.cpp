/*
 * Composes the pairing data from two nested records. Each part reads and writes its own object;
 * only the outer keys "connection" and "terminal_info" are settled here.
 */
#include "payload_data.h"

#include "support/json/json_read.h"

PayloadData::PayloadData(Connection connection, TerminalInfo terminalInfo)
    : m_connection(std::move(connection))
    , m_terminalInfo(std::move(terminalInfo))
{}

PayloadData PayloadData::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    // The connection is read first, so its problems surface before those of the terminal info.
    auto connection = JsonRead::record<Connection>(object, "connection");
    auto terminalInfo = JsonRead::record<TerminalInfo>(object, "terminal_info");
    return PayloadData(std::move(connection), std::move(terminalInfo));
}

nlohmann::ordered_json PayloadData::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["connection"] = m_connection.toJson();
    json["terminal_info"] = m_terminalInfo.toJson();
    return json;
}
