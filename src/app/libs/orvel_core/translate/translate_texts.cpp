#include "translate_texts.h"

#include "support/libs/logger/logger_extension.h"

namespace {
// A name that is no key is shown as itself, so a typo shows on screen and in the log.
QString orName(const std::optional<QString> &text, const QString &name)
{
    if (!text)
        logE(QStringLiteral("Unknown translation key [%1]").arg(name));
    return text.value_or(name);
}
} // namespace

QString TranslateTexts::text(const QString &key) const
{
    return orName(keys ? keys->text(key) : std::nullopt, key);
}

QString TranslateTexts::upper(const QString &key) const
{
    return orName(keys ? keys->upper(key) : std::nullopt, key);
}

QString TranslateTexts::pluralBonus(qint64 count) const
{
    return keys ? keys->pluralBonus(count) : QString();
}

QString TranslateTexts::withValues(QString text, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, value);
        // A value that itself holds "%s" is not filled again.
        from = at + value.size();
    }
    return text.trimmed();
}
