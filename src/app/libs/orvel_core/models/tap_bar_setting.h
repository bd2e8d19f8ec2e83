/*
 * Describes one tap bar entry by its link, its two icons and its place in the order.
 */
#pragma once

#include "design_json.h"
#include "support/json/json_serializable_model.h"

class TapBarSetting : public JsonSerializableModel
{
public:
    QString deeplink;
    QString icon;
    QString iconActive;
    int order = 0;

    static TapBarSetting fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;
};
