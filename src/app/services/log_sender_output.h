#pragma once

#include "support/libs/logger/log_event.h"

// The logger's output that hands every event to log shipping (ServiceLogSender).
class LogSenderOutput : public LogOutput
{
public:
    void output(const OutputEvent &event) override;
};
