/*
 * Formats an item as one line, with its type given by name.
 */
#include "text_item.h"

QString TextItem::toString() const
{
    return QStringLiteral("TextItem(text[") + text + QStringLiteral("] type[") +
           TextItemTypes::name(type) + QStringLiteral("] args[") + args + QStringLiteral("])");
}
