#pragma once

#include <QString>

namespace ToolsLinks {

// As the core variant, but a base ending in "/" and a link starting with "/" keep one slash.
QString useGlobalLinkIfNeed(const QString &link, const QString &base);

} // namespace ToolsLinks
