#pragma once

#include <optional>
#include <source_location>

#include <QStringList>

#include "app/models/payload/payload_data.h"

class ServicePayloads;

// The pairing payload handed to the program on its command line. It lives for the whole
// process, and a given one replaces any payload stored before, at every start.
class StartPayload
{
public:
    // The command-line words joined with single blanks (the shell may have split the JSON
    // object at its blanks) and read as one PayloadData; absent when there are none or they
    // do not read. `caller` names the start-up step in the log lines.
    static std::optional<PayloadData>
    tryParse(const QStringList &args,
             std::source_location caller = std::source_location::current());

    // Keeps `data` as the start payload and, when present, stores it in `payloads` as the
    // pairing payload with one second of validity left.
    static void apply(std::optional<PayloadData> data, ServicePayloads &payloads);

    static const std::optional<PayloadData> &current();

private:
    static std::optional<PayloadData> &stored();
};
