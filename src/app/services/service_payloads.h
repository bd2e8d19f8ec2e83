#pragma once

#include <optional>

#include <QString>

#include "app/models/payload/root_payload.h"

class ToolsStorage;

// Holds the pairing payload and keeps it in storage. No payload means the screen is not
// paired.
class ServicePayloads
{
public:
    static inline const QString keyPayload = QStringLiteral("ServicePayloads.keyPayload");

    explicit ServicePayloads(ToolsStorage &storage);

    // Restores the stored payload. A stored text that does not read (changed from outside)
    // leaves the screen unpaired and is removed, so the next start does not meet it again.
    void init();
    // Stores the payload, or forgets it when absent; the storage key follows at once.
    void setData(std::optional<RootPayload> rootPayload);
    void clear();

    const std::optional<RootPayload> &rootPayload() const { return m_rootPayload; }

private:
    ToolsStorage &m_storage;
    std::optional<RootPayload> m_rootPayload;
};
