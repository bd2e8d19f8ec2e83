#pragma once

#include <QString>

#include "support/tools/tools_event_bus.h"

// The colour of the dish photo at `url` was just taken: its card can show it now.
class EventDishImageLoaded : public Event
{
public:
    explicit EventDishImageLoaded(QString url)
        : url(std::move(url))
    {}

    QString url;
};
