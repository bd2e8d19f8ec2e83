/*
 * Maps rounding rules to their JSON names and back, with the switch as the single source of the
 * names for both directions.
 */
#include "rounding_rule.h"

const char *roundingRuleName(RoundingRule rule)
{
    switch (rule) {
    case RoundingRule::none:
        return "None";
    case RoundingRule::down:
        return "Down";
    case RoundingRule::up:
        return "Up";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Down";
}

std::optional<RoundingRule> roundingRuleFromName(std::string_view name)
{
    // A new rule has to be added to this list as well as to the switch, or its name will not be
    // recognised. The comparison is exact, so "down" gives nullopt.
    for (RoundingRule rule : {RoundingRule::none, RoundingRule::down, RoundingRule::up}) {
        if (name == roundingRuleName(rule))
            return rule;
    }
    return std::nullopt;
}
