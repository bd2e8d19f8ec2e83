#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

#include "app/models/payload/root_payload.h"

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
    static QCoro::Task<> subscribe();
};
