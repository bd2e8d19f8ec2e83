/*
 * Fills and writes the design record by expanding DESIGN_CONFIG_FIELDS, and turns some of its raw
 * values into answers with a fallback for missing or unknown input.
 */
#include "design_config.h"

#include "app/libs/extensions/extension_bool.h"

DesignConfig DesignConfig::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "DesignConfig");
    DesignConfig config;
#define GS_READ_FIELD(type, member, key) config.member = DesignJson::read<type>(json, key);
    DESIGN_CONFIG_FIELDS(GS_READ_FIELD)
#undef GS_READ_FIELD
    return config;
}

nlohmann::ordered_json DesignConfig::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
#define GS_WRITE_FIELD(type, member, key) DesignJson::writeIfSet(json, key, member);
    DESIGN_CONFIG_FIELDS(GS_WRITE_FIELD)
#undef GS_WRITE_FIELD
    return json;
}

bool DesignConfig::isBasic() const
{
    // An unset optional never equals a text, so without a preset this is false, as are the two
    // checks below.
    return preset == QLatin1String("basic");
}

bool DesignConfig::isClassic() const
{
    return preset == QLatin1String("classic");
}

bool DesignConfig::isModern() const
{
    return preset == QLatin1String("modern");
}

bool DesignConfig::isDefaultUpperCase() const
{
    // Caps that are unset, null or unreadable, such as "abc", count as true; false, 0 and "off"
    // give false.
    return asBool(caps).value_or(true);
}

ProductImageShape DesignConfig::getProductImageShape() const
{
    // Unset, unknown or differently cased texts all end up as square.
    return productImageShape == QLatin1String("rectangle") ? ProductImageShape::rectangle
                                                           : ProductImageShape::square;
}
