#pragma once

#include <functional>
#include <optional>

#include <QString>

// The application's text keys as the translation library reads them by name. The application
// owns the keys and how a key's text is found; the library only serves them to QML.
struct TranslateKeyTable
{
    // A key's text, or nothing for a name that is no key.
    std::function<std::optional<QString>(const QString &name)> text;
    // The same in the design's capitals.
    std::function<std::optional<QString>(const QString &name)> upper;
    // The plural form of the bonus word for a count.
    std::function<QString(qint64 count)> pluralBonus;
};
