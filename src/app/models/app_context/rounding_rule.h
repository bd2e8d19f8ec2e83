#pragma once

#include <optional>
#include <string_view>

// How the order total is rounded to whole units.
enum class RoundingRule { none, down, up };

// The JSON names "None", "Down", "Up".
const char *roundingRuleName(RoundingRule rule);
std::optional<RoundingRule> roundingRuleFromName(std::string_view name);
