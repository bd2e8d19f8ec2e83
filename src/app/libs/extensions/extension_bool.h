#pragma once

#include <nlohmann/json.hpp>
#include <optional>

// The flag reader: true/false as they are; the numbers 1 and 0; the texts "true", "1", "yes",
// "on" and "false", "0", "no", "off" in any letter case. Anything else is no answer.
std::optional<bool> asBool(const std::optional<nlohmann::ordered_json> &value);
