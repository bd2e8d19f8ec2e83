#pragma once

#include <optional>

#include <QObject>

#include "design_text_style.h"

class DesignStyleOptional;

// The three ways the design draws the views; a view that differs by style picks its own
// component by this value (`DesignStyle.Modern`).
namespace DesignStyle {
Q_NAMESPACE
enum Style { Basic, Classic, Modern };
Q_ENUM_NS(Style)
} // namespace DesignStyle

// What the design gives one part of a view: the member of each style (basic, classic, modern)
// that holds its text style and the one that holds its colour. Where a style's member differs
// between the light and the dark theme, both are named. A member that starts with "#" is a
// colour of its own, the same whatever the design configures.
class DesignRole
{
public:
    using Style = DesignStyle::Style;

    struct Member
    {
        constexpr Member(const char *both)
            : light(both)
            , dark(both)
        {}
        constexpr Member(const char *light, const char *dark)
            : light(light)
            , dark(dark)
        {}

        const char *light;
        const char *dark;
    };

    struct Members
    {
        Member basic;
        Member classic;
        Member modern;
        // The font size of a text style that has none, before scaling; the text styles' own
        // default when unset.
        std::optional<double> unsetFontSize = std::nullopt;

        const char *pick(Style style, bool dark) const;
    };

    const char *name;
    std::optional<Members> text;
    std::optional<Members> color;

    // The role in the active style's full record: the text style with its size scaled by the
    // font factor, and the colour. Empty when the record lacks a member the role names.
    std::optional<DesignTextStyle> resolve(const DesignStyleOptional &record, Style style,
                                           bool dark, double fontScale) const;
};
