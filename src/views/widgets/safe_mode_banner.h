#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class ServiceCrashLoop;
class ServiceRabbit;

// What the staff banner of the safe mode says: how often the screen ended uncleanly lately and
// whether the link to the terminal is up now. Shown in safe mode only.
class SafeModeBanner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown CONSTANT)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    // What the banner reads; no crash-loop guard (a test without one) means no banner, and the
    // link is read only in safe mode.
    struct Sources
    {
        const ServiceCrashLoop *crashLoop = nullptr;
        const ServiceRabbit *rabbit = nullptr;
    };

    explicit SafeModeBanner(QObject *parent = nullptr);
    explicit SafeModeBanner(Sources sources, QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    QString text() const { return m_text; }

Q_SIGNALS:
    void textChanged();

private:
    void refresh();

    Sources m_sources;
    bool m_shown = false;
    QString m_text;
    // The link state is looked at now and then: the listener announces none of its changes.
    QTimer m_linkCheck;
};
