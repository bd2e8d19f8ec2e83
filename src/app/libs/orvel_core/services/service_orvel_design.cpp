/*
 * Computes the effective design and hands it out in the form views need. onBuildConfigUpdate
 * gathers the layers, createDesignConfig merges them as JSON, applies the language overrides,
 * completes the styles and lays the shared styles on top, and setDesignConfig stores the outcome
 * with its full records. Recomputing is silent: designChanged comes from a posted
 * EventDesignUpdate or from a new display scale, so whoever changes an input recomputes first and
 * posts afterwards. The roles are cached and have to be dropped whenever the configuration or the
 * scale changes.
 */
#include "service_orvel_design.h"

#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/services/service_display_scale.h"
#include "service_orvel_base_url.h"
#include "service_orvel_build_config.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/credential_mask.h"
#include "support/tools/tools_storage.h"

namespace {

using Json = nlohmann::ordered_json;

// Design JSON can hold credentials, so it is masked here before it reaches a log line.
QString logText(const Json &json)
{
    return CredentialMask::mask(QString::fromStdString(json.dump()));
}

// The style record merged over its preset, completed over the built-in defaults.
template <class Full, class Optional>
Full completeStyle(const std::optional<Optional> &stored, const Optional &preset)
{
    // An absent record becomes an empty map, so the preset supplies its keys. A stored {a:1} over
    // a preset {a:2, b:3} gives {a:1, b:3}; what neither sets comes from Full().
    const Json own = stored ? stored->toJson() : Json::object();
    const Optional merged =
        Optional::fromJson(ServiceOrvelDesign::mergeMaps({own, preset.toJson()}));
    return Full::fromOptional(merged, Full());
}

template <class Full, class Optional>
Full fullRecord(const std::optional<Optional> &stored)
{
    return Full::fromOptional(stored.value_or(Optional()), Full());
}

// Has to run after the styles are completed, or the preset values would not yet be there for the
// shared font and colour styles to lie over. An absent record stays absent.
template <class Optional>
void overlaySharedStyles(std::optional<Optional> &record, const DesignConfig &config)
{
    if (record)
        record =
            record->copyWithFontStyle(config.fontStyles).copyWithColorStyle(config.colorStyles);
}

} // namespace

// The event handler only emits designChanged; it neither recomputes nor drops the cached roles, so
// a poster must have updated the design beforehand. Starting from the default configuration makes
// every getter usable before the first onBuildConfigUpdate.
ServiceOrvelDesign::ServiceOrvelDesign(ToolsEventBus &events, const ServiceDisplayScale &scale,
                                       const ServiceOrvelBaseUrl &baseUrl,
                                       const ServiceOrvelBuildConfig &builds, ToolsStorage &storage,
                                       QString languageCode)
    : m_events(events)
    , m_scale(scale)
    , m_baseUrl(baseUrl)
    , m_builds(builds)
    , m_storage(storage)
    , m_languageCode(std::move(languageCode))
    , m_designUpdates(events.subscribe<EventDesignUpdate>(
          [this](const EventDesignUpdate &) { Q_EMIT designChanged(); }))
{
    setDesignConfig(defaultDesignConfig());
    // Text styles are handed out scaled, so a new scale is a new design for the views.
    connect(&scale, &ServiceDisplayScale::scaleChanged, this, [this] {
        // Dropped before the signal, because views may read roles() from inside it and would
        // otherwise get text styles in the old scale.
        m_roles.reset();
        Q_EMIT designChanged();
    });
}

const DesignConfig &ServiceOrvelDesign::defaultDesignConfig()
{
    static const DesignConfig config = [] {
        DesignConfig c;
        c.designConfigBasic = DesignConfigBasicOptional();
        c.designConfigClassic = DesignConfigClassicOptional();
        c.designConfigModern = DesignConfigModernOptional();
        c.preset = QStringLiteral("basic");
        return c;
    }();
    return config;
}

void ServiceOrvelDesign::onBuildConfigUpdate()
{
    logI(QStringLiteral("вызван"));
    const Localization localization = m_baseUrl.getLocalization();
    std::optional<DesignConfig> brand;
    // A brand's design counts only when it is the sole brand; with none or several, the brand
    // layer stays empty and the localization layer decides.
    if (localization.brands.size() == 1)
        brand = localization.brands.front().designConfig;
    setDesignConfig(createDesignConfig(brand));
    logI(QStringLiteral("результат ") + logText(m_designConfig.toJson()));
}

