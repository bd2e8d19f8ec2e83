/*
 * Reads and writes the branding record and looks up override texts in it. fromJson accepts only an
 * object for the texts, and getTranslate later picks its entries by key.
 */
#include "build_config.h"

BuildConfig BuildConfig::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "BuildConfig");
    BuildConfig config;
    config.generalConfig =
        DesignJson::read<GeneralConfig>(json, "general_config").value_or(GeneralConfig());
    config.localizations = DesignJson::read<std::vector<Localization>>(json, "localizations")
                               .value_or(std::vector<Localization>{});
    // When read gives no value, the member keeps its initial empty object, so lookups find
    // nothing.
    if (const auto texts = DesignJson::read<DesignJson::Json>(json, "texts_model")) {
        if (!texts->is_object())
            DesignJson::typeError("texts_model", "map", *texts);
        config.textsModel = *texts;
    }
    return config;
}

nlohmann::ordered_json BuildConfig::toJson() const
{
    return {{"general_config", generalConfig.toJson()},
            {"localizations", DesignJson::Codec<std::vector<Localization>>::write(localizations)},
            {"texts_model", textsModel}};
}

std::optional<QString> BuildConfig::getTranslate(const QString &key) const
{
    const auto it = textsModel.find(key.toStdString());
    // A null entry counts as no override, not as a wrong type.
    if (it == textsModel.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // For {"ok": {"ru": "A", "en": "B"}} the key "ok" gives "A"; no other language is tried.
    if (it->is_object())
        return DesignJson::read<QString>(*it, "ru");
    DesignJson::typeError("texts_model", "text or map", *it);
}
