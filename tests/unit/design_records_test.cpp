/*
 * Checks how design records are read from JSON, what they answer and how they are written back.
 * Colours, numbers and text styles come first, because DesignConfig and the basic, classic and
 * modern style records are built from them. Each style has an optional record, where a field may
 * be absent and which offers light and dark presets and overlays, and a full one that takes what
 * is missing from defaults. Mistakes fall into two kinds: a wrong type throws JsonFormatError,
 * while an unknown theme name or an unreadable number leaves its field empty.
 */
#include <gtest/gtest.h>

#include "app/libs/orvel_core/models/design_config.h"
#include "app/libs/orvel_core/models/design_config_basic.h"
#include "app/libs/orvel_core/models/design_config_classic.h"
#include "app/libs/orvel_core/models/design_config_modern.h"
#include "support/design_test.h"

namespace {

using Json = nlohmann::ordered_json;

// The ordered Json keeps keys as they were written, and the comparisons by dump below depend on
// that order.
Json parse(const char *text)
{
    return Json::parse(text);
}

std::optional<DesignColor> readColor(const Json &value)
{
    // The reader looks a value up by key, so a bare value is wrapped in an object with one key
    // first. A null comes back as an empty optional and not as an error.
    return DesignJson::read<DesignColor>(Json{{"c", value}}, "c");
}

} // namespace

struct ColorCase
{
    Json text;
    // Packed as alpha, red, green, blue: 0x80FF0000 is red with an alpha of 0x80.
    quint32 argb;
    const char *written;
};

// gtest finds this function through the type of its argument and prints the case with it; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ColorCase &c, std::ostream *out)
{
    *out << c.text.dump();
}

class ColorForm : public ::testing::TestWithParam<ColorCase>
{};

TEST_P(ColorForm, ReadsAlphaFirstAndWritesEightLowerCaseDigits)
{
    const auto color = readColor(GetParam().text);
    // A fatal check, because the next lines dereference the optional.
    ASSERT_TRUE(color);
    EXPECT_EQ(color->argb, GetParam().argb);
    EXPECT_EQ(color->toText(), QString::fromLatin1(GetParam().written));
}

// Six digits mean an opaque colour: FF is put in front, so ff0000 becomes 0xFFFF0000. Eight digits
// bring their own alpha as the first pair. The hash sign is optional on reading and present in
// each written text.
INSTANTIATE_TEST_SUITE_P(Texts, ColorForm,
                         ::testing::Values(ColorCase{"ff0000", 0xFFFF0000, "#ffff0000"},
                                           ColorCase{"#ff0000", 0xFFFF0000, "#ffff0000"},
                                           ColorCase{"#80ff0000", 0x80FF0000, "#80ff0000"},
                                           ColorCase{"80ff0000", 0x80FF0000, "#80ff0000"},
                                           // Four characters get no alpha: fully transparent.
                                           ColorCase{"#fff", 0x00000FFF, "#00000fff"},
                                           ColorCase{"#FFFFFF", 0xFFFFFFFF, "#ffffffff"}));

TEST(ColorFormErrors, NonHexadecimalOrNonTextFails)
{
    // Blanks are not skipped here, unlike in number fields, and ten digits are more than 32 bits
    // hold. A JSON number is refused even where it would make a colour: 16711680 is 0xFF0000, yet
    // a colour must be text.
    for (const Json &bad : {Json("#gg0000"), Json(""), Json("0x1234"), Json(" ff0000"),
                            Json("#ff00001122"), Json(16711680), Json(true)})
        EXPECT_THROW(readColor(bad), JsonFormatError) << bad.dump();
    EXPECT_FALSE(readColor(nullptr));
}