// Layers are listed from strongest to weakest: with a debug preset "modern" and a build preset
// "classic", "modern" wins. The standard-configuration switch leaves out brand, localization and
// build, but the debug overrides still apply. A style record is one key to the merge, so a
// localization's classic record replaces the build's classic record entirely.
DesignConfig
ServiceOrvelDesign::createDesignConfig(const std::optional<DesignConfig> &brandConfig) const
{
    logI(QStringLiteral("вызван"));
    Json overrides = Json::object();
    if (m_colorTheme)
        overrides["color_theme"] = m_colorTheme->toStdString();
    if (m_preset)
        overrides["preset"] = m_preset->toStdString();
    const Json defaults = defaultDesignConfig().toJson();

    Json merged;
    if (isUseDefaultConfig()) {
        merged = mergeMaps({overrides, defaults});
    } else {
        const Json brand = brandConfig ? brandConfig->toJson() : Json::object();
        const Json localization = m_baseUrl.getLocalization().designConfig.toJson();
        const Json build = m_builds.hasBuildConfig()
                               ? m_builds.getBuildConfig().generalConfig.designConfig.toJson()
                               : Json::object();
        merged = mergeMaps({overrides, brand, localization, build, defaults});
    }
    // Works on the merged JSON, before the records are completed, so a language value takes
    // precedence over the stored field and the preset alike.
    applyLanguageOverrides(merged);

    DesignConfig config = applyColorTheme(DesignConfig::fromJson(merged));
    if (config.isBasic())
        overlaySharedStyles(config.designConfigBasic, config);
    else if (config.isClassic())
        overlaySharedStyles(config.designConfigClassic, config);
    else if (config.isModern())
        overlaySharedStyles(config.designConfigModern, config);
    logI(QStringLiteral("результат ") + logText(config.toJson()));
    return config;
}

void ServiceOrvelDesign::applyLanguageOverrides(Json &merged) const
{
    const std::string language = m_languageCode.toStdString();
    logI(QStringLiteral("languageCode[%1]").arg(QString::fromStdString(language)));
    // Returns a copy, and an empty object when the key is missing or holds something else, so the
    // nested lookups below need no checks. Being a copy, `style` has to be written back to take
    // effect.
    const auto objectAt = [](const Json &json, const char *key) {
        const auto it = json.find(key);
        return it != json.end() && it->is_object() ? *it : Json::object();
    };
    for (const char *styleKey : kDesignStyleKeys) {
        Json style = objectAt(merged, styleKey);
        const Json languageOverrides = objectAt(objectAt(style, "languages"), language.c_str());
        logI(QStringLiteral("overrides[%1]").arg(logText(languageOverrides)));
        for (const auto &[key, value] : languageOverrides.items()) {
            const auto current = style.find(key);
            logI(QStringLiteral("Замена key[%1]     [%2] -> [%3]")
                     .arg(QString::fromStdString(key),
                          current == style.end() ? QStringLiteral("null") : logText(*current),
                          logText(value)));
            style[key] = value;
        }
        // Without overrides nothing is written, so an absent style does not turn into an empty
        // record.
        if (!languageOverrides.empty())
            merged[styleKey] = std::move(style);
    }
}

// Completes all three styles, not just the active one. With no theme set, basic and modern take
// their light presets and classic its dark one; getColorTheme repeats these fallbacks, and the two
// have to agree or isDark would contradict the colours.
DesignConfig ServiceOrvelDesign::applyColorTheme(const DesignConfig &config) const
{
    const bool dark = config.colorTheme == ColorTheme::dark;
    const bool light = config.colorTheme == ColorTheme::light;
    DesignConfig result = config;
    result.designConfigBasic = completeStyle<DesignConfigBasic>(
        config.designConfigBasic,
        dark ? DesignConfigBasicOptional::dark() : DesignConfigBasicOptional::light());
    // Without a theme the classic style is dark.
    result.designConfigClassic = completeStyle<DesignConfigClassic>(
        config.designConfigClassic,
        light ? DesignConfigClassicOptional::light() : DesignConfigClassicOptional::dark());
    result.designConfigModern = completeStyle<DesignConfigModern>(
        config.designConfigModern,
        dark ? DesignConfigModernOptional::dark() : DesignConfigModernOptional::light());
    return result;
}

