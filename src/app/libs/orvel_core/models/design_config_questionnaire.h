/*
 * Models the questionnaire as a set of optional raw JSON values. The field list below generates
 * the members here and the read and write code in the source file, so the three cannot drift
 * apart.
 */
#pragma once

#include <optional>

#include "design_json.h"
#include "support/json/json_serializable_model.h"

// Adding a line here is enough to add a field. The order is the order of the members and of the
// written keys.
#define QUESTIONNAIRE_FIELDS(X)                                                                    \
    X(sex, "sex")                                                                                  \
    X(email, "email")                                                                              \
    X(lastName, "last_name")                                                                       \
    X(birthDate, "birth_date")                                                                     \
    X(firstName, "first_name")

class DesignConfigQuestionnaire : public JsonSerializableModel
{
public:
// A value of any JSON type is accepted and kept as it is; null reads as empty and is therefore not
// written back.
#define GS_DECLARE_FIELD(member, key) std::optional<DesignJson::Json> member;
    QUESTIONNAIRE_FIELDS(GS_DECLARE_FIELD)
#undef GS_DECLARE_FIELD

    static DesignConfigQuestionnaire fromJson(const nlohmann::ordered_json &json);
    // Only the keys that are set.
    nlohmann::ordered_json toJson() const override;
};
