#pragma once

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

// What an alert shows and does; the window's alert (WidgetAlert) draws it.
struct AlertSpec
{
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
    virtual QCoro::Task<QVariant> show(AlertSpec spec) = 0;
};
