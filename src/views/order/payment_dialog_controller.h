/*
 * Offers QML the payment state and the texts derived from it, with one signal for all the
 * properties. The getters read a single snapshot, so values read between two refreshes belong to
 * the same order state.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/view_rules/payment_dialog_state.h"
#include "views/view_refresh.h"

class ServiceAppContext;
class Translate;

// The texts and state of the payment overlay for the stored context.
class PaymentDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool paid READ paid NOTIFY stateChanged)
    Q_PROPERTY(bool bonusShown READ bonusShown NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY stateChanged)
    Q_PROPERTY(QString bonusWord READ bonusWord NOTIFY stateChanged)

public:
    explicit PaymentDialogController(QObject *parent = nullptr);
    PaymentDialogController(const ServiceAppContext &context, const Translate &translate,
                            ToolsEventBus &bus, QObject *parent = nullptr);

    bool paid() const { return m_state.paid; }
    bool bonusShown() const { return m_state.bonusShown; }
    QString message() const;
    // "+150": the sign and plain digits.
    QString pointsText() const;
    QString bonusWord() const;

Q_SIGNALS:
    void stateChanged();

private:
    void rebuild();

    // The context and translator are held by reference and must outlive this object.
    const ServiceAppContext &m_context;
    const Translate &m_translate;
    PaymentDialogState m_state;
    // Its callback captures `this` and writes `m_state`, so it is declared after the state: built
    // later and destroyed earlier.
    ViewRefresh m_refresh;
};
