#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

// Base of the JSON records. Two records are equal exactly when their JSON texts are equal,
// key order included.
class JsonSerializableModel
{
public:
    virtual ~JsonSerializableModel() = default;

    virtual nlohmann::ordered_json toJson() const = 0;

    QString toJsonString() const;
    // The runtime type name, ": " and the JSON text.
    QString toString() const;

    bool operator==(const JsonSerializableModel &other) const;
};
