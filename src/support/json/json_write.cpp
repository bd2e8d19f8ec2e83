/*
 * Writes Qt string lists as JSON arrays of UTF-8 strings.
 */
#include "json_write.h"

namespace JsonWrite {

nlohmann::ordered_json stringList(const QStringList &values)
{
    // Starting from array() makes an empty list come out as [] instead of null.
    nlohmann::ordered_json result = nlohmann::ordered_json::array();
    for (const QString &value : values)
        result.push_back(value.toStdString());
    return result;
}

} // namespace JsonWrite
