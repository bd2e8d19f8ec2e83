#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "support/libs/logger/log_event.h"

class LimitedConsoleOutput;
class LimitedFileOutput;

using LogOutputs = std::vector<std::shared_ptr<LogOutput>>;

// The logger's outputs the log viewer reads, as registered at this moment (updateLogger replaces
// them): the cache, and the file one while the log file is written; null when not registered.
struct CurrentLogOutputs
{
    const LimitedConsoleOutput *cache = nullptr;
    const LimitedFileOutput *file = nullptr;
};
CurrentLogOutputs currentLogOutputs();

// Registers the support tools and the logger in the current registry.
void setupSupportDI(LogOutputs additionalOutputs);

// Registers the logger: the in-memory cache, the log file when `fileSwitch` is on, then the
// additional outputs, all behind one fan-out.
void registerLogger(bool fileSwitch, std::optional<int> lineLengthLimit = {},
                    std::optional<int> rowLimit = {}, std::optional<double> trimFraction = {},
                    LogOutputs additionalListLogOutput = {});

// Switches the log file on or off at run time. The logger is rebuilt and the cached lines are
// replayed into it, one every `replayPause`; the additional outputs are kept.
QCoro::Task<> updateLogger(bool fileSwitch,
                           std::chrono::milliseconds replayPause = std::chrono::milliseconds(10));
