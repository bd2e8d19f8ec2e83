#pragma once

#include "design_style_optional.h"

// The modern style as JSON carries it: every key may be empty.
class DesignConfigModernOptional : public DesignStyleOptionalBase<DesignConfigModernOptional>
{
public:
    DesignConfigModernOptional() = default;

    static const DesignStyleSchema &schema();
};
