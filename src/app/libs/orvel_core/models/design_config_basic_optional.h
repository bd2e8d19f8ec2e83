#pragma once

#include "design_style_optional.h"

// The basic style as JSON carries it: every key may be empty.
class DesignConfigBasicOptional : public DesignStyleOptionalBase<DesignConfigBasicOptional>
{
public:
    DesignConfigBasicOptional() = default;

    static const DesignStyleSchema &schema();
};
