#pragma once

#include <QString>

// A picture's file in the image cache and whether it was there before this request.
struct CachedImageFile
{
    QString path;
    bool fromCache = false;
};
