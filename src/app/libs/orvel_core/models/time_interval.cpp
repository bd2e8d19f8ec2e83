/*
 * Reads and writes the two ends of an interval as texts, without parsing them; an end the JSON
 * does not give becomes empty.
 */
#include "time_interval.h"

TimeInterval TimeInterval::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "TimeInterval");
    TimeInterval record;
    record.from = DesignJson::read<QString>(json, "from").value_or(QString());
    record.to = DesignJson::read<QString>(json, "to").value_or(QString());
    return record;
}

nlohmann::ordered_json TimeInterval::toJson() const
{
    return {{"from", from.toStdString()}, {"to", to.toStdString()}};
}
