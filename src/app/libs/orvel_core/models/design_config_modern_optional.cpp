/*
 * Defines the keys and built-in values of the modern style in one static table, which its optional
 * and full records both use. Row order matters: it fixes the slot index of each value and the
 * order in which toJson() writes the keys. The key strings also serve the getters of
 * DesignConfigModern, so renaming one here means changing the getter as well.
 */
#include "design_config_modern_optional.h"

// Light equals the default for every colour but "process", which goes from 0xFF5F4E11 to
// 0xFFD8B845; dark has its own values for most keys. An std::nullopt letter spacing means that the
// style sets none. Line heights are again fractions of the size, such as 40/42 for "name".
const DesignStyleSchema &DesignConfigModernOptional::schema()
{
    // Key, member, text style (family, size, letter spacing in px, line height, wght, wdth).
    static const DesignStyleSchema schema{
        QStringLiteral("modern"),
        {
            {"small", "small",
             TextStyle::make(QStringLiteral("Pragmatica"), 12.0, 0.48, 1.25, 550.0, 90.0)},
            {"small_2", "small2",
             TextStyle::make(QStringLiteral("Pragmatica"), 14.0, 0.56, 1.0714285714285714, 650.0,
                             80.0)},
            {"medium", "medium",
             TextStyle::make(QStringLiteral("Pragmatica"), 20.0, 0.8, 1.0, 650.0, 80.0)},
            {"name", "name",
             TextStyle::make(QStringLiteral("Pragmatica"), 42.0, std::nullopt, 0.9523809523809523,
                             800.0, 60.0)},
            {"basic", "basic",
             TextStyle::make(QStringLiteral("Pragmatica"), 60.0, std::nullopt, 0.8333333333333334,
                             800.0, 60.0)},
            {"big", "big",
             TextStyle::make(QStringLiteral("Pragmatica"), 100.0, -1.0, 0.8, 760.0, 55.0)},
        },
        // Key, member, default, light preset, dark preset (ARGB).
        {
            {"basic_1", "basic1", 0xFFF0F0F0, 0xFFF0F0F0, 0xFF202020},
            {"basic_2", "basic2", 0xFFD0D0D0, 0xFFD0D0D0, 0xFFD0D0D0},
            {"basic_3", "basic3", 0xFF202020, 0xFF202020, 0xFFF0F0F0},
            {"plain_1", "plain1", 0xFF000000, 0xFF000000, 0xFFFFFFFF},
            {"general", "general", 0xFFFF6060, 0xFFFF6060, 0xFF490606},
            {"secondary", "secondary", 0xFFFFDC60, 0xFFFFDC60, 0xFFCB552A},
            {"tertiary", "tertiary", 0xFFFFEEB1, 0xFFFFEEB1, 0xFFFFEEB1},
            {"dark_1", "dark1", 0xFF583030, 0xFF583030, 0xFFA34522},
            {"green", "green", 0xFF00740C, 0xFF00740C, 0xFF00740C},
            {"error", "error", 0xFF7F0000, 0xFF7F0000, 0xFFFF4343},
            {"success", "success", 0xFF027F00, 0xFF027F00, 0xFF037F00},
            {"process", "process", 0xFF5F4E11, 0xFFD8B845, 0xFFAB900A},
            {"hint", "hint", 0xFFFFF1DC, 0xFFFFF1DC, 0xFF981F1F},
        },
        false};
    // The same object is returned on each call, so the pointer kept by a record stays valid after
    // the call.
    return schema;
}
