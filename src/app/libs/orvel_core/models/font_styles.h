#pragma once

#include <optional>

#include "design_json.h"
#include "support/json/json_serializable_model.h"
#include "text_style.h"

#define FONT_STYLES_FIELDS(X)                                                                      \
    X(small, "small")                                                                              \
    X(small2, "small_2")                                                                           \
    X(medium, "medium")                                                                            \
    X(name, "name")                                                                                \
    X(basic, "basic")                                                                              \
    X(big, "big")                                                                                  \
    X(title, "title")

// Text styles shared by all styles; each style takes over the keys it knows (the active style
// only).
class FontStyles : public JsonSerializableModel
{
public:
#define GS_DECLARE_FIELD(member, key) std::optional<TextStyle> member;
    FONT_STYLES_FIELDS(GS_DECLARE_FIELD)
#undef GS_DECLARE_FIELD

    static FontStyles fromJson(const nlohmann::ordered_json &json);
    // Only the keys that are set.
    nlohmann::ordered_json toJson() const override;
};
