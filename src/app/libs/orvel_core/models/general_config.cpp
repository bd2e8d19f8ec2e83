/*
 * Converts the general build settings between JSON and memory. The plain texts go through one
 * table of keys and member pointers that both directions loop over, while the design, the Firebase
 * setup and the service texts are handled one by one. A text or design the JSON does not give
 * becomes a default value, whereas the optional parts stay unset and are left out again on
 * writing.
 */
#include "general_config.h"

namespace {
// The text keys with their fields, in key order.
struct TextField
{
    const char *key;
    // A pointer to member, so one loop can reach a different field in each pass.
    QString GeneralConfig::*field;
};
// The rows also set the order of the written keys, because ordered_json keeps insertion order. A
// text added here is both read and written.
constexpr TextField kTextFields[] = {
    {"title", &GeneralConfig::title},
    {"slug", &GeneralConfig::slug},
    {"icon", &GeneralConfig::icon},
    {"icon_background_color", &GeneralConfig::iconBackgroundColor},
    {"appstore_app_id", &GeneralConfig::appstoreAppId},
    {"google_play_app_id", &GeneralConfig::googlePlayAppId},
    {"app_gallery_app_id", &GeneralConfig::appGalleryAppId},
    {"intercom_app_id", &GeneralConfig::intercomAppId},
    {"intercom_ios_api_key", &GeneralConfig::intercomIosApiKey},
    {"intercom_android_api_key", &GeneralConfig::intercomAndroidApiKey},
    {"deep_link_schema", &GeneralConfig::deepLinkSchema},
    {"vendor_version", &GeneralConfig::vendorVersion},
    {"miniapp_auth_url", &GeneralConfig::miniappAuthUrl},
};
} // namespace

GeneralConfig GeneralConfig::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "GeneralConfig");
    GeneralConfig config;
    for (const TextField &text : kTextFields)
        config.*text.field = DesignJson::read<QString>(json, text.key).value_or(QString());
    config.designConfig = DesignJson::read<DesignConfig>(json, "config").value_or(DesignConfig());
    // Stays optional, unlike the texts above, so that toJson can tell an unset value from an empty
    // one.
    config.firebaseConfig = DesignJson::read<FirebaseConfig>(json, "firebase_config");
    config.googleServicesConfig = DesignJson::read<QString>(json, "google_services_config");
    config.googleServiceInfo = DesignJson::read<QString>(json, "google_service_info");
    config.agconnectServices = DesignJson::read<QString>(json, "agconnect_services");
    return config;
}

nlohmann::ordered_json GeneralConfig::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const TextField &text : kTextFields)
        json[text.key] = (this->*text.field).toStdString();
    json["config"] = designConfig.toJson();
    DesignJson::writeIfSet(json, "firebase_config", firebaseConfig);
    DesignJson::writeIfSet(json, "google_services_config", googleServicesConfig);
    DesignJson::writeIfSet(json, "google_service_info", googleServiceInfo);
    DesignJson::writeIfSet(json, "agconnect_services", agconnectServices);
    return json;
}
