/*
 * Defines the table behind the basic style: its text styles and its colours, each under a JSON
 * key. The complete style's getters look up positions by these keys, so renaming a key here means
 * changing the getter too. Default and light colours differ only in plain_1, 0xFFFFFFFF against
 * 0xFFFEFEFE, while the dark preset swaps plain_1 and plain_2 to black and white.
 */
#include "design_config_basic_optional.h"

// Gives the one schema shared by all records of this style. The static is built on the first call,
// which C++ makes happen once even with several threads, and later calls reuse it. Line heights
// are factors of the size: 12 times 1.25 gives 15, and 100 times 0.8 gives 80.
const DesignStyleSchema &DesignConfigBasicOptional::schema()
{
    // Key, member, text style (family, size, letter spacing in px, line height, wght, wdth).
    static const DesignStyleSchema schema{
        QStringLiteral("basic"),
        {
            {"small", "small",
             TextStyle::make(QStringLiteral("Pragmatica"), 12.0, 0.48, 1.25, 450.0, 90.0)},
            {"small_2", "small2",
             TextStyle::make(QStringLiteral("Pragmatica"), 14.0, 0.24, 1.2142857142857142, 600.0,
                             80.0)},
            {"g_small_2", "gSmall2",
             TextStyle::make(QStringLiteral("Pragmatica"), 16.0, 0.32, 1.125, 600.0, 80.0)},
            {"medium", "medium",
             TextStyle::make(QStringLiteral("Pragmatica"), 20.0, 0.4, 1.0, 600.0, 80.0)},
            {"name", "name",
             TextStyle::make(QStringLiteral("Pragmatica"), 40.0, -0.4, 0.875, 700.0, 50.0)},
            {"basic", "basic",
             TextStyle::make(QStringLiteral("Pragmatica"), 60.0, -0.6, 0.8333333333333334, 700.0,
                             50.0)},
            {"big", "big",
             TextStyle::make(QStringLiteral("Pragmatica"), 100.0, -2.0, 0.8, 700.0, 50.0)},
        },
        // Key, member, default, light preset, dark preset (ARGB).
        {
            {"plain_1", "plain1", 0xFFFFFFFF, 0xFFFEFEFE, 0xFF000000},
            {"plain_2", "plain2", 0xFF000000, 0xFF000000, 0xFFFFFFFF},
            {"basic_1", "basic1", 0xFFF8F8F8, 0xFFF8F8F8, 0xFF202020},
            {"basic_2", "basic2", 0xFFD8D8D8, 0xFFD8D8D8, 0xFF646464},
            {"basic_3", "basic3", 0xFF101010, 0xFF101010, 0xFFF8F8F8},
            {"dark_1", "dark1", 0xFF606060, 0xFF606060, 0xFF606060},
            {"superdark", "superdark", 0xFF383838, 0xFF383838, 0xFF383838},
            {"light", "light", 0xFF202020, 0xFF202020, 0xFFD8D8D8},
            {"general", "general", 0xFFFF1E1E, 0xFFFF1E1E, 0xFFFF4040},
            {"general_v2", "generalV2", 0xFF008D42, 0xFF008D42, 0xFF008D42},
            {"secondary", "secondary", 0xFFFEC001, 0xFFFEC001, 0xFFD4A000},
            {"secondary_v2", "secondaryV2", 0xFFFE9901, 0xFFFE9901, 0xFFFE9901},
            {"green", "green", 0xFF43AF00, 0xFF43AF00, 0xFF43AF00},
            {"error", "error", 0xFFFF1E1E, 0xFFFF1E1E, 0xFFFF1E1E},
            {"success", "success", 0xFF42AF00, 0xFF42AF00, 0xFF43AF00},
            {"hint", "hint", 0xFFFFF1DC, 0xFFFFF1DC, 0xFF505050},
            {"process", "process", 0xFFFEC001, 0xFFFEC001, 0xFFFEC001},
        },
        false};
    // Returning a reference is fine here because the static lives until the program ends.
    return schema;
}
