#pragma once

#include <optional>

#include "design_config.h"
#include "firebase_config.h"

// The general part of the build configuration. Of it this system reads only the design.
class GeneralConfig : public JsonSerializableModel
{
public:
    QString title;
    QString slug;
    QString icon;
    QString iconBackgroundColor;
    QString appstoreAppId;
    QString googlePlayAppId;
    QString appGalleryAppId;
    QString intercomAppId;
    QString intercomIosApiKey;
    QString intercomAndroidApiKey;
    QString deepLinkSchema;
    QString vendorVersion;
    QString miniappAuthUrl;
    DesignConfig designConfig;
    std::optional<FirebaseConfig> firebaseConfig;
    std::optional<QString> googleServicesConfig;
    std::optional<QString> googleServiceInfo;
    std::optional<QString> agconnectServices;

    static GeneralConfig fromJson(const nlohmann::ordered_json &json);
    // The first fourteen keys always, the last four only when set.
    nlohmann::ordered_json toJson() const override;
};
