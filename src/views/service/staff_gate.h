#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include "views/service/dialog_status.h"

class QJSEngine;
class QQmlEngine;
class ServiceOrvelDebug;
class ServicePayloads;
class ViewAlertPresenter;

// The one way in to the staff screens: the settings with the status dialog and its unbind, and
// the debug screen with what opens from it (the logs viewer, the configuration load, the pairing
// reset). Every entrance asks for the settings PIN first, and nothing opens without the right
// one: not when none is configured either. The icons sit where guests can touch them.
class StaffGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    StaffGate(ViewAlertPresenter &alerts, ServicePayloads &payloads, ServiceOrvelDebug &debug,
              DialogStatus status, QObject *parent = nullptr);
    static StaffGate *create(QQmlEngine *, QJSEngine *);

    // The settings icon: the connect dialog when nothing is paired, else the status dialog.
    Q_INVOKABLE void openSettings();
    // The debug icons: the order view's and a long press on the overlay's.
    Q_INVOKABLE void openDebugScreen();

    // Complete once the PIN dialog has closed and what it let in has opened; nothing opens
    // once `gate` is gone.
    static QCoro::Task<> settings(QPointer<StaffGate> gate);
    static QCoro::Task<> debugScreen(QPointer<StaffGate> gate);

private:
    // True once staff typed the right PIN and the gate is still there.
    static QCoro::Task<bool> pass(QPointer<StaffGate> gate);

    ViewAlertPresenter &m_alerts;
    ServicePayloads &m_payloads;
    ServiceOrvelDebug &m_debug;
    DialogStatus m_status;
};
