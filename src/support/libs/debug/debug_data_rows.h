#pragma once

#include <vector>

#include <QSet>
#include <QString>

#include "debug_payload.h"

// The data viewer's tree laid out as rows: item headers, values and list headers with the
// children of the open lists below them. Lists start closed; a search marks, it opens nothing.
class DebugDataRows
{
public:
    enum class Kind { ItemHeader, Simple, ListHeader };
    // How a header stands to the search: the name holds it, or only something below it does.
    enum class Match { None, Name, Below };

    struct Row
    {
        Kind kind = Kind::Simple;
        int depth = 0;
        // Identifies an open list across rebuilds.
        QString path;
        QString text;
        Match match = Match::None;
        // Something below the header matches the search.
        bool band = false;
        bool open = false;
    };

    static std::vector<Row> build(const DebugPayload &payload, const QString &search,
                                  const QSet<QString> &openPaths);
};
