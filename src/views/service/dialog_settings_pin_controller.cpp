/*
 * Asks for the settings PIN and decides how the dialog closes. edit() passes typed text through
 * the digit mask and keeps the result, which check() compares with the terminal's PIN. PinGuard,
 * working over the storage, counts wrong attempts and says how long to wait. Every way out goes
 * through close(), which signals its result once.
 */
#include "dialog_settings_pin_controller.h"

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_terminals.h"
#include "app/view_rules/pin_guard.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"

DialogSettingsPinController::DialogSettingsPinController(const Translate &translate,
                                                         const ServiceTerminals &terminals,
                                                         ToolsStorage &storage, const Clock &clock,
                                                         QObject *parent)
    : QObject(parent)
    , m_translate(translate)
    , m_terminals(terminals)
    , m_storage(storage)
    , m_clock(clock)
    , m_mask(QStringLiteral("####"),
             {{QLatin1Char('#'), QRegularExpression(QStringLiteral("[0-9]"))}})
{}

QString DialogSettingsPinController::translated(const QString &key) const
{
    return m_translate.texts().text(key);
}

QString DialogSettingsPinController::lockedText(std::chrono::seconds wait) const
{
    // Minutes are rounded up so that the text never promises too short a wait: 90 seconds give (90
    // + 59) / 60 = 2 minutes, and exactly 60 give 1.
    const QString left = wait < std::chrono::minutes(1)
                             ? QStringLiteral("%1 с").arg(wait.count())
                             : QStringLiteral("%1 мин").arg((wait.count() + 59) / 60);
    return TranslateTexts::withValues(translated(QStringLiteral("settingsPinLocked")),
                                      QStringList{left});
}

QString DialogSettingsPinController::edit(const QString &text)
{
    // The old and new values both go in with the cursor at the end of the text.
    const MaskTextInputFormatter::Value formatted =
        m_mask.formatEditUpdate({m_input, int(m_input.size()), int(m_input.size())},
                                {text, int(text.size()), int(text.size())});
    // Cleared before the comparison, so even a keystroke the mask rejects removes the error.
    setErrorText({});
    if (formatted.text != m_input) {
        m_input = formatted.text;
        Q_EMIT inputChanged();
    }
    // The field has to take this text back, or it would go on showing characters the mask dropped.
    return m_input;
}

void DialogSettingsPinController::check()
{
    const QString pin = m_terminals.getSettingsPin();
    // Without a PIN nothing opens the staff settings; staff learn why instead of a wrong code.
    if (pin.isEmpty()) {
        setErrorText(translated(QStringLiteral("settingsPinNotConfigured")));
        return;
    }
    PinGuard guard(m_storage);
    const QDateTime now = m_clock.now();
    // Checked before the PIN is compared, so during a wait even the right code is refused, and the
    // attempt is not counted as a wrong one.
    if (const std::chrono::seconds wait = guard.waitLeft(now); wait.count() > 0) {
        logW(QStringLiteral("Пинкод: ввод отклонён, ожидание[%1 с]").arg(wait.count()));
        setErrorText(lockedText(wait));
        return;
    }
    // An entry of fewer than four digits fails here and counts as a wrong attempt like any other.
    if (m_input.size() == 4 && m_input == pin) {
        guard.onRight();
        close(QStringLiteral("true"));
        return;
    }
    guard.onWrong(now);
    // Read again after onWrong(), because this very attempt may have started a wait; the message
    // then shows the time instead of the plain wrong-code text.
    const std::chrono::seconds wait = guard.waitLeft(now);
    logW(QStringLiteral("Пинкод: неверный код, подряд[%1] ожидание[%2 с]")
             .arg(guard.wrongInARow())
             .arg(wait.count()));
    setErrorText(wait.count() > 0 ? lockedText(wait)
                                  : translated(QStringLiteral("settingsPinErrorCode")));
}

void DialogSettingsPinController::cancel()
{
    close(true);
}

void DialogSettingsPinController::dismiss()
{
    // The invalid QVariant tells the receiver of closed() that there was no answer.
    close(QVariant());
}

void DialogSettingsPinController::close(const QVariant &result)
{
    // The first result stands; a later cancel or dismiss cannot replace it.
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed(result);
}

void DialogSettingsPinController::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}
