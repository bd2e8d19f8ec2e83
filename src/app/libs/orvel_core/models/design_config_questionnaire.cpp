/*
 * Reads and writes the questionnaire by expanding one field list twice, so both directions cover
 * the same keys.
 */
#include "design_config_questionnaire.h"

DesignConfigQuestionnaire DesignConfigQuestionnaire::fromJson(const nlohmann::ordered_json &json)
{
    // Without this check an array or a string would pass as a record with no fields, because
    // find() on a non-object finds nothing.
    DesignJson::requireObject(json, "DesignConfigQuestionnaire");
    DesignConfigQuestionnaire record;
#define GS_READ_FIELD(member, key) record.member = DesignJson::read<DesignJson::Json>(json, key);
    QUESTIONNAIRE_FIELDS(GS_READ_FIELD)
#undef GS_READ_FIELD
    return record;
}

nlohmann::ordered_json DesignConfigQuestionnaire::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
#define GS_WRITE_FIELD(member, key) DesignJson::writeIfSet(json, key, member);
    QUESTIONNAIRE_FIELDS(GS_WRITE_FIELD)
#undef GS_WRITE_FIELD
    return json;
}
