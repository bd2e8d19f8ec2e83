#pragma once

#include <functional>

#include <QtGlobal>

// The largest font size at which a text fits its box: `size` itself when it fits, else the
// largest whole size from half of it up that fits, else half of it (drawn even so).
struct FontSizeSearch
{
    static qreal largestFitting(qreal size, const std::function<bool(qreal)> &fits);
};
