#pragma once

#include "connection.h"
#include "support/json/json_serializable_model.h"
#include "terminal_info.h"

// The pairing data proper: which plugin to talk to and what it belongs to. Also the form a
// pairing payload takes on the command line.
class PayloadData : public JsonSerializableModel
{
public:
    PayloadData(Connection connection, TerminalInfo terminalInfo);

    static PayloadData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    const Connection &connection() const { return m_connection; }
    const TerminalInfo &terminalInfo() const { return m_terminalInfo; }

private:
    Connection m_connection;
    TerminalInfo m_terminalInfo;
};
