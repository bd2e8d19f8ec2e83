#pragma once

#include <optional>

#include <QString>

#include "app/models/app_context/app_context.h"

// What the client panel shows for the stored context: the identified client with the bonus
// balance and a message, which is the recommendations title while the order recommends dishes
// but has no promotions to show.
struct ClientPanelState
{
    // Heights of the card in design units: with a message, and without one.
    static constexpr int kTallCardHeight = 208;
    static constexpr int kShortCardHeight = 100;

    bool shown = false;
    bool recommendationsMode = false;
    QString name;
    QString imageUrl;
    QString greetingMessage;
    bool bonusShown = false;
    qint64 pointsTotal = 0;

    static ClientPanelState fromContext(const std::optional<AppContext> &context);

    // `recommendationsTitle` in recommendations mode, else the terminal's greeting.
    QString message(const QString &recommendationsTitle) const;
    int cardHeight() const;
};