void ServiceOrvelDesign::setDesignConfigColor(const std::optional<QString> &theme)
{
    // Null and empty text both remove the override, so the theme comes from the layers again at
    // the recomputation below.
    m_colorTheme = theme && !theme->isEmpty() ? theme : std::nullopt;
    onBuildConfigUpdate();
    m_events.post(EventDesignUpdate());
}

void ServiceOrvelDesign::setDesignConfigType(const std::optional<QString> &preset)
{
    m_preset = preset && !preset->isEmpty() ? preset : std::nullopt;
    onBuildConfigUpdate();
    m_events.post(EventDesignUpdate());
}

// {a:1} followed by {a:2, b:3} gives {a:1, b:3}. Presence decides, not content: a key holding null
// also blocks the later maps.
ServiceOrvelDesign::Json ServiceOrvelDesign::mergeMaps(const std::vector<Json> &maps)
{
    Json result = Json::object();
    for (const Json &map : maps) {
        for (const auto &[key, value] : map.items()) {
            if (!result.contains(key))
                result[key] = value;
        }
    }
    return result;
}

QString ServiceOrvelDesign::style() const
{
    return configSwitch([](const auto &) { return QStringLiteral("basic"); },
                        [](const auto &) { return QStringLiteral("classic"); },
                        [](const auto &) { return QStringLiteral("modern"); });
}

DesignStyle::Style ServiceOrvelDesign::designStyle() const
{
    return configSwitch([](const auto &) { return DesignStyle::Basic; },
                        [](const auto &) { return DesignStyle::Classic; },
                        [](const auto &) { return DesignStyle::Modern; });
}

ColorTheme ServiceOrvelDesign::getColorTheme() const
{
    if (m_designConfig.colorTheme)
        return *m_designConfig.colorTheme;
    return configSwitch([](const auto &) { return ColorTheme::light; },
                        [](const auto &) { return ColorTheme::dark; },
                        [](const auto &) { return ColorTheme::light; });
}

double ServiceOrvelDesign::dividerSize() const
{
    return configSwitch([](const auto &) { return 1.0; }, [](const auto &) { return 1.5; },
                        [](const auto &) { return 2.0; });
}

// Built on first use from the active record, theme and scale, then returned by copy. Theme and
// scale are fixed at that moment, so a change to either has to reset the cache.
DesignRoles ServiceOrvelDesign::roles() const
{
    if (!m_roles) {
        const bool dark = isDark();
        const DisplayScale scale = m_scale.scale();
        m_roles = configSwitch(
            [&](const DesignConfigBasic &record) {
                return DesignRoles(m_designConfig, record, DesignStyle::Basic, dark, scale);
            },
            [&](const DesignConfigClassic &record) {
                return DesignRoles(m_designConfig, record, DesignStyle::Classic, dark, scale);
            },
            [&](const DesignConfigModern &record) {
                return DesignRoles(m_designConfig, record, DesignStyle::Modern, dark, scale);
            });
    }
    return *m_roles;
}

// The single place where m_designConfig is replaced: the three full records and the cached roles
// derive from it and have to change with it, or the style switches would serve values of the
// previous design.
void ServiceOrvelDesign::setDesignConfig(DesignConfig config)
{
    m_designConfig = std::move(config);
    m_basic = fullRecord<DesignConfigBasic>(m_designConfig.designConfigBasic);
    m_classic = fullRecord<DesignConfigClassic>(m_designConfig.designConfigClassic);
    m_modern = fullRecord<DesignConfigModern>(m_designConfig.designConfigModern);
    m_roles.reset();
}

bool ServiceOrvelDesign::isUseDefaultConfig() const
{
    return m_storage.getBool(keyUseDefaultConfig, false);
}

TextStyle ServiceOrvelDesign::scaledText(const TextStyle &style) const
{
    // The scaled value of 1 is the factor itself.
    return style.scaledBy(m_scale.scaleF(1));
}
