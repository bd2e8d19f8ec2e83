/*
 * Converts a brand from and to a JSON object; where read gives no value, an empty text or a
 * default DesignConfig stands in, so a caller cannot tell which keys were absent.
 */
#include "brand.h"

Brand Brand::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "Brand");
    Brand brand;
    brand.name = DesignJson::read<QString>(json, "name").value_or(QString());
    brand.companyName = DesignJson::read<QString>(json, "company_name").value_or(QString());
    brand.slug = DesignJson::read<QString>(json, "slug").value_or(QString());
    brand.designConfig = DesignJson::read<DesignConfig>(json, "config").value_or(DesignConfig());
    return brand;
}

nlohmann::ordered_json Brand::toJson() const
{
    // All four keys are written even when empty; a design with nothing set gives "config": {}.
    return {{"name", name.toStdString()},
            {"company_name", companyName.toStdString()},
            {"slug", slug.toStdString()},
            {"config", designConfig.toJson()}};
}
