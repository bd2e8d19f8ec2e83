/*
 * Carries the Android and iOS identifiers of a Firebase setup as plain texts that can be read from
 * and written to JSON.
 */
#pragma once

#include "design_json.h"
#include "support/json/json_serializable_model.h"

class FirebaseConfig : public JsonSerializableModel
{
public:
    QString androidPackageName;
    QString iosAppId;
    QString iosBundleId;

    static FirebaseConfig fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;
};
