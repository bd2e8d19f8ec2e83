#pragma once

#include "log_event.h"

// Writes every line to standard error at once, for a service manager's journal or a test that
// watches the running program.
class StderrOutput : public LogOutput
{
public:
    void output(const OutputEvent &event) override;
};
