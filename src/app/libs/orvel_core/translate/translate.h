#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include "support/tools/tools_event_bus.h"
#include "translate_texts.h"

class AppAssets;

// The translation table, filled at start from the "ru" column of the translation file.
class Translate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TranslateTexts texts READ texts NOTIFY textsChanged)

public:
    // `keys` are the application's text keys, served to QML through `texts`; `assets` holds the
    // translation file. The texts are announced anew on every design update on `events`.
    Translate(ToolsEventBus &events, const AppAssets &assets, QString languageCode,
              std::shared_ptr<const TranslateKeyTable> keys);

    // Reads the translation file; a missing or undecodable file throws.
    QCoro::Task<> init();
    std::optional<QString> getTranslate(const QString &key) const;
    const QString &languageCode() const { return m_languageCode; }
    TranslateTexts texts() const { return {m_languageCode, m_keys}; }

Q_SIGNALS:
    // The texts may have changed: after init and on every design update.
    void textsChanged();

private:
    const AppAssets &m_assets;
    QString m_languageCode;
    std::shared_ptr<const TranslateKeyTable> m_keys;
    QHash<QString, QString> m_table;
    EventBusSubscription m_designUpdates;
};
