#pragma once

#include <functional>

#include "support/libs/logger/log_event.h"

class ServiceLogSender;

// The logger's output that hands every event to log shipping (ServiceLogSender).
class LogSenderOutput : public LogOutput
{
public:
    // The sender of the moment; none while the services are taken down, whose last lines are
    // not shipped.
    using SenderSource = std::function<ServiceLogSender *()>;

    explicit LogSenderOutput(SenderSource sender);

    void output(const OutputEvent &event) override;

private:
    SenderSource m_sender;
};
