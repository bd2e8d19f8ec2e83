#include "dialog_status.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_pairing.h"
#include "app/services/service_payloads.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "support/utils/launch.h"
#include "views/guest_display_placement.h"
#include "views/widgets/view_alert_presenter.h"

QCoro::Task<> DialogStatus::show()
{
    const TranslateTexts texts = service<Translate>().texts();
    AlertSpec alertSpec;
    alertSpec.title = texts.upper(QStringLiteral("connectSuccessTitle"));
    alertSpec.message = message();
    alertSpec.buttonText = texts.upper(QStringLiteral("connectSuccessAction"));
    alertSpec.onButtonTap = [] { launch(unbindAfterConfirmation()); };
    co_await service<AlertPresenter>().show(std::move(alertSpec));
}

QString DialogStatus::message()
{
    const std::optional<RootPayload> &root = service<ServicePayloads>().rootPayload();
    const QString terminalId = root ? root->payload().terminalInfo().terminal().id() : QString();
    const TranslateTexts texts = service<Translate>().texts();
    return TranslateTexts::withValues(texts.text(QStringLiteral("connectSuccessMessage")),
                                      {terminalId, restaurantName()}) +
           QChar(0x2028) + displays(texts);
}

QString DialogStatus::displays(const TranslateTexts &texts)
{
    const QScreen *guest = service<GuestDisplayPlacement>().display();
    const QList<QScreen *> screens = QGuiApplication::screens();
    QStringList entries;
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

QCoro::Task<> DialogStatus::unbindAfterConfirmation()
{
    AlertPresenter &alerts = service<AlertPresenter>();
    if (!alerts.hasContext())
        co_return;
    const TranslateTexts texts = service<Translate>().texts();
    // Built before the await: g++ 12 mishandles braced lists inside a co_await expression.
    AlertSpec confirm = AlertSpec::confirmation(
        texts, texts.upper(QStringLiteral("disconnectTitle")),
        TranslateTexts::withValues(texts.text(QStringLiteral("disconnectMessage")),
                                   QStringList{restaurantName()}),
        texts.upper(QStringLiteral("disconnectAccept")));
    const QVariant answer = co_await alerts.show(std::move(confirm));
    if (!service<AlertPresenter>().hasContext() || !AlertSpec::isAccepted(answer))
        co_return;
    service<ServicePairing>().unbind();
    service<ToolsNavigator>().clearBackStack();
    service<ViewAlertPresenter>().openDialog(QStringLiteral("DialogConnect"), false);
}

QString DialogStatus::restaurantName()
{
    const std::optional<RootPayload> &root = service<ServicePayloads>().rootPayload();
    return root ? root->payload().terminalInfo().restaurant().name() : QString();
}