TEST(NumberForm, ReadsNumbersAndTextsWithBlanksAndLeavesTheRestEmpty)
{
    const auto number = [](const Json &value) {
        return DesignJson::read<double>(Json{{"n", value}}, "n");
    };
    EXPECT_EQ(number(12), 12.0);
    EXPECT_EQ(number(12.5), 12.5);
    // Blanks are dropped wherever they stand, also between digits, so this text reads as 15.5.
    EXPECT_EQ(number("1 5 . 5"), 15.5);
    EXPECT_EQ(number("-2"), -2.0);
    // An unreadable number gives an empty field without an exception, which is the opposite of how
    // colours behave.
    EXPECT_FALSE(number("abc"));
    EXPECT_FALSE(number(true));
    EXPECT_FALSE(number(nullptr));
}

TEST(TextStyleForm, ReadsPercentSpacingAndVariationsAndWritesThemBack)
{
    const TextStyle style = TextStyle::fromJson(parse(
        R"({"size": 20, "letter_spacing": 2, "height": 1, "font_family": "Pragmatica", "weight": 600, "width": 80})"));
    EXPECT_EQ(style.fontSize, 20.0);
    // The JSON holds spacing as a percentage of the size: 2 percent of 20 is 0.4.
    EXPECT_DOUBLE_EQ(*style.letterSpacing, 0.4);
    EXPECT_EQ(style.height, 1.0);
    // Weight and width become the font axes wght and wdth, in that order. The check is fatal
    // because both entries are indexed next.
    ASSERT_EQ(style.fontVariations.size(), 2);
    EXPECT_EQ(style.fontVariations[0].axis, QStringLiteral("wght"));
    EXPECT_EQ(style.fontVariations[1].axis, QStringLiteral("wdth"));
    EXPECT_EQ(style.fontFamilyFallback, QStringList{QStringLiteral("Pragmatica")});

    const Json written = style.toJson();
    // Writing turns the spacing back into a percentage: 0.4 of 20 is 2.0. The keys follow the
    // writer's order and not that of the input, where the spacing came before the height.
    // Comparing dumps also shows that numbers leave as 20.0, which a comparison of values would
    // not tell from 20.
    EXPECT_EQ(written.dump(), parse(R"({"size": 20.0, "height": 1.0, "font_family": "Pragmatica",
        "letter_spacing": 2.0, "weight": 600.0, "width": 80.0})")
                                  .dump());
}

TEST(TextStyleForm, CleansFamilyPathsAndNeedsTheFamily)
{
    // Folders and the extension are cut off and the rest is kept, blanks included:
    // "assets/fonts/Helsa Display.otf" gives "Helsa Display".
    const auto family = [](const char *path) {
        return TextStyle::fromJson(Json{{"font_family", path}}).fontFamily;
    };
    EXPECT_EQ(family("fonts/Pragmatica-Regular.ttf"), QStringLiteral("Pragmatica-Regular"));
    EXPECT_EQ(family("assets/fonts/Helsa Display.otf"), QStringLiteral("Helsa Display"));
    EXPECT_EQ(family("Pragmatica"), QStringLiteral("Pragmatica"));

    // The family is required: a style that has a size but no family is refused, and so is a family
    // that is not text.
    EXPECT_THROW(TextStyle::fromJson(parse(R"({"size": 12})")), JsonFormatError);
    EXPECT_THROW(TextStyle::fromJson(parse(R"({"font_family": 5})")), JsonFormatError);
    // Spacing without a size cannot become pixels and is written as null.
    const TextStyle noSize =
        TextStyle::fromJson(parse(R"({"letter_spacing": 3, "font_family": "A"})"));
    EXPECT_FALSE(noSize.letterSpacing);
    EXPECT_TRUE(noSize.toJson()["letter_spacing"].is_null());
}

TEST(DesignConfigRecord, EmptyObjectGivesEmptyFieldsAndDefaultQueries)
{
    const DesignConfig config = DesignConfig::fromJson(Json::object());
    // Absent fields are left out of the written object instead of appearing as null.
    EXPECT_EQ(config.toJson().dump(), "{}");
    EXPECT_FALSE(config.isBasic());
    EXPECT_FALSE(config.isClassic());
    EXPECT_FALSE(config.isModern());
    // The queries still answer on an empty record: upper case is on and product images are square.
    EXPECT_TRUE(config.isDefaultUpperCase());
    EXPECT_EQ(config.getProductImageShape(), ProductImageShape::square);
}

