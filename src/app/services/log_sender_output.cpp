#include "log_sender_output.h"

#include "service_log_sender.h"
#include "support/registry/registry.h"

void LogSenderOutput::output(const OutputEvent &event)
{
    // While a registry is taken down the sender may already be gone when the last lines
    // are logged; those lines are not shipped.
    Registry &registry = Registry::current();
    if (registry.isRegistered<ServiceLogSender>())
        registry.get<ServiceLogSender>().addLog(event.origin);
}
