/*
 * Holds an interval as two texts, kept just as the JSON gives them.
 */
#pragma once

#include "design_json.h"
#include "support/json/json_serializable_model.h"

class TimeInterval : public JsonSerializableModel
{
public:
    QString from;
    QString to;

    static TimeInterval fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;
};
