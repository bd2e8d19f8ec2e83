/*
 * Builds the alert shown for a paired terminal and runs the unbind flow behind its button. Each
 * public flow copies the object into a static coroutine, which then works only on that copy.
 * Tapping the button starts the second flow, which asks for confirmation, drops the pairing and
 * opens the connect dialog. Names and ids are read from the payload store when a text is built, so
 * an absent payload gives empty values, not an error.
 */
#include "dialog_status.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_pairing.h"
#include "app/services/service_payloads.h"
#include "support/tools/tools_navigator.h"
#include "support/utils/launch.h"
#include "views/widgets/view_alert_presenter.h"

DialogStatus::DialogStatus(Services services)
    : m_services(std::move(services))
{}

QCoro::Task<> DialogStatus::show() const
{
    // Passing by value puts the copy in the coroutine's frame. A coroutine member would keep only
    // `this`, which may be gone after the first suspension.
    return showFor(*this);
}

QCoro::Task<> DialogStatus::unbindAfterConfirmation() const
{
    return unbindFor(*this);
}

QCoro::Task<> DialogStatus::showFor(DialogStatus status)
{
    const TranslateTexts texts = status.m_services.translate.texts();
    AlertSpec alertSpec;
    alertSpec.title = texts.upper(QStringLiteral("connectSuccessTitle"));
    alertSpec.message = status.message();
    alertSpec.buttonText = texts.upper(QStringLiteral("connectSuccessAction"));
    // The callback holds a copy of its own, so a tap needs nothing from this frame.
    alertSpec.onButtonTap = [status] { launch(status.unbindAfterConfirmation()); };
    co_await status.m_services.alerts.show(std::move(alertSpec));
}

QString DialogStatus::message() const
{
    const std::optional<RootPayload> &root = m_services.payloads.rootPayload();
    const QString terminalId = root ? root->payload().terminalInfo().terminal().id() : QString();
    const TranslateTexts texts = m_services.translate.texts();
    return TranslateTexts::withValues(texts.text(QStringLiteral("connectSuccessMessage")),
                                      {terminalId, restaurantName()}) +
           QChar(0x2028) + displays(texts);
}

QString DialogStatus::displays(const TranslateTexts &texts) const
{
    // Compared by pointer below; a null guest display leaves every entry unmarked.
    const QScreen *guest = m_services.guestDisplay();
    const QList<QScreen *> screens = QGuiApplication::screens();
    QStringList entries;
    // A nameless second screen of 1024 by 600 gives "2. 1024x600", with the guest label after it
    // if it is the guest's; a named screen has its name after the number.
    for (int i = 0; i < screens.size(); ++i) {
        QStringList words{QStringLiteral("%1.").arg(i + 1)};
        if (!screens[i]->name().isEmpty())
            words << screens[i]->name();
        words << QStringLiteral("%1x%2")
                     .arg(screens[i]->size().width())
                     .arg(screens[i]->size().height());
        if (screens[i] == guest)
            words << texts.text(QStringLiteral("statusGuestDisplay"));
        entries << words.join(QLatin1Char(' '));
    }
    return TranslateTexts::withValues(texts.text(QStringLiteral("statusDisplays")),
                                      {entries.join(QStringLiteral(", "))});
}

QCoro::Task<> DialogStatus::unbindFor(DialogStatus status)
{
    AlertPresenter &alerts = status.m_services.alerts;
    if (!alerts.hasContext())
        co_return;
    const TranslateTexts texts = status.m_services.translate.texts();
    // Built before the await: g++ 12 mishandles braced lists inside a co_await expression.
    AlertSpec confirm = AlertSpec::confirmation(
        texts, texts.upper(QStringLiteral("disconnectTitle")),
        TranslateTexts::withValues(texts.text(QStringLiteral("disconnectMessage")),
                                   QStringList{status.restaurantName()}),
        texts.upper(QStringLiteral("disconnectAccept")));
    const QVariant answer = co_await alerts.show(std::move(confirm));
    // The context may have gone while the confirmation was open, so it is tested again after the
    // await.
    if (!alerts.hasContext() || !AlertSpec::isAccepted(answer))
        co_return;
    status.m_services.pairing.unbind();
    // Cleared before the connect dialog opens, so that dialog is not among those closed.
    status.m_services.navigator.clearBackStack();
    status.m_services.overlay.openDialog(QStringLiteral("DialogConnect"), false);
}

QString DialogStatus::restaurantName() const
{
    const std::optional<RootPayload> &root = m_services.payloads.rootPayload();
    return root ? root->payload().terminalInfo().restaurant().name() : QString();
}
