#include "translate_texts.h"

#include "app/app_translates.h"
#include "support/libs/logger/logger_extension.h"

namespace {
std::optional<AppTranslates> keyNamed(const QString &name)
{
    auto key = AppTranslates::byName(name);
    if (!key)
        logE(QStringLiteral("Unknown translation key [%1]").arg(name));
    return key;
}
} // namespace

QString TranslateTexts::text(const QString &key) const
{
    const auto found = keyNamed(key);
    return found ? found->toString() : key;
}

QString TranslateTexts::upper(const QString &key) const
{
    const auto found = keyNamed(key);
    return found ? found->toUpperCaseIfDefault() : key;
}

QString TranslateTexts::pluralBonus(qint64 count) const
{
    return AppTranslates::pluralBonus(count);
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
