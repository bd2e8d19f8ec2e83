#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

class TranslateTexts;

// What an alert shows and does; the window's alert (WidgetAlert) draws it.
struct AlertSpec
{
    static constexpr std::chrono::seconds kErrorRetryAutoTap{10};

    // The retry alert shown while the terminal link is down: it presses its own button after
    // ten seconds and closes once the link is operational again. Its texts come from `texts`.
    static AlertSpec errorRetry(const TranslateTexts &texts, QString debugMessage,
                                std::function<void()> onButtonTap);
    // A yes/no question: the main button answers the text "true", the second one is "Cancel"
    // from `texts`.
    static AlertSpec confirmation(const TranslateTexts &texts, QString title, QString message,
                                  QString acceptText);
    // Whether an alert's answer is the main button's "true" (a tap beside gives a boolean).
    static bool isAccepted(const QVariant &answer);

    QString title;
    std::optional<QString> message;
    // Written to the log when the alert opens, never shown.
    QString debugMessage;
    std::optional<QString> buttonText;
    bool isError = false;
    std::function<void()> onButtonTap;
    std::optional<QString> onButtonTapResult;
    std::optional<QString> secondaryButtonText;
    std::optional<std::chrono::milliseconds> autoTapButtonAfter;
    bool isCancelable = true;
};

// Opens alerts for code that has no view of its own (the request frame, the link watch).
// Registered by the UI; without a live window there is no context and nothing is shown.
class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;

    virtual bool hasContext() const = 0;
    // Completes with the alert's result when it closes.
    virtual QCoro::Task<QVariant> show(AlertSpec alertSpec) = 0;
};
