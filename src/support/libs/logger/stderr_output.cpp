/*
 * Prints an event's joined lines as UTF-8 and flushes after each event.
 */
#include "stderr_output.h"

#include <cstdio>

void StderrOutput::output(const OutputEvent &event)
{
    const QByteArray text = event.text().toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}
