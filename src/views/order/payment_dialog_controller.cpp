#include "payment_dialog_controller.h"

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "support/registry/registry.h"

PaymentDialogController::PaymentDialogController(QObject *parent)
    : QObject(parent)
    , m_refresh([this] { rebuild(); })
{
    m_state = PaymentDialogState::fromContext(service<ServiceAppContext>().payload());
}

void PaymentDialogController::rebuild()
{
    m_state = PaymentDialogState::fromContext(service<ServiceAppContext>().payload());
    Q_EMIT stateChanged();
}

QString PaymentDialogController::message() const
{
    const TranslateTexts texts = service<Translate>().texts();
    if (!m_state.paid)
        return texts.text(QStringLiteral("dialogPaymentMessage"));
    if (m_state.clientName.isEmpty())
        return texts.text(QStringLiteral("dialogPaymentSuccessMessageAnonym"));
    return PaymentDialogState::withClientName(
        texts.text(QStringLiteral("dialogPaymentSuccessMessageClientName")), m_state.clientName);
}

QString PaymentDialogController::pointsText() const
{
    return u'+' + QString::number(m_state.pointsEarned);
}

QString PaymentDialogController::bonusWord() const
{
    return service<Translate>().texts().pluralBonus(m_state.pointsEarned).toLower();
}
