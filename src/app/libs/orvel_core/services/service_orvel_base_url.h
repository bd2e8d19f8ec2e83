#pragma once

#include "app/libs/orvel_core/models/localization.h"

// Answers the localization in force. This system has one: the default, without brands.
class ServiceOrvelBaseUrl
{
public:
    Localization getLocalization() const { return Localization(); }
};
