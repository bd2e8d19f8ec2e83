#pragma once

#include <QString>

class DeploymentSettings;

// Whether the broker link goes over TLS, from the deployment settings broker/tls and
// broker/ca_file. The connect answer only names host and port, so the installation decides.
struct BrokerTlsPolicy
{
    enum class Mode { Off, On, Auto };
    // Where a broker's TLS listener is by convention; "auto" turns TLS on for this port only.
    static constexpr quint16 kTlsPort = 5671;

    Mode mode = Mode::Off;
    // The CA certificates (PEM) the broker's certificate is verified against; empty: the
    // system's.
    QString caFile;

    // Absent or "off", "on", "auto". Any other value is read as "on", with one error line: a
    // misspelt setting must never send the broker password in the clear.
    static BrokerTlsPolicy fromDeployment(const DeploymentSettings &deployment);
    bool appliesTo(quint16 port) const;
};
