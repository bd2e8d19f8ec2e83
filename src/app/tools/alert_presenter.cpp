#include "alert_presenter.h"

#include "app/libs/orvel_core/translate/translate.h"
#include "support/app/registry.h"

AlertSpec AlertSpec::errorRetry(QString debugMessage, std::function<void()> onButtonTap)
{
    const TranslateTexts texts = service<Translate>().texts();
    AlertSpec spec;
    spec.title = texts.text(QStringLiteral("errorUnknown"));
    spec.buttonText = texts.text(QStringLiteral("alertRepeat"));
    spec.isError = true;
    spec.debugMessage = std::move(debugMessage);
    spec.onButtonTap = std::move(onButtonTap);
    spec.autoTapButtonAfter = kErrorRetryAutoTap;
    return spec;
}
