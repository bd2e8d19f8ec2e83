#pragma once

#include <optional>
#include <vector>

#include "general_config.h"
#include "localization.h"

// The branding of one installation: general settings with the app's design, localizations
// with brands, and texts that override the built-in translations.
class BuildConfig : public JsonSerializableModel
{
public:
    GeneralConfig generalConfig;
    std::vector<Localization> localizations;
    nlohmann::ordered_json textsModel = nlohmann::ordered_json::object();

    static BuildConfig fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // The override text of a translation key: a text entry as it is, a map entry by its "ru"
    // text; empty when there is none. An entry of another type throws JsonFormatError.
    std::optional<QString> getTranslate(const QString &key) const;
};
