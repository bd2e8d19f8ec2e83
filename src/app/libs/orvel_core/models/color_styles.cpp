/*
 * Reads and writes the shared colours by expanding COLOR_STYLES_FIELDS once for each direction, so
 * both use the same keys.
 */
#include "color_styles.h"

ColorStyles ColorStyles::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "ColorStyles");
    ColorStyles record;
#define GS_READ_FIELD(member, key) record.member = DesignJson::read<DesignColor>(json, key);
    COLOR_STYLES_FIELDS(GS_READ_FIELD)
#undef GS_READ_FIELD
    return record;
}

nlohmann::ordered_json ColorStyles::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
#define GS_WRITE_FIELD(member, key) DesignJson::writeIfSet(json, key, member);
    // Keys come out in list order, since ordered_json keeps the order of insertion.
    COLOR_STYLES_FIELDS(GS_WRITE_FIELD)
#undef GS_WRITE_FIELD
    return json;
}
