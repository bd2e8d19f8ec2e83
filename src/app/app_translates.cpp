/*
 * Defines the application's text keys and resolves each to the wording to show.
 * APP_TRANSLATES_KEYS is expanded twice, once to define the constants and once to list them, so a
 * key added there can be found by name as well. Resolving goes from the build's override through
 * the loaded translation to the built-in default. The key table offers the same lookups by name to
 * callers that hold just a string.
 */
#include "app_translates.h"

#include <memory>
#include <unicode/plurrule.h>

#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"

#define GS_DEFINE_KEY(name, text) const AppTranslates AppTranslates::name(#name, text);
APP_TRANSLATES_KEYS(GS_DEFINE_KEY)
#undef GS_DEFINE_KEY

namespace {

// The CLDR Russian rule for integers: "one", "few" or "many".
QString pluralCategory(qint64 count)
{
    // The rules are made once, on the first call. If ICU cannot supply them the pointer stays null
    // and later counts get "other" too, without another attempt.
    static const std::unique_ptr<icu::PluralRules> rules = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> r(icu::PluralRules::forLocale(icu::Locale("ru"), status));
        return U_FAILURE(status) ? nullptr : std::move(r);
    }();
    if (!rules)
        return QStringLiteral("other");
    std::string category;
    rules->select(double(count)).toUTF8String(category);
    return QString::fromStdString(category);
}

} // namespace

AppTranslates::AppTranslates(const char *name, const char16_t *defaultText)
    : m_name(QString::fromLatin1(name))
    , m_defaultText(QString::fromUtf16(defaultText))
{}

// An empty override counts as not set and falls through, whereas an empty translation is returned
// as it is.
QString AppTranslates::toString(const Sources &sources) const
{
    const ServiceOrvelBuildConfig &builds = sources.builds;
    if (builds.hasBuildConfig()) {
        const auto overridden = builds.getBuildConfig().getTranslate(m_name);
        if (overridden && !overridden->isEmpty())
            return *overridden;
    }
    if (const auto translated = sources.translate.getTranslate(m_name))
        return *translated;
    return m_defaultText;
}

// The text is resolved first, so overrides and translations pass through the design's rule as
// well.
QString AppTranslates::toUpperCaseIfDefault(const Sources &sources,
                                            const ServiceOrvelDesign &design) const
{
    return design.toUpperCaseIfDefault(toString(sources));
}

QString AppTranslates::plural(qint64 count, const QString &zero, const QString &one,
                              const QString &two, const QString &few, const QString &many,
                              const QString &other)
{
    // Exact 0, 1 and 2 win over the language rule. So 2 takes `two` but 22 takes `few`; 21 takes
    // `one`, while 11 and 25 take `many`.
    if (count == 0)
        return zero;
    if (count == 1)
        return one;
    if (count == 2)
        return two;
    const QString category = pluralCategory(count);
    if (category == QLatin1String("one"))
        return one;
    if (category == QLatin1String("few"))
        return few;
    if (category == QLatin1String("many"))
        return many;
    return other;
}

QString AppTranslates::pluralBonus(qint64 count, const Sources &sources)
{
    // All six forms are resolved before one is picked, so each can be overridden or translated
    // separately.
    return plural(count, pluralBonusZero.toString(sources), pluralBonusOne.toString(sources),
                  pluralBonusTwo.toString(sources), pluralBonusFew.toString(sources),
                  pluralBonusMany.toString(sources), pluralBonusOther.toString(sources));
}

const QList<AppTranslates> &AppTranslates::values()
{
#define GS_LIST_KEY(name, text) name,
    // Built on first use by copying the constants above, so it must not be called from static
    // initialisation that may run before theirs.
    static const QList<AppTranslates> all{APP_TRANSLATES_KEYS(GS_LIST_KEY)};
#undef GS_LIST_KEY
    return all;
}

std::optional<AppTranslates> AppTranslates::byName(QStringView name)
{
    // Names must match exactly, including case; an unknown one gives no value instead of an error.
    for (const AppTranslates &key : values()) {
        if (key.name() == name)
            return key;
    }
    return std::nullopt;
}

std::shared_ptr<const TranslateKeyTable>
AppTranslates::keyTable(std::function<Sources()> sources,
                        std::function<const ServiceOrvelDesign &()> design)
{
    // The lambdas keep copies of both functions and call them at each lookup, so the table follows
    // a change of build or language. Whatever those functions refer to must live as long as the
    // table does.
    auto table = std::make_shared<TranslateKeyTable>();
    table->text = [sources](const QString &name) -> std::optional<QString> {
        const auto key = byName(name);
        return key ? std::optional<QString>(key->toString(sources())) : std::nullopt;
    };
    table->upper = [sources, design](const QString &name) -> std::optional<QString> {
        const auto key = byName(name);
        return key ? std::optional<QString>(key->toUpperCaseIfDefault(sources(), design()))
                   : std::nullopt;
    };
    table->pluralBonus = [sources](qint64 count) { return pluralBonus(count, sources()); };
    return table;
}
