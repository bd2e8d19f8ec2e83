/*
 * Builds the ready-made alert for an unknown error with a repeat button that also taps itself
 * after a delay. The caller's text goes only into debugMessage, so `message` stays unset.
 */
#include "alert_presenter.h"

#include "app/libs/orvel_core/translate/translate.h"
#include "support/app/registry.h"

AlertSpec AlertSpec::errorRetry(QString debugMessage, std::function<void()> onButtonTap)
{
    const TranslateTexts texts = service<Translate>().texts();
    AlertSpec alertSpec;
    alertSpec.title = texts.text(QStringLiteral("errorUnknown"));
    alertSpec.buttonText = texts.text(QStringLiteral("alertRepeat"));
    alertSpec.isError = true;
    alertSpec.debugMessage = std::move(debugMessage);
    alertSpec.onButtonTap = std::move(onButtonTap);
    alertSpec.autoTapButtonAfter = kErrorRetryAutoTap;
    return alertSpec;
}
