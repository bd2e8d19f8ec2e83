#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "app/models/connect/connect_response.h"
#include "app/models/connect/terminal_config_data.h"

// The screen's registration on the terminal backend: its own terminal id, kept forever, and
// the answer of the last connect. The broker password of that answer lives in memory only.
class ServiceTerminals
{
public:
    static inline const QString keyTerminalId = QStringLiteral("ServiceTerminals.keyTerminalId");
    static inline const QString keyStorage = QStringLiteral("ServiceTerminals.keyStorage");

    // Restores the stored connect answer and the terminal id; the first start creates the id.
    void init();

    void setData(std::optional<ConnectResponse> connectResponse);
    // A configuration pushed over the broker; kept in memory until the next connect.
    void updateConfig(const TerminalConfigData &data);
    void clear();

    // The PIN of the connect answer, else the configured fallback.
    QString getSettingsPin() const;
    // Connected, consuming and showing a context: the display works.
    bool isOperational() const;
    void updateSubscribedAt();

    const QString &terminalId() const { return m_terminalId; }
    const std::optional<ConnectResponse> &connectData() const { return m_connectData; }
    const std::optional<QDateTime> &subscribedAt() const { return m_subscribedAt; }

private:
    // The answer's JSON with the broker password emptied: what may be stored and logged.
    static QString withoutPasswordText(const ConnectResponse &response);

    QString m_terminalId;
    std::optional<ConnectResponse> m_connectData;
    std::optional<QDateTime> m_subscribedAt;
};