TEST(DesignConfigRecord, RoundTripKeepsEveryKeyInFieldOrder)
{
    // The comparisons below are exact, so the fixture needs the writer's key order and number
    // forms whenever a field is added to it.
    const Json input = Json::parse(DesignTest::fixture(QStringLiteral("design_round_trip.json")));
    const DesignConfig config = DesignConfig::fromJson(input);
    EXPECT_TRUE(config.isClassic());
    EXPECT_FALSE(config.isDefaultUpperCase()); // "caps": "off"
    EXPECT_EQ(config.colorTheme, ColorTheme::dark);
    // The fixture has to carry these keys, because the fields are dereferenced without a check of
    // their own.
    EXPECT_EQ(config.bannerLabelTextColor->argb, 0x80FF0000u);
    EXPECT_EQ(config.tapbarSettings->front().order, 2);
    EXPECT_EQ(config.maps->apiKey, QStringLiteral("map-key"));
    // The fixture is written in field order with the writer's number forms: a second pass
    // through reader and writer changes nothing.
    EXPECT_EQ(config.toJson().dump(), input.dump());
    EXPECT_EQ(DesignConfig::fromJson(config.toJson()), config);
}

TEST(DesignConfigRecord, QueriesReadPresetCapsAndImageShape)
{
    // The preset name is compared with its case: Modern is not modern.
    EXPECT_FALSE(DesignConfig::fromJson(parse(R"({"preset": "Modern"})")).isModern());
    EXPECT_TRUE(DesignConfig::fromJson(parse(R"({"preset": "modern"})")).isModern());
    EXPECT_EQ(DesignConfig::fromJson(parse(R"({"product_image_shape": "rectangle"})"))
                  .getProductImageShape(),
              ProductImageShape::rectangle);
    struct Caps
    {
        const char *json;
        bool upper;
    };
    // The caps value may be a boolean, a number or a word. False, zero and No switch upper case
    // off. A word that is not understood, such as maybe, leaves the default, which is on.
    for (const Caps &c : {Caps{R"({"caps": false})", false}, Caps{R"({"caps": 0})", false},
                          Caps{R"({"caps": "No"})", false}, Caps{R"({"caps": "yes"})", true},
                          Caps{R"({"caps": 2})", true}, Caps{R"({"caps": "maybe"})", true}})
        EXPECT_EQ(DesignConfig::fromJson(parse(c.json)).isDefaultUpperCase(), c.upper) << c.json;
}

TEST(DesignConfigRecord, UnknownThemeAndBadNumbersOnlyLeaveFieldsEmpty)
{
    // Theme names are matched with their case, so Dark gives no theme, and round is not a number.
    // The record itself is still returned.
    const DesignConfig config =
        DesignConfig::fromJson(parse(R"({"color_theme": "Dark", "rounded_card": "round"})"));
    EXPECT_FALSE(config.colorTheme);
    EXPECT_FALSE(config.roundedCard);
}

TEST(DesignConfigRecord, WrongTypesRejectTheWholeRecord)
{
    // Each text breaks one field, at different depths, down to a text style without a family
    // inside one language of the modern style. An error that deep has to climb out of fromJson, so
    // that the caller does not get a half-read record.
    for (const char *bad :
         {R"({"preset": 5})", R"({"service_products": "delivery"})", R"({"maps": []})",
          R"({"heart_icon_color": 255})", R"({"design_config_basic": {"small": {"size": 1}}})",
          R"({"design_config_modern": {"languages": {"ru": {"small": {"size": 12}}}}})",
          R"({"onboarding": {"a": [1]}})", R"({"color_styles": {"plain_1": "blue"}})"})
        EXPECT_THROW(DesignConfig::fromJson(parse(bad)), JsonFormatError) << bad;
    EXPECT_THROW(DesignConfig::fromJson(Json::array()), JsonFormatError);
}

