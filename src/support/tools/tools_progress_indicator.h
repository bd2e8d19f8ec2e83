#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <QObject>
#include <qcoro/qcorotask.h>

// The modal progress overlay. Overlapping requests share one overlay, which stays until the
// last request is hidden; hiding waits a short delay so quick calls do not flicker.
class ToolsProgressIndicator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    using Key = quint64;

    struct DialogParams
    {
        std::function<void()> onCancel;
        bool isCancelable = true;
        Key key = 0;
    };

    explicit ToolsProgressIndicator(
        std::chrono::milliseconds hideDelay = std::chrono::milliseconds(100));

    bool isShown() const { return m_shown; }
    const std::vector<DialogParams> &requests() const { return m_requests; }
    std::chrono::milliseconds hideDelay() const { return m_hideDelay; }

    Key show(bool isCancelable = true, std::function<void()> onCancel = {});
    // Waits the hide delay, then removes every request with this key.
    QCoro::Task<> hide(Key key);
    // The window's overlay layer tells when it exists; until then nothing is shown.
    Q_INVOKABLE void setHostReady(bool ready);

    // A back or close request while the overlay shows: cancels the oldest request when it is
    // cancelable; the overlay itself never closes on such a request.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void shownChanged();

private:
    void updateState();

    std::vector<DialogParams> m_requests;
    std::chrono::milliseconds m_hideDelay;
    Key m_nextKey = 1;
    bool m_hostReady = false;
    bool m_shown = false;
};
