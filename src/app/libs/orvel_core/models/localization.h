/*
 * Groups a server URL with the design, domains and brands that go with it.
 */
#pragma once

#include <vector>

#include "brand.h"
#include "design_config.h"

class Localization : public JsonSerializableModel
{
public:
    QString name;
    // Read ones always end with "/" (an empty URL becomes "/").
    QString serverUrl;
    DesignConfig designConfig;
    std::vector<QString> associatedDomains;
    std::vector<Brand> brands;

    static Localization fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // Returns a changed copy and leaves this object alone; assigning serverUrl directly skips the
    // trailing slash.
    Localization withServerUrl(const QString &url) const;
};
