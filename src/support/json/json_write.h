#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>
#include <QStringList>

// The JSON forms of the values the record writers share.
namespace JsonWrite {

nlohmann::ordered_json stringList(const QStringList &values);

template <class T>
nlohmann::ordered_json recordList(const QList<T> &records)
{
    nlohmann::ordered_json result = nlohmann::ordered_json::array();
    for (const T &record : records)
        result.push_back(record.toJson());
    return result;
}

} // namespace JsonWrite
