/*
 * Keeps the choice of map service, its style and the keys it needs as unchecked texts, convertible
 * to JSON.
 */
#pragma once

#include "design_json.h"
#include "support/json/json_serializable_model.h"

class MapsConfig : public JsonSerializableModel
{
public:
    QString mapService;
    QString homescreenMap;
    QString mapStyle;
    QString apiKey;
    QString yandexWebApiKey;

    static MapsConfig fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;
};
