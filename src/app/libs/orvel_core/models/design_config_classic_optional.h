#pragma once

#include "design_style_optional.h"

// The classic style as JSON carries it: every key may be empty.
class DesignConfigClassicOptional : public DesignStyleOptionalBase<DesignConfigClassicOptional>
{
public:
    DesignConfigClassicOptional() = default;

    static const DesignStyleSchema &schema();
};
