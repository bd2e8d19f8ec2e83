/*
 * Builds the two ready-made alert descriptions and reads the answer of the second. Both take their
 * wording from the passed texts and leave unset fields at the struct's defaults, so the retry
 * alert has no message or second button.
 */
#include "alert_presenter.h"

#include "app/libs/orvel_core/translate/translate_texts.h"

AlertSpec AlertSpec::errorRetry(const TranslateTexts &texts, QString debugMessage,
                                std::function<void()> onButtonTap)
{
    AlertSpec alertSpec;
    alertSpec.title = texts.text(QStringLiteral("errorUnknown"));
    alertSpec.buttonText = texts.text(QStringLiteral("alertRepeat"));
    alertSpec.isError = true;
    alertSpec.debugMessage = std::move(debugMessage);
    alertSpec.onButtonTap = std::move(onButtonTap);
    alertSpec.autoTapButtonAfter = kErrorRetryAutoTap;
    return alertSpec;
}

AlertSpec AlertSpec::confirmation(const TranslateTexts &texts, QString title, QString message,
                                  QString acceptText)
{
    AlertSpec alertSpec;
    alertSpec.title = std::move(title);
    alertSpec.message = std::move(message);
    alertSpec.buttonText = std::move(acceptText);
    // isAccepted() compares with this exact text, so the two must change together.
    alertSpec.onButtonTapResult = QStringLiteral("true");
    alertSpec.secondaryButtonText = texts.upper(QStringLiteral("buttonCancel"));
    return alertSpec;
}

bool AlertSpec::isAccepted(const QVariant &answer)
{
    // The type is tested first because a boolean true also converts to the text "true".
    return answer.typeId() == QMetaType::QString && answer.toString() == QLatin1String("true");
}
