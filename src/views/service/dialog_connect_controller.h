#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include "views/service/dialog_status.h"

// The pairing dialog: the typed code, the wrong-code mark and the dialog's steps around the
// pairing service (confirmation, closing, the status dialog). The view binds and forwards taps.
class DialogConnectController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool canConnect READ canConnect NOTIFY codeChanged)
    Q_PROPERTY(bool isCodeError READ isCodeError NOTIFY codeErrorChanged)
    Q_PROPERTY(bool isCameraEnabled READ isCameraEnabled CONSTANT)
    Q_PROPERTY(bool isCancelable READ isCancelable WRITE setCancelable NOTIFY cancelableChanged)

public:
    explicit DialogConnectController(QObject *parent = nullptr);
    DialogConnectController(const Translate &translate, AlertPresenter &alerts,
                            ServicePairing &pairing, ToolsNavigator &navigator,
                            bool isCameraEnabled, DialogStatus status, QObject *parent = nullptr);

    QString code() const { return m_code; }
    // Every change of the text clears the wrong-code mark.
    void setCode(const QString &code);
    bool canConnect() const { return !m_code.isEmpty(); }
    bool isCodeError() const { return m_isCodeError; }
    bool isCameraEnabled() const { return m_isCameraEnabled; }
    bool isCancelable() const { return m_isCancelable; }
    void setCancelable(bool cancelable);
    bool isClosed() const { return m_closed; }

    // The connect button.
    Q_INVOKABLE void connectCode();
    // The close icon, a tap beside the panel or the back request.
    Q_INVOKABLE void cancel();
    // Closed by "close every dialog", cancelable or not.
    Q_INVOKABLE void dismiss();

    // Looks the code up, asks for confirmation naming the restaurant, pairs, then closes and
    // shows the status dialog; completes when that has closed. A failed connect is thrown.
    QCoro::Task<> handleCode(QString code);

Q_SIGNALS:
    void codeChanged();
    void codeErrorChanged();
    void cancelableChanged();
    void closed();

private:
    void setCodeError(bool error);
    void close();

    QString text(const char *key) const;
    QString upper(const char *key) const;

    const Translate &m_translate;
    AlertPresenter &m_alerts;
    ServicePairing &m_pairing;
    ToolsNavigator &m_navigator;
    DialogStatus m_status;
    QString m_code;
    bool m_isCodeError = false;
    bool m_isCameraEnabled = false;
    bool m_isCancelable = false;
    bool m_closed = false;
};
