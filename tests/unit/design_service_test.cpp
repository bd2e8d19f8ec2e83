/*
 * Checks how the design service merges its layers into one effective design and how it hands
 * colours, text styles and scaled roles to the views. Most tests feed JSON through
 * `setBuildDesign`, which recomputes the design, and then read it back through `config()` or the
 * service's getters. A style's light or dark preset lies at the bottom, build keys go over it, and
 * the overrides set on the service win over the build's choice of preset and theme. Storage, event
 * bus and display scale are reached through the same `service<>()` lookup, so a test changes them
 * first and then looks at the design.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_display_scale.h"
#include "support/design_test.h"
#include "support/tools/tools_storage.h"

namespace {

using Json = nlohmann::ordered_json;

class DesignServiceTest : public DesignTest
{
protected:
    ServiceOrvelDesign &design() { return service<ServiceOrvelDesign>(); }
    const DesignConfig &config() { return design().designConfig(); }

    // The three colour readers dereference both the style record and the colour without a check,
    // so the style must be present and the key set in it. The result is ARGB, with alpha in the
    // top byte.
    quint32 basicColor(const char *key)
    {
        return config().designConfigBasic->color(QString::fromLatin1(key))->argb;
    }
    quint32 classicColor(const char *key)
    {
        return config().designConfigClassic->color(QString::fromLatin1(key))->argb;
    }
    quint32 modernColor(const char *key)
    {
        return config().designConfigModern->color(QString::fromLatin1(key))->argb;
    }

    // Every colour of the style's record equals the preset's.
    template <class Optional>
    static bool hasPresetColors(const std::optional<Optional> &record, const Optional &preset)
    {
        // Walking the schema means a colour added there is compared without a change here. A key
        // that is unset on both sides counts as equal, and `record` must hold a value.
        for (const auto &entry : Optional::schema().colors) {
            if (record->color(QString::fromLatin1(entry.key)) !=
                preset.color(QString::fromLatin1(entry.key)))
                return false;
        }
        return true;
    }
};

} // namespace

TEST_F(DesignServiceTest, StartsWithTheDefaultDesign)
{
    EXPECT_EQ(
        ServiceOrvelDesign::defaultDesignConfig().toJson().dump(),
        R"({"design_config_basic":{},"design_config_classic":{},"design_config_modern":{},"preset":"basic"})");
    EXPECT_TRUE(design().isBasic());
    EXPECT_TRUE(design().isLight());
    EXPECT_EQ(design().dividerSize(), 1.0);
}

TEST_F(DesignServiceTest, EmptyBuildDesignIsBasicLightAndTheClassicOverrideIsDark)
{
    int updates = 0;
    // `sub` is declared after `updates`, so it is destroyed first and the handler never outlives
    // the counter it captures by reference.
    EventBusSubscription sub(service<ToolsEventBus>().subscribe<EventDesignUpdate>(
        [&](const EventDesignUpdate &) { ++updates; }));
    setBuildDesign("{}");
    EXPECT_EQ(config().preset, QStringLiteral("basic"));
    // The theme stays unset in the merged config although `getColorTheme` answers light below:
    // with no explicit theme the answer depends on the active style, light for basic and dark for
    // classic.
    EXPECT_FALSE(config().colorTheme);
    EXPECT_TRUE(hasPresetColors(config().designConfigBasic, DesignConfigBasicOptional::light()));
    EXPECT_EQ(design().getColorTheme(), ColorTheme::light);
    EXPECT_EQ(updates, 0); // recomputing alone posts nothing

    design().setDesignConfigType(QStringLiteral("classic"));
    EXPECT_TRUE(design().isClassic());
    EXPECT_TRUE(hasPresetColors(config().designConfigClassic, DesignConfigClassicOptional::dark()));
    EXPECT_EQ(design().getColorTheme(), ColorTheme::dark);
    EXPECT_EQ(design().dividerSize(), 1.5);
    EXPECT_EQ(updates, 1);

    // `nullopt` removes the override, so the build layer decides again and the style returns to
    // basic. Like setting it, this posts one update.
    design().setDesignConfigType(std::nullopt);
    EXPECT_TRUE(design().isBasic());
    EXPECT_EQ(updates, 2);
}

TEST_F(DesignServiceTest, DarkThemeGivesEveryStyleItsDarkPreset)
{
    setBuildDesign(R"({"color_theme": "dark", "preset": "modern"})");
    // The theme reaches the inactive styles too: modern is active here, yet basic and classic also
    // take their dark presets.
    EXPECT_TRUE(hasPresetColors(config().designConfigBasic, DesignConfigBasicOptional::dark()));
    EXPECT_TRUE(hasPresetColors(config().designConfigClassic, DesignConfigClassicOptional::dark()));
    EXPECT_TRUE(hasPresetColors(config().designConfigModern, DesignConfigModernOptional::dark()));
    EXPECT_TRUE(design().isDark());

    // A colour override outranks the build's `dark` and turns the styles round again without a new
    // build config.
    design().setDesignConfigColor(QStringLiteral("light"));
    EXPECT_TRUE(
        hasPresetColors(config().designConfigClassic, DesignConfigClassicOptional::light()));
    EXPECT_TRUE(design().isLight());
}

TEST_F(DesignServiceTest, BuildLayerKeysWinOverThePreset)
{
    setBuildDesign(R"({"preset": "modern", "color_theme": "light",
                       "design_config_modern": {"general": "#ff0000"}})");
    // Six hex digits carry no alpha, so `#ff0000` reads as fully opaque `0xFFFF0000`. Only this
    // key is replaced; `process` still comes from the preset, which is what leaves the record
    // complete.
    EXPECT_EQ(modernColor("general"), 0xFFFF0000u);
    EXPECT_EQ(modernColor("process"), 0xFFD8B845u); // light preset
    EXPECT_TRUE(config().designConfigModern->isComplete());
}

TEST_F(DesignServiceTest, AnEmptyStyleObjectOfAHigherLayerHidesTheBuildLayerOne)
{
    setBuildDesign(R"({"design_config_modern": {"general": "#ff0000"}})");
    const DesignConfig brand =
        DesignConfig::fromJson(Json::parse(R"({"design_config_modern": {}})"));
    // A style object is taken whole from the highest layer that has the key, and an empty object
    // counts as having it. The brand's `{}` therefore displaces the build's red, and `general`
    // falls through to the preset's `0xFFFF6060`.
    const DesignConfig merged = design().createDesignConfig(brand);
    EXPECT_EQ(merged.designConfigModern->color(u"general")->argb, 0xFFFF6060u);
    // Without the brand layer the build layer's colour is in force.
    EXPECT_EQ(design().createDesignConfig(std::nullopt).designConfigModern->color(u"general")->argb,
              0xFFFF0000u);
}

TEST_F(DesignServiceTest, SharedFontStylesReachOnlyTheActiveStyle)
{
    setBuildDesign(R"({"preset": "modern",
        "font_styles": {"small": {"size": 30, "font_family": "PT Sans"}}})");
    // The shared block is laid over the style named by `preset` alone: `small` becomes 30 in
    // modern, while basic and classic keep 12.
    EXPECT_EQ(config().designConfigModern->textStyle(u"small")->fontSize, 30.0);
    EXPECT_EQ(config().designConfigBasic->textStyle(u"small")->fontSize, 12.0);
    EXPECT_EQ(config().designConfigClassic->textStyle(u"small")->fontSize, 12.0);
}

TEST_F(DesignServiceTest, SharedColorStylesReachOnlyTheActiveStyle)
{
    setBuildDesign(R"({"preset": "classic", "color_styles": {"general": "#ff00ff00"}})");
    // Eight hex digits are read alpha first: `#ff00ff00` is opaque green. Read with alpha last it
    // would be a fully transparent magenta.
    EXPECT_EQ(classicColor("general"), 0xFF00FF00u);
    EXPECT_EQ(basicColor("general"), 0xFFFF1E1Eu);
    EXPECT_EQ(modernColor("general"), 0xFFFF6060u);
}

TEST_F(DesignServiceTest, RussianOverrideReplacesAStyleUnlessSharedFontStylesSetIt)
{
    // Only a fragment of an object, without outer braces, so that the same language block can be
    // put into a document with and without `font_styles`.
    const char *languages = R"("design_config_basic": {"languages": {"ru": {
        "small": {"size": 11, "font_family": "PT Sans Caption"}}}})";
    setBuildDesign(QByteArray("{") + languages + "}");
    EXPECT_EQ(config().designConfigBasic->textStyle(u"small")->fontFamily,
              QStringLiteral("PT Sans Caption"));
    EXPECT_TRUE(logged(QStringLiteral("Замена key[small]     [null] -> [")));

    setBuildDesign(
        QByteArray(R"({"font_styles": {"small": {"size": 33, "font_family": "PT Sans"}},)") +
        languages + "}");
    // Shared font styles beat the language override for the same key: the size is 33, not the 11
    // given under `ru`. No preset is named, so basic is the active style that receives them.
    EXPECT_EQ(config().designConfigBasic->textStyle(u"small")->fontSize, 33.0);
}

// Preset names are matched case-sensitively, so `Modern` is none of the three styles. All three
// predicates answer false while `style()`, the divider and the roles fall back to basic; code that
// tests `isBasic()` alone would miss this state.
TEST_F(DesignServiceTest, UnknownPresetCountsAsBasicWithoutTheSharedOverlay)
{
    setBuildDesign(R"({"preset": "Modern", "color_styles": {"general": "#ff00ff00"}})");
    EXPECT_FALSE(design().isBasic());
    EXPECT_FALSE(design().isClassic());
    EXPECT_FALSE(design().isModern());
    // The shared green is applied to no style at all, not even to basic, which the service falls
    // back to. Both colours read here are the preset values.
    EXPECT_EQ(basicColor("general"), 0xFFFF1E1Eu);
    EXPECT_EQ(modernColor("general"), 0xFFFF6060u);
    EXPECT_EQ(design().style(), QStringLiteral("basic"));
    EXPECT_EQ(design().dividerSize(), 1.0);
    // The basic style's green for the light column (`generalV2`), not another style's member.
    EXPECT_EQ(design().roles().orderSummaryPositive().color, QColor(0x00, 0x8D, 0x42));
}

TEST_F(DesignServiceTest, StandardConfigSwitchIgnoresTheBuildDesignButNotTheOverrides)
{
    // The flag is stored before the build design is set, so that the recompute started by the next
    // call already finds it.
    service<ToolsStorage>().putBool(ServiceOrvelDesign::keyUseDefaultConfig, true);
    setBuildDesign(R"({"preset": "modern", "color_theme": "dark"})");
    EXPECT_TRUE(design().isBasic());
    EXPECT_TRUE(design().isLight());
    design().setDesignConfigType(QStringLiteral("classic"));
    EXPECT_TRUE(design().isClassic());
}

TEST_F(DesignServiceTest, MergeTakesTheFirstMapThatHasAKeyAndNeverCombinesObjects)
{
    const Json merged =
        ServiceOrvelDesign::mergeMaps({Json::parse(R"({"a": 1, "nested": {"x": 1}})"),
                                       Json::parse(R"({"a": 2, "b": 2, "nested": {"y": 2}})")});
    // The first map's keys come first in their own order, then the keys only later maps have.
    // `nested` stays `{"x":1}`; `y` is dropped because the whole object was already taken.
    EXPECT_EQ(merged.dump(), R"({"a":1,"nested":{"x":1},"b":2})");
}

TEST_F(DesignServiceTest, ABadLayerFailsAndKeepsThePreviousDesign)
{
    setBuildDesign(R"({"preset": "modern"})");
    BuildConfig bad;
    bad.generalConfig.designConfig =
        DesignConfig::fromJson(Json::parse(R"({"preset": "classic", "design_config_basic": {}})"));
    // A language override that is not a text style only fails once merged.
    auto &builds = service<ServiceOrvelBuildConfig>();
    // Going through JSON allows a value to be planted that the typed config would not produce. The
    // bad config also asks for `classic`, so the last check can tell a kept design from a replaced
    // one.
    Json json = bad.toJson();
    json["general_config"]["config"]["design_config_basic"]["languages"] =
        Json::parse(R"({"ru": {"small": {"size": 12}}})");
    EXPECT_THROW(builds.setBuildConfig(BuildConfig::fromJson(json)), JsonFormatError);
    EXPECT_TRUE(design().isModern());
}

TEST_F(DesignServiceTest, TextSwitchScalesTheSizeAndDefaultsItTo14)
{
    service<ServiceDisplayScale>().init(DisplayMetrics{{1920, 1080}, 1});
    const TextStyle small =
        design().textSwitch([](const DesignConfigBasic &b) { return b.styleSmall12(); },
                            [](const DesignConfigClassic &c) { return c.styleSmall12(); },
                            [](const DesignConfigModern &m) { return m.styleSmall12(); });
    // On 1920x1080 the font factor is 1080 / 768 = 1.40625, so 12 becomes 16.875. Basic is active
    // by default, so the first of the three callbacks supplies the style.
    EXPECT_DOUBLE_EQ(*small.fontSize, 12 * 1.40625);

    // Generic, so one lambda can stand in for all three style callbacks. It leaves `fontSize`
    // unset, and the service fills in 14 before scaling: 14 * 1.40625 = 19.6875.
    const auto sizeless = [](const auto &) {
        TextStyle style;
        style.fontFamily = QStringLiteral("PT Sans");
        return style;
    };
    EXPECT_DOUBLE_EQ(*design().textSwitch(sizeless, sizeless, sizeless).fontSize, 14 * 1.40625);
}

TEST_F(DesignServiceTest, RolesPickTheActiveStylesMemberAndScaleTheText)
{
    service<ServiceDisplayScale>().init(DisplayMetrics{{1920, 1080}, 1});
    setBuildDesign(R"({"preset": "classic", "preloader_tone": "#80102030"})");
    // Taken after both the scale and the build design are set, so the roles reflect the classic
    // style and the factor 1.40625.
    const DesignRoles roles = design().roles();
    // plain1 / basic3 / general
    EXPECT_EQ(roles.homePage().color, QColor(0x08, 0x08, 0x08));
    const DesignTextStyle name = roles.orderTitle();
    EXPECT_DOUBLE_EQ(name.fontSize, 50 * 1.40625);
    // The scaled size is 50 * 1.40625 = 70.3125. `fontSize` keeps the fraction, but a `QFont`
    // pixel size is an integer, so the font itself holds 70.
    EXPECT_EQ(name.font.pixelSize(), 70);
    EXPECT_EQ(name.font.families().first(), QStringLiteral("Helsa Display"));
    EXPECT_EQ(name.font.families().last(), QStringLiteral("Pragmatica"));
    EXPECT_DOUBLE_EQ(name.pixelLineHeight, 50 * 1.40625);
    EXPECT_EQ(roles.accent().color, QColor(0xD1, 0xB1, 0x55));
    // The tone comes from the top level of the build design, not from a style record, and its
    // alpha of `0x80` survives.
    EXPECT_EQ(roles.dialogBarrier().rgba(), 0x80102030u);
    EXPECT_EQ(design().designStyle(), DesignStyle::Classic);
}

TEST_F(DesignServiceTest, ViewsAreToldOnDesignUpdatesAndNewScales)
{
    QSignalSpy changed(&design(), &ServiceOrvelDesign::designChanged);
    setBuildDesign(R"({"preset": "modern"})");
    // Recomputing is silent by itself; views hear of a new design through the posted event. The
    // count is read right after `post`, so delivery has to happen within that call.
    EXPECT_EQ(changed.count(), 0);
    service<ToolsEventBus>().post(EventDesignUpdate());
    EXPECT_EQ(changed.count(), 1);
    service<ServiceDisplayScale>().init(DisplayMetrics{{1080, 1080}, 1});
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DesignServiceTest, CredentialValuesNeverReachTheDesignLog)
{
    setBuildDesign(R"({"app_metrica_key": "metrica-secret", "click_house_password": "ch-secret",
                       "maps": {"api_key": "map-secret", "yandex_web_api_key": "web-secret"}})");
    // Makes sure the design result was logged at all; otherwise the loop below could pass on an
    // empty log. The planted values share the suffix `-secret`, so one search covers them.
    ASSERT_TRUE(logged(QStringLiteral("результат ")));
    for (const QString &line : loggedMessages())
        EXPECT_FALSE(line.contains(QStringLiteral("-secret"))) << line.toStdString();
}
