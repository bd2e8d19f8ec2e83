/*
 * Ties a brand's texts to its own design and converts the whole from and to JSON.
 */
#pragma once

#include "design_config.h"

class Brand : public JsonSerializableModel
{
public:
    QString name;
    QString companyName;
    QString slug;
    DesignConfig designConfig;

    static Brand fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;
};
