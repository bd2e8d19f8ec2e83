/*
 * Converts the app identifiers to and from JSON, with empty text standing for a missing or null
 * key.
 */
#include "firebase_config.h"

FirebaseConfig FirebaseConfig::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "FirebaseConfig");
    FirebaseConfig record;
    record.androidPackageName =
        DesignJson::read<QString>(json, "android_package_name").value_or(QString());
    record.iosAppId = DesignJson::read<QString>(json, "ios_app_id").value_or(QString());
    record.iosBundleId = DesignJson::read<QString>(json, "ios_bundle_id").value_or(QString());
    return record;
}

nlohmann::ordered_json FirebaseConfig::toJson() const
{
    // All three keys are written even when empty, so a key missing on input appears in the output.
    return {{"android_package_name", androidPackageName.toStdString()},
            {"ios_app_id", iosAppId.toStdString()},
            {"ios_bundle_id", iosBundleId.toStdString()}};
}
