#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

#include "app/api/request_context.h"
#include "app/models/payload/root_payload.h"

class ErrorReporter;
class PayloadsRestClient;
class ServiceAppContext;
class ServicePayloads;
class ServiceTerminalConnection;
class ServiceTerminals;
class TokenSource;

// Pairs the screen with a POS terminal by a pairing code, and unbinds it again. Failures reach
// the staff through the request frame's alerts; the dialogs only follow the outcome.
class ServicePairing
{
public:
    // What a pairing code turned out to be.
    struct Lookup
    {
        enum class Outcome { found, wrongCode, failed };

        Outcome outcome = Outcome::failed;
        // Present when found.
        std::optional<RootPayload> payload;
    };

    // Asked after a wait: false once the asking dialog has closed, which ends the flow quietly
    // before its next step. Empty means always wanted.
    using StillWanted = std::function<bool()>;

    // The login and the payload backend a code is resolved with, and the stores and the link a
    // pairing sets up or forgets.
    struct Collaborators
    {
        TokenSource &tokens;
        PayloadsRestClient &payloadsClient;
        ServicePayloads &payloads;
        ServiceTerminals &terminals;
        ServiceTerminalConnection &connection;
        ServiceAppContext &appContext;
        ErrorReporter &reporter;
        RequestContext requests;
    };

    explicit ServicePairing(Collaborators collaborators);
    virtual ~ServicePairing() = default;

    // Resolves a code into a pairing payload through the payload backend, with the progress
    // dialog; a login token is fetched first when none is held. A code the backend does not know
    // (404) shows nothing; a token failure is logged and reported, nothing more.
    QCoro::Task<Lookup> lookUp(QString code, StillWanted isStillWanted = {});
    // Stores the payload, registers the screen with the terminal backend (progress dialog shown)
    // and starts the link watch, then starts the subscription without waiting for it. A failed
    // connect, already shown by the request frame, is thrown. Virtual because the terminal link
    // needs a broker: view tests stand in for it.
    virtual QCoro::Task<> pair(RootPayload payload, StillWanted isStillWanted = {});
    // Forgets the pairing, the terminal's connect answer and the current context.
    void unbind();

private:
    QCoro::Task<> subscribe();

    const Collaborators m_with;
};
