#pragma once

#include <QObject>
#include <QVariant>

// Knows the live QML root navigator, so that code without a view of its own (services, the
// request frame) can open routes and learn when they close. The QML root attaches itself.
class NavigatorKey : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasRoot READ hasRoot NOTIFY hasRootChanged)
    Q_PROPERTY(int depth READ depth WRITE setDepth NOTIFY depthChanged)

public:
    enum Transition { Fade, Slide };
    Q_ENUM(Transition)

    bool hasRoot() const { return m_hasRoot; }
    int depth() const { return m_depth; }
    void setDepth(int depth);

    Q_INVOKABLE void attachRoot();
    Q_INVOKABLE void detachRoot();
    // Called by the root when the route opened for `requestId` was popped.
    Q_INVOKABLE void routeClosed(int requestId, const QVariant &result);

    // Asks the root to push the screen (a QML component name) with these initial properties;
    // returns the request id.
    int requestPush(const QString &screen, Transition transition,
                    const QVariantMap &properties = {});
    void requestPop(const QVariant &result);
    // Asks every dialog and alert of the overlay layer to close.
    void requestCloseDialogs();

Q_SIGNALS:
    void hasRootChanged();
    void depthChanged();
    void pushRequested(int requestId, const QString &screen, NavigatorKey::Transition transition,
                       const QVariantMap &properties);
    void popRequested(const QVariant &result);
    void dialogsCloseRequested();
    void closed(int requestId, const QVariant &result);

private:
    bool m_hasRoot = false;
    int m_depth = 0;
    int m_nextRequestId = 1;
};
