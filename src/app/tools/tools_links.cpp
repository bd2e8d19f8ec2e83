/*
 * Drops the link's leading slash when the base already ends in one, then leaves the rest to
 * OrvelTools.
 */
#include "tools_links.h"

#include "app/libs/orvel_core/tools/orvel_tools.h"

QString ToolsLinks::useGlobalLinkIfNeed(const QString &link, const QString &base)
{
    if (base.endsWith(QLatin1Char('/')) && link.startsWith(QLatin1Char('/')))
        return OrvelTools::useGlobalLinkIfNeed(link.mid(1), base);
    return OrvelTools::useGlobalLinkIfNeed(link, base);
}
