/*
 * Loads one language's column of the translation file into a key-to-text table and signals when
 * texts may have changed. Until init() has run, getTranslate() finds nothing.
 */
#include "translate.h"

#include "app/app_assets.h"
#include "app/libs/orvel_core/models/orvel_events.h"
#include "support/libs/translator/translator_service.h"

Translate::Translate(ToolsEventBus &events, const AppAssets &assets, QString languageCode,
                     std::shared_ptr<const TranslateKeyTable> keys)
    : m_assets(assets)
    , m_languageCode(std::move(languageCode))
    , m_keys(std::move(keys))
    , m_designUpdates(events.subscribe<EventDesignUpdate>(
          [this](const EventDesignUpdate &) { Q_EMIT textsChanged(); }))
{}

QCoro::Task<> Translate::init()
{
    TranslatorService translator(
        [&assets = m_assets](const QString &key) { return assets.readText(key); });
    const ReadTranslateFileResult result = co_await translator.readTranslate();
    for (const TranslateRow &row : result.rows) {
        // A row without a text in this language stays out of the table, so getTranslate() answers
        // nothing for it, not an empty text. A repeated key keeps its last text.
        if (const auto text = row.translates.constFind(m_languageCode);
            text != row.translates.cend())
            m_table.insert(row.key, *text);
    }
    Q_EMIT textsChanged();
}

std::optional<QString> Translate::getTranslate(const QString &key) const
{
    const auto it = m_table.constFind(key);
    return it == m_table.cend() ? std::nullopt : std::optional<QString>(*it);
}
