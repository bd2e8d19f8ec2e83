/*
 * Resolves a name to its position in the schema by a linear, case-sensitive search.
 */
#include "design_style_schema.h"

namespace {
template <class Entries>
int indexOf(const Entries &entries, QStringView name)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        // Both spellings match: "small_2" and "small2" give index 1; the first hit wins.
        if (name == QLatin1String(entries[i].key) || name == QLatin1String(entries[i].member))
            return int(i);
    }
    return -1;
}
} // namespace

int DesignStyleSchema::textIndex(QStringView name) const
{
    return indexOf(textStyles, name);
}

int DesignStyleSchema::colorIndex(QStringView name) const
{
    return indexOf(colors, name);
}
