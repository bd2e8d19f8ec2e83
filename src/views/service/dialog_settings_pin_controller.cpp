#include "dialog_settings_pin_controller.h"

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_terminals.h"
#include "support/registry/registry.h"

DialogSettingsPinController::DialogSettingsPinController(QObject *parent)
    : QObject(parent)
    , m_mask(QStringLiteral("####"),
             {{QLatin1Char('#'), QRegularExpression(QStringLiteral("[0-9]"))}})
{}

QString DialogSettingsPinController::edit(const QString &text)
{
    const MaskTextInputFormatter::Value formatted =
        m_mask.formatEditUpdate({m_input, int(m_input.size()), int(m_input.size())},
                                {text, int(text.size()), int(text.size())});
    setErrorText({});
    if (formatted.text != m_input) {
        m_input = formatted.text;
        Q_EMIT inputChanged();
    }
    return m_input;
}

void DialogSettingsPinController::check()
{
    const QString pin = service<ServiceTerminals>().getSettingsPin();
    if (!pin.isEmpty() && m_input.size() == 4 && m_input == pin) {
        close(QStringLiteral("true"));
        return;
    }
    // Without a PIN nothing opens the staff settings; staff learn why instead of a wrong code.
    setErrorText(service<Translate>().texts().text(pin.isEmpty()
                                                       ? QStringLiteral("settingsPinNotConfigured")
                                                       : QStringLiteral("settingsPinErrorCode")));
}

void DialogSettingsPinController::cancel()
{
    close(true);
}

void DialogSettingsPinController::dismiss()
{
    close(QVariant());
}

void DialogSettingsPinController::close(const QVariant &result)
{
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
