/*
 * Reads and writes the map settings as plain texts. A key without a value becomes an empty text,
 * which is then written out as such.
 */
#include "maps_config.h"

MapsConfig MapsConfig::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "MapsConfig");
    MapsConfig record;
    record.mapService = DesignJson::read<QString>(json, "map_service").value_or(QString());
    record.homescreenMap = DesignJson::read<QString>(json, "homescreen_map").value_or(QString());
    record.mapStyle = DesignJson::read<QString>(json, "map_style").value_or(QString());
    record.apiKey = DesignJson::read<QString>(json, "api_key").value_or(QString());
    record.yandexWebApiKey =
        DesignJson::read<QString>(json, "yandex_web_api_key").value_or(QString());
    return record;
}

nlohmann::ordered_json MapsConfig::toJson() const
{
    // Each inner list is a pair that starts with a text, so the library builds an object and not
    // an array.
    return {{"map_service", mapService.toStdString()},
            {"homescreen_map", homescreenMap.toStdString()},
            {"map_style", mapStyle.toStdString()},
            {"api_key", apiKey.toStdString()},
            {"yandex_web_api_key", yandexWebApiKey.toStdString()}};
}
