/*
 * Holds a link and its optional labels as one record that converts to JSON.
 */
#pragma once

#include <optional>

#include "design_json.h"
#include "support/json/json_serializable_model.h"

class ButtonBarSetting : public JsonSerializableModel
{
public:
    QString link;
    // Any JSON type may be in here, so code that uses it must check the type first.
    std::optional<nlohmann::ordered_json> labels;

    static ButtonBarSetting fromJson(const nlohmann::ordered_json &json);
    // "link" always, "labels" only when set.
    nlohmann::ordered_json toJson() const override;
};
