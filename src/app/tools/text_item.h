#pragma once

#include <QString>

#include "text_item_type.h"

// One run of a promotion name with what it is.
struct TextItem
{
    QString text;
    TextItemType type = TextItemType::text;
    QString args;

    // "TextItem(text[...] type[...] args[...])".
    QString toString() const;

    bool operator==(const TextItem &) const = default;
};
