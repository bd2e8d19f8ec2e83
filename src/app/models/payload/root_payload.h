#pragma once

#include <nlohmann/json_fwd.hpp>

#include "payload_data.h"

// The pairing payload as the payload backend delivers it and as it is stored.
class RootPayload
{
public:
    RootPayload(qint64 secondsLeft, PayloadData payload);

    static RootPayload fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // Remaining validity of the pairing code as the backend reported it; carried only.
    qint64 secondsLeft() const { return m_secondsLeft; }
    const PayloadData &payload() const { return m_payload; }

    bool operator==(const RootPayload &other) const = default;

private:
    qint64 m_secondsLeft;
    PayloadData m_payload;
};
