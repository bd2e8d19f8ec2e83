/*
 * Takes a snapshot of the payment state from the stored context and builds the overlay's texts
 * from it. The snapshot is replaced on each refresh, while the translated texts are fetched anew
 * on every read.
 */
#include "payment_dialog_controller.h"

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"

PaymentDialogController::PaymentDialogController(const ServiceAppContext &context,
                                                 const Translate &translate, ToolsEventBus &bus,
                                                 QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_translate(translate)
    , m_refresh(bus, [this] { rebuild(); })
{
    // Filled without a signal, since nothing can be connected to the object yet.
    m_state = PaymentDialogState::fromContext(m_context.payload());
}

void PaymentDialogController::rebuild()
{
    m_state = PaymentDialogState::fromContext(m_context.payload());
    // Sent even if the state came out equal, so bindings read their texts again.
    Q_EMIT stateChanged();
}

QString PaymentDialogController::message() const
{
    const TranslateTexts texts = m_translate.texts();
    // An unpaid order wins over the client's name; the name matters only after payment.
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
    return m_translate.texts().pluralBonus(m_state.pointsEarned).toLower();
}
