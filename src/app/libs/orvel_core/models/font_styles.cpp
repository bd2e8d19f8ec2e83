/*
 * Reads and writes the text styles by expanding one field list twice, so that both directions use
 * the same keys.
 */
#include "font_styles.h"

FontStyles FontStyles::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "FontStyles");
    FontStyles record;
#define GS_READ_FIELD(member, key) record.member = DesignJson::read<TextStyle>(json, key);
    // Expands to one assignment per style, for example record.small2 from the key "small_2".
    FONT_STYLES_FIELDS(GS_READ_FIELD)
#undef GS_READ_FIELD
    return record;
}

nlohmann::ordered_json FontStyles::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
#define GS_WRITE_FIELD(member, key) DesignJson::writeIfSet(json, key, member);
    FONT_STYLES_FIELDS(GS_WRITE_FIELD)
#undef GS_WRITE_FIELD
    return json;
}
