#pragma once

#include <QDateTime>

// Where "now" comes from. Services ask the registry's clock so that tests can move time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};
