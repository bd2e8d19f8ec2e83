#pragma once

#include <functional>
#include <optional>
#include <source_location>

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include "app/api/request_context.h"

class AlertPresenter;
class ErrorReporter;
class ServicePayloads;
class ServiceRabbit;
class ServiceTerminalConnection;
class ServiceTerminals;
class TokenSource;

// Brings the terminal link up once the home screen shows: pairing when nothing is paired yet,
// otherwise token, connect, watch and subscribe. A failure is logged and reported; the guest
// sees the retry alert only while no context updates arrive anyway.
class ScreenHomeStartup : public QObject
{
    Q_OBJECT

public:
    // Opens the connect dialog; `isCancelable` false at start-up, where pairing is the only way on.
    using ConnectDialogOpener = std::function<void(bool isCancelable)>;

    // The pairing, the login and the link the procedure brings up, where a failure is reported,
    // and the window's alerts for the retry.
    struct Collaborators
    {
        ServicePayloads &payloads;
        TokenSource &tokens;
        ServiceTerminals &terminals;
        ServiceTerminalConnection &connection;
        ServiceRabbit &rabbit;
        ErrorReporter &reporter;
        AlertPresenter &alerts;
        TextsSource texts;
    };

    ScreenHomeStartup(Collaborators collaborators, ConnectDialogOpener openConnectDialog,
                      QObject *parent = nullptr);

    // The start-up link procedure; also the retry action of its own alerts. Destroying the
    // object (the screen going away) ends a running procedure before its next visible step.
    QCoro::Task<> checkConfig();

    // True, after restarting the watch, when the link already delivers context updates: a
    // start-up failure is then nothing the guest needs to see.
    static bool skipBootstrapErrorIfOperational(const Collaborators &with);

private:
    // Runs a step; a failure is logged with `failureMessage` as from `where`, reported, and
    // its text returned.
    static QCoro::Task<std::optional<QString>>
    attempt(ErrorReporter &reporter, QCoro::Task<> step, QString failureMessage,
            std::source_location where = std::source_location::current());
    // A step whose failure ends the procedure, with the retry alert unless the link works
    // anyway. True when the procedure goes on (the step passed and the screen is still there).
    // The collaborators come as a copy: the screen may go away while the step runs.
    static QCoro::Task<bool> runStep(QPointer<ScreenHomeStartup> self, Collaborators with,
                                     QCoro::Task<> step, QString failureMessage,
                                     std::source_location where = std::source_location::current());
    QCoro::Task<> showErrorRetry(QString errorText);

    const Collaborators m_with;
    ConnectDialogOpener m_openConnectDialog;
};
