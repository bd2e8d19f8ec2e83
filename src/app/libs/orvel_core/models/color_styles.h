/*
 * Keeps a set of optional colours whose members, reading and writing all come from one macro list.
 * The class expands the list to declare its members, and fromJson and toJson expand it again to
 * fill and write them. A colour added to the list therefore needs no other change to be stored,
 * read and written.
 */
#pragma once

#include <optional>

#include "design_json.h"
#include "support/json/json_serializable_model.h"

// Each entry pairs a member with its JSON key. The key text is what documents contain, so it must
// stay exactly as spelled, "order_complite" included, even if a member is renamed. Some keys, such
// as "plain_1", are also keys of the basic style, while "tertiary" is not. Every line but the last
// needs its closing backslash, and a line comment inside the list would swallow the entries after
// it.
#define COLOR_STYLES_FIELDS(X)                                                                     \
    X(plain1, "plain_1")                                                                           \
    X(plain2, "plain_2")                                                                           \
    X(basic1, "basic_1")                                                                           \
    X(basic2, "basic_2")                                                                           \
    X(basic3, "basic_3")                                                                           \
    X(dark1, "dark_1")                                                                             \
    X(dark2, "dark_2")                                                                             \
    X(general, "general")                                                                          \
    X(secondary, "secondary")                                                                      \
    X(tertiary, "tertiary")                                                                        \
    X(superdark, "superdark")                                                                      \
    X(light, "light")                                                                              \
    X(hint, "hint")                                                                                \
    X(error, "error")                                                                              \
    X(success, "success")                                                                          \
    X(activeOrderColor, "active_order_color")                                                      \
    X(orderComplite, "order_complite")                                                             \
    X(orderError, "order_error")                                                                   \
    X(bottombarBackground, "bottombar_background")                                                 \
    X(bottombarIcon, "bottombar_icon")                                                             \
    X(flexBackground, "flex_background")

// Colours shared by all styles; each style takes over the keys it knows (the active style only).
class ColorStyles : public JsonSerializableModel
{
public:
// The key is not used here: X(plain1, "plain_1") becomes an optional DesignColor named plain1,
// empty until it is read or assigned.
#define GS_DECLARE_FIELD(member, key) std::optional<DesignColor> member;
    COLOR_STYLES_FIELDS(GS_DECLARE_FIELD)
#undef GS_DECLARE_FIELD

    static ColorStyles fromJson(const nlohmann::ordered_json &json);
    // Only the keys that are set.
    nlohmann::ordered_json toJson() const override;
};
