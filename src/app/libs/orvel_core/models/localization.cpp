/*
 * Converts a localization between JSON and memory. Reading fills the fields with empty defaults
 * where the JSON gives none and leaves the server URL to the end, when withServerUrl returns the
 * finished copy. Writing puts out each field as it stands, without normalising the URL again.
 */
#include "localization.h"

Localization Localization::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "Localization");
    Localization localization;
    localization.name = DesignJson::read<QString>(json, "name").value_or(QString());
    localization.designConfig =
        DesignJson::read<DesignConfig>(json, "config").value_or(DesignConfig());
    localization.associatedDomains =
        DesignJson::read<std::vector<QString>>(json, "associated_domains")
            .value_or(std::vector<QString>{});
    localization.brands =
        DesignJson::read<std::vector<Brand>>(json, "brands").value_or(std::vector<Brand>{});
    return localization.withServerUrl(
        DesignJson::read<QString>(json, "server_url").value_or(QString()));
}

nlohmann::ordered_json Localization::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = name.toStdString();
    json["server_url"] = serverUrl.toStdString();
    json["config"] = designConfig.toJson();
    json["associated_domains"] = DesignJson::Codec<std::vector<QString>>::write(associatedDomains);
    json["brands"] = DesignJson::Codec<std::vector<Brand>>::write(brands);
    return json;
}

Localization Localization::withServerUrl(const QString &url) const
{
    Localization copy = *this;
    // Adds the slash only where the last character is not one already: "host/api" becomes
    // "host/api/", and "host/api/" stays as it is.
    copy.serverUrl = url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
    return copy;
}
