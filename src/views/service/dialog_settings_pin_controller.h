#pragma once

#include <chrono>

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "support/tools/mask_text_input_formatter.h"

class Clock;
class ServiceTerminals;
class ToolsStorage;
class Translate;

// Guards the staff dialogs: answers the text "true" only for the settings PIN of the terminal
// (or the deployment's fallback); with neither, nothing opens them. The field keeps at most four
// digits.
class DialogSettingsPinController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ViewAlertPresenter.showSettingsPin")
    Q_PROPERTY(QString input READ input NOTIFY inputChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit DialogSettingsPinController(QObject *parent = nullptr);
    DialogSettingsPinController(const Translate &translate, const ServiceTerminals &terminals,
                                ToolsStorage &storage, const Clock &clock,
                                QObject *parent = nullptr);

    QString input() const { return m_input; }
    QString errorText() const { return m_errorText; }

    // The hidden field's new text through the "####" mask; returns what the field must show.
    // Any change clears the error.
    Q_INVOKABLE QString edit(const QString &text);
    // The button: the right four digits close with "true", anything else shows the error.
    Q_INVOKABLE void check();
    // A tap beside the dialog or its close icon.
    Q_INVOKABLE void cancel();
    // Closed by "close every dialog": no result.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void inputChanged();
    void errorTextChanged();
    void closed(const QVariant &result);

private:
    void close(const QVariant &result);
    void setErrorText(const QString &text);

    QString translated(const QString &key) const;
    // The refusal with the time to wait as staff read it: "30 с", "4 мин".
    QString lockedText(std::chrono::seconds wait) const;

    const Translate &m_translate;
    const ServiceTerminals &m_terminals;
    ToolsStorage &m_storage;
    const Clock &m_clock;
    MaskTextInputFormatter m_mask;
    QString m_input;
    QString m_errorText;
    bool m_closed = false;
};
