/*
 * Converts one link and its labels from and to JSON.
 */
#include "button_bar_setting.h"

ButtonBarSetting ButtonBarSetting::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "ButtonBarSetting");
    ButtonBarSetting record;
    record.link = DesignJson::read<QString>(json, "link").value_or(QString());
    // Labels stay raw JSON with no check of their shape here, so toJson can give them back as they
    // were read.
    record.labels = DesignJson::read<DesignJson::Json>(json, "labels");
    return record;
}

nlohmann::ordered_json ButtonBarSetting::toJson() const
{
    nlohmann::ordered_json json{{"link", link.toStdString()}};
    DesignJson::writeIfSet(json, "labels", labels);
    return json;
}
