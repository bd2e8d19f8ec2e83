#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QObject>

#include "app/libs/orvel_core/models/design_config.h"
#include "app/libs/orvel_core/models/design_config_basic.h"
#include "app/libs/orvel_core/models/design_config_classic.h"
#include "app/libs/orvel_core/models/design_config_modern.h"
#include "design_roles.h"
#include "support/tools/tools_event_bus.h"

class ServiceDisplayScale;
class ServiceOrvelBaseUrl;
class ServiceOrvelBuildConfig;
class ToolsStorage;

// Holds the effective design: the layers (debug overrides, brand, localization, build
// configuration, defaults) merged as JSON maps, the "ru" text-style overrides applied, each
// style completed from its light or dark preset, and the shared font and colour styles laid
// over the active style. Screens ask the style switches, never the layers.
class ServiceOrvelDesign : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString style READ style NOTIFY designChanged)
    Q_PROPERTY(DesignStyle::Style designStyle READ designStyle NOTIFY designChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY designChanged)
    Q_PROPERTY(bool isLight READ isLight NOTIFY designChanged)
    Q_PROPERTY(qreal dividerSize READ dividerSize NOTIFY designChanged)
    Q_PROPERTY(bool isDefaultUpperCase READ isDefaultUpperCase NOTIFY designChanged)
    Q_PROPERTY(DesignRoles roles READ roles NOTIFY designChanged)

public:
    using Json = nlohmann::ordered_json;

    // The stored debug switch "use the standard configuration".
    static inline const QString keyUseDefaultConfig =
        QStringLiteral("ServiceOrvelDebug.keyUseDefaultConfig");

    // `languageCode` picks the text-style overrides; `scale` scales the text styles handed out.
    ServiceOrvelDesign(ToolsEventBus &events, const ServiceDisplayScale &scale,
                       const ServiceOrvelBaseUrl &baseUrl, const ServiceOrvelBuildConfig &builds,
                       ToolsStorage &storage, QString languageCode);

    // Preset "basic" and the three style records present but empty.
    static const DesignConfig &defaultDesignConfig();

    const DesignConfig &designConfig() const { return m_designConfig; }
    const std::optional<QString> &presetOverride() const { return m_preset; }
    const std::optional<QString> &colorThemeOverride() const { return m_colorTheme; }

    // Recomputes the design; posts nothing.
    void onBuildConfigUpdate();
    DesignConfig createDesignConfig(const std::optional<DesignConfig> &brandConfig) const;
    DesignConfig applyColorTheme(const DesignConfig &config) const;
    // Debug-screen overrides ("light"/"dark", "basic"/"classic"/"modern"; empty removes):
    // recompute, then post EventDesignUpdate.
    void setDesignConfigColor(const std::optional<QString> &theme);
    void setDesignConfigType(const std::optional<QString> &preset);

    // The first map that has a key wins; nested objects are taken whole.
    static Json mergeMaps(const std::vector<Json> &maps);

    // The style switches. An empty or unknown preset counts as basic.
    template <class Basic, class Classic, class Modern>
    auto configSwitch(Basic basic, Classic classic, Modern modern) const
    {
        if (m_designConfig.isClassic())
            return classic(m_classic);
        if (m_designConfig.isModern())
            return modern(m_modern);
        return basic(m_basic);
    }
    // The chosen style with its size (14 when none) scaled by the font factor.
    template <class Basic, class Classic, class Modern>
    TextStyle textSwitch(Basic basic, Classic classic, Modern modern) const
    {
        return scaledText(configSwitch(basic, classic, modern));
    }
    QString style() const;
    DesignStyle::Style designStyle() const;
    bool isBasic() const { return m_designConfig.isBasic(); }
    bool isClassic() const { return m_designConfig.isClassic(); }
    bool isModern() const { return m_designConfig.isModern(); }
    ColorTheme getColorTheme() const;
    bool isDark() const { return getColorTheme() == ColorTheme::dark; }
    bool isLight() const { return getColorTheme() == ColorTheme::light; }
    double dividerSize() const;
    bool isDefaultUpperCase() const { return m_designConfig.isDefaultUpperCase(); }
    // `text` in capitals when the design asks for them, else unchanged.
    QString toUpperCaseIfDefault(const QString &text) const
    {
        return isDefaultUpperCase() ? text.toUpper() : text;
    }
    // The design roles in the active style and colour theme, text styles scaled.
    DesignRoles roles() const;

Q_SIGNALS:
    // Any change of the design, or of the display scale its text styles depend on.
    void designChanged();

private:
    void setDesignConfig(DesignConfig config);
    void applyLanguageOverrides(Json &merged) const;
    bool isUseDefaultConfig() const;
    TextStyle scaledText(const TextStyle &style) const;

    ToolsEventBus &m_events;
    const ServiceDisplayScale &m_scale;
    const ServiceOrvelBaseUrl &m_baseUrl;
    const ServiceOrvelBuildConfig &m_builds;
    ToolsStorage &m_storage;
    const QString m_languageCode;
    DesignConfig m_designConfig;
    // The full records of the three styles of m_designConfig.
    DesignConfigBasic m_basic;
    DesignConfigClassic m_classic;
    DesignConfigModern m_modern;
    std::optional<QString> m_preset;
    std::optional<QString> m_colorTheme;
    // Made on first demand after each change.
    mutable std::optional<DesignRoles> m_roles;
    EventBusSubscription m_designUpdates;
};
