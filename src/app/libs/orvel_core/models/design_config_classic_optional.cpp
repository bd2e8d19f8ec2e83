/*
 * Holds the table that drives the classic style: its text styles, its colours and their values for
 * the defaults and both presets. Reading, writing, filling and key lookup all work from this
 * table, and a record stores its values by position in it. A new row is therefore read and written
 * without further code, while a typed getter still has to be added to DesignConfigClassic.
 */
#include "design_config_classic_optional.h"

// The dark column repeats the default for all fourteen colours, and light is the one that differs:
// "basic_1" is 0xFF080808 in light and 0xFFF8F8F8 in the other two. The long line heights are
// fractions of the size, such as 15/14 for size 14 and 90/110 for size 110.
const DesignStyleSchema &DesignConfigClassicOptional::schema()
{
    // Key, member, text style (family, size, letter spacing in px, line height, wght, wdth).
    static const DesignStyleSchema schema{
        QStringLiteral("classic"),
        {
            {"small", "small",
             TextStyle::make(QStringLiteral("Pragmatica"), 12.0, 0.48, 1.25, 550.0, 90.0)},
            {"small_2", "small2",
             TextStyle::make(QStringLiteral("Pragmatica"), 14.0, 0.42, 1.0714285714285714, 500.0,
                             90.0)},
            {"medium", "medium",
             TextStyle::make(QStringLiteral("Pragmatica"), 20.0, 0.4, 1.0, 600.0, 80.0)},
            {"name", "name",
             TextStyle::make(QStringLiteral("Helsa Display"), 50.0, -1.0, 1.0, std::nullopt,
                             std::nullopt)},
            {"basic", "basic",
             TextStyle::make(QStringLiteral("Pragmatica"), 50.0, -0.5, 1.0, 378.0, 65.0)},
            {"big", "big",
             TextStyle::make(QStringLiteral("Helsa Display"), 110.0, -2.2, 0.8181818181818182,
                             std::nullopt, std::nullopt)},
            {"title", "title",
             TextStyle::make(QStringLiteral("Helsa Display"), 70.0, -1.4, 0.8571428571428571, 400.0,
                             60.0)},
        },
        // Key, member, default, light preset, dark preset (ARGB).
        {
            {"basic_1", "basic1", 0xFFF8F8F8, 0xFF080808, 0xFFF8F8F8},
            {"basic_2", "basic2", 0xFFD8D8D8, 0xFF303030, 0xFFD8D8D8},
            {"basic_3", "basic3", 0xFF080808, 0xFFF8F8F8, 0xFF080808},
            {"dark_1", "dark1", 0xFF808080, 0xFF808080, 0xFF808080},
            {"dark_2", "dark2", 0xFF686868, 0xFF686868, 0xFF686868},
            {"superdark", "superdark", 0xFF303030, 0xFFD8D8D8, 0xFF303030},
            {"plain_1", "plain1", 0xFF000000, 0xFFFFFFFF, 0xFF000000},
            {"general", "general", 0xFFD1B155, 0xFF977C2C, 0xFFD1B155},
            {"secondary", "secondary", 0xFF625225, 0xFF625225, 0xFF625225},
            {"tertiary", "tertiary", 0xFFF4B500, 0xFFF4B500, 0xFFF4B500},
            {"hint", "hint", 0xFFFFF1DC, 0xFFFCFCFC, 0xFFFFF1DC},
            {"error", "error", 0xFFD15555, 0xFFD15555, 0xFFD15555},
            {"success", "success", 0xFF51CF5E, 0xFF51CF5E, 0xFF51CF5E},
            {"process", "process", 0xFFFFDC60, 0xFFCD9800, 0xFFFFDC60},
        },
        true};
    // Records keep a pointer to this object, so it must be a static, built once on the first call,
    // and not a temporary.
    return schema;
}