TEST(StyleRecords, PlainConstructorsHoldTheDefaultTables)
{
    // These are samples from the default tables; changing a default there means changing it here
    // as well.
    const DesignConfigBasic basic;
    EXPECT_EQ(basic.colorPlainFFFFFF().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(basic.color101010().rgba(), 0xFF101010u);
    EXPECT_EQ(basic.colorHint().rgba(), 0xFFFFF1DCu);
    EXPECT_EQ(basic.styleGSmall2().fontSize, 16.0);
    EXPECT_EQ(basic.styleName40().variation(QStringLiteral("wdth")), 50.0);

    // The loop below takes its keys from the schema, so a colour added to the classic style is
    // compared without a change here.
    const DesignConfigClassic classic;
    // The classic default is its dark preset, not the light one.
    for (const auto &entry : DesignConfigClassicOptional::schema().colors)
        EXPECT_EQ(classic.color(QString::fromLatin1(entry.key)),
                  DesignConfigClassicOptional::dark().color(QString::fromLatin1(entry.key)))
            << entry.key;
    EXPECT_EQ(classic.colorPlain000000().rgba(), 0xFF000000u);
    EXPECT_EQ(classic.styleBasic60().fontSize, 50.0);
    EXPECT_EQ(classic.styleName50().fontFamily, QStringLiteral("Helsa Display"));
    EXPECT_TRUE(classic.styleName50().fontVariations.isEmpty());
    EXPECT_TRUE(classic.toJson().contains("languages"));

    const DesignConfigModern modern;
    EXPECT_FALSE(modern.styleName42().letterSpacing);
    EXPECT_EQ(modern.colorProcess().rgba(), 0xFF5F4E11u);
    // The modern default writes no languages key, whereas the classic default above does.
    EXPECT_FALSE(modern.toJson().contains("languages"));
}

TEST(StyleRecords, FromOptionalOfEmptyGivesTheDefaultsAndEmptyLanguages)
{
    const DesignConfigBasic base;
    // Fields absent from the first argument are taken from the second; here that is the whole
    // table.
    const DesignConfigBasic full =
        DesignConfigBasic::fromOptional(DesignConfigBasicOptional(), base);
    // The result writes languages as an empty object where the base writes no such key. This is
    // the one difference expected, so it is checked and erased before the rest is compared.
    Json written = full.toJson();
    EXPECT_EQ(written["languages"].dump(), "{}");
    written.erase("languages");
    EXPECT_EQ(written.dump(), base.toJson().dump());
    EXPECT_TRUE(full.languagesMap().entries.empty());
    EXPECT_TRUE(full.isComplete());
}

TEST(StyleRecords, LightPresetDiffersFromTheDefault)
{
    // The light preset has a near white, one step below full in each channel, while the default
    // table holds pure white. Swapping one table for the other would fail here.
    EXPECT_EQ(DesignConfigBasicOptional::light().color(u"plain_1")->argb, 0xFFFEFEFEu);
    EXPECT_EQ(DesignConfigBasic().colorPlainFFFFFF().rgba(), 0xFFFFFFFFu);
    EXPECT_FALSE(DesignConfigBasicOptional::light().languages());
}

// One key of one style with the colour expected in its light and in its dark preset.
struct PresetCase
{
    const char *style;
    const char *key;
    quint32 light;
    quint32 dark;
};

void PrintTo(const PresetCase &c, std::ostream *out)
{
    *out << c.style << " " << c.key;
}

class StylePresets : public ::testing::TestWithParam<PresetCase>
{};

TEST_P(StylePresets, LightAndDarkPresetsFillEveryKey)
{
    const PresetCase &c = GetParam();
    // Takes the presets as the common DesignStyleOptional, so one check serves the three styles.
    const auto check = [&](const DesignStyleOptional &light, const DesignStyleOptional &dark) {
        EXPECT_EQ(light.color(QString::fromLatin1(c.key))->argb, c.light);
        EXPECT_EQ(dark.color(QString::fromLatin1(c.key))->argb, c.dark);
        EXPECT_FALSE(light.languages());
        // The schema lists the keys a style has, so a gap in a preset is reported by the name of
        // the key.
        for (const auto &entry : light.styleSchema().colors)
            EXPECT_TRUE(light.color(QString::fromLatin1(entry.key))) << entry.key;
        for (const auto &entry : light.styleSchema().textStyles)
            EXPECT_TRUE(dark.textStyle(QString::fromLatin1(entry.key))) << entry.key;
    };
    const QString style = QString::fromLatin1(c.style);
    // The last branch takes any other name as modern, so a further style needs a branch of its
    // own.
    if (style == QLatin1String("basic"))
        check(DesignConfigBasicOptional::light(), DesignConfigBasicOptional::dark());
    else if (style == QLatin1String("classic"))
        check(DesignConfigClassicOptional::light(), DesignConfigClassicOptional::dark());
    else
        check(DesignConfigModernOptional::light(), DesignConfigModernOptional::dark());
}

// Styles share key names but not values: general is 0xFFFF1E1E in light basic and 0xFFFF6060 in
// light modern.
INSTANTIATE_TEST_SUITE_P(Tables, StylePresets,
                         ::testing::Values(PresetCase{"basic", "basic_1", 0xFFF8F8F8, 0xFF202020},
                                           PresetCase{"basic", "general", 0xFFFF1E1E, 0xFFFF4040},
                                           PresetCase{"basic", "success", 0xFF42AF00, 0xFF43AF00},
                                           PresetCase{"classic", "superdark", 0xFFD8D8D8,
                                                      0xFF303030},
                                           PresetCase{"classic", "process", 0xFFCD9800, 0xFFFFDC60},
                                           PresetCase{"modern", "general", 0xFFFF6060, 0xFF490606},
                                           PresetCase{"modern", "hint", 0xFFFFF1DC, 0xFF981F1F}));

TEST(StyleRecords, ColorStyleOverlayTakesOnlyKeysTheStyleKnows)
{
    // Just one shared colour is set; the fields left empty do not touch the style's own colours.
    ColorStyles shared;
    shared.light = DesignColor{0xFF123456};
    const auto basic = DesignConfigBasicOptional::light().copyWithColorStyle(shared);
    EXPECT_EQ(basic.color(u"light")->argb, 0xFF123456u);

    const DesignConfigClassic classic;
    const DesignConfigClassicOptional overlaid = classic.copyWithColorStyle(shared);
    // The classic style has no key called light, so the overlay neither changes a colour nor adds
    // that key.
    EXPECT_EQ(overlaid.toJson(), classic.toJson());
    EXPECT_FALSE(overlaid.color(u"light"));

    // An absent shared record returns the record itself.
    EXPECT_EQ(basic.copyWithColorStyle(std::nullopt).toJson(), basic.toJson());
}

TEST(StyleRecords, FontStyleOverlayReplacesWholeStylesAndTitleReachesOnlyClassic)
{
    // Two shared styles are set, one that the modern and classic records both know and one that
    // exists in classic alone.
    FontStyles shared;
    shared.small = TextStyle::fromJson(parse(R"({"size": 30, "font_family": "X"})"));
    shared.title = TextStyle::fromJson(parse(R"({"size": 71, "font_family": "Y"})"));
    const auto modern = DesignConfigModernOptional::light().copyWithFontStyle(shared);
    EXPECT_EQ(modern.textStyle(u"small")->fontSize, 30.0);
    // Whole replacement: the preset's height is not kept.
    EXPECT_FALSE(modern.textStyle(u"small")->height);
    // Modern has no title key, so the shared title is dropped without an error.
    EXPECT_FALSE(modern.textStyle(u"title"));
    const auto classic = DesignConfigClassicOptional::dark().copyWithFontStyle(shared);
    EXPECT_EQ(classic.textStyle(u"title")->fontSize, 71.0);
}
