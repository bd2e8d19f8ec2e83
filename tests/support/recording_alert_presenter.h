#pragma once

#include <QList>

#include "app/services/alert_presenter.h"

// Records the alerts asked for and closes each at once with `answer`; has a live window.
class RecordingAlertPresenter : public AlertPresenter
{
public:
    bool hasContext() const override { return true; }
    QCoro::Task<QVariant> show(AlertSpec alertSpec) override
    {
        shown.append(alertSpec);
        // A copy: QCoro moves a co_returned member out.
        co_return QVariant(answer);
    }

    QList<AlertSpec> shown;
    QVariant answer;
};
