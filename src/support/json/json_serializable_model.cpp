/*
 * Derives a record's text, printed form and equality from the JSON that its subclass builds in
 * toJson().
 */
#include "json_serializable_model.h"

#include <nlohmann/json.hpp>

#include "support/utils/type_name.h"

QString JsonSerializableModel::toJsonString() const
{
    return QString::fromStdString(toJson().dump());
}

QString JsonSerializableModel::toString() const
{
    // typeid on the dereferenced polymorphic object gives the derived record's type, not this
    // base.
    return typeName(typeid(*this)) + QStringLiteral(": ") + toJsonString();
}

bool JsonSerializableModel::operator==(const JsonSerializableModel &other) const
{
    return toJson().dump() == other.toJson().dump();
}
