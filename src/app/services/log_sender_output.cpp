/*
 * Passes each event's origin to the sender looked up at that moment; without one the event is
 * dropped here.
 */
#include "log_sender_output.h"

#include "service_log_sender.h"

LogSenderOutput::LogSenderOutput(SenderSource sender)
    : m_sender(std::move(sender))
{}

void LogSenderOutput::output(const OutputEvent &event)
{
    if (ServiceLogSender *sender = m_sender())
        sender->addLog(event.origin);
}
