#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "translate_key_table.h"

// The texts of the application's keys as QML reads them, by key name:
// `Translations.texts.text("orderTitle")`. Bindings that read `Translations.texts` are re-evaluated
// when the build configuration or the design (capitals) changes.
class TranslateTexts
{
    Q_GADGET
    Q_PROPERTY(QString languageCode MEMBER languageCode CONSTANT)

public:
    QString languageCode;
    std::shared_ptr<const TranslateKeyTable> keys;

    Q_INVOKABLE QString text(const QString &key) const;
    // In capitals unless the design says "caps" is off.
    Q_INVOKABLE QString upper(const QString &key) const;
    Q_INVOKABLE QString pluralBonus(qint64 count) const;

    // `text` with each "%s" in turn replaced by the next of `values`; then trimmed.
    static QString withValues(QString text, const QStringList &values);
};
