#pragma once

#include <QHash>
#include <QString>

// Secrets and endpoints that differ per installation. They come from an INI file and the
// environment, never from the code; an absent value switches its feature off.
class DeploymentSettings
{
public:
    // Every setting: its INI key and the environment variable that overrides it.
    struct Key
    {
        const char *ini;
        const char *env;
    };
    static constexpr Key authPassword{"auth/password", "GUEST_SCREEN_AUTH_PASSWORD"};
    static constexpr Key authBaseUrl{"backends/auth_base_url", "GUEST_SCREEN_AUTH_BASE_URL"};
    static constexpr Key payloadsBaseUrl{"backends/payloads_base_url",
                                         "GUEST_SCREEN_PAYLOADS_BASE_URL"};
    static constexpr Key terminalsBaseUrl{"backends/terminals_base_url",
                                          "GUEST_SCREEN_TERMINALS_BASE_URL"};
    static constexpr Key errorTrackingDsn{"error_tracking/dsn", "GUEST_SCREEN_ERROR_TRACKING_DSN"};
    static constexpr Key logEndpoint{"log_shipping/url", "GUEST_SCREEN_LOG_URL"};
    static constexpr Key logUser{"log_shipping/user", "GUEST_SCREEN_LOG_USER"};
    static constexpr Key logPassword{"log_shipping/password", "GUEST_SCREEN_LOG_PASSWORD"};
    // Seconds between two log pushes; absent means the product's five minutes.
    static constexpr Key logPushIntervalSeconds{"log_shipping/push_interval_seconds",
                                                "GUEST_SCREEN_LOG_PUSH_INTERVAL_SECONDS"};
    static constexpr Key fallbackSettingsPin{"settings/fallback_pin",
                                             "GUEST_SCREEN_FALLBACK_SETTINGS_PIN"};
    static constexpr Key configBackendUrl{"config_backend/url", "GUEST_SCREEN_CONFIG_BACKEND_URL"};
    static constexpr Key configBackendSecret{"config_backend/secret",
                                             "GUEST_SCREEN_CONFIG_BACKEND_SECRET"};
    static constexpr Key configBackendDevBaseUrl{"config_backend/dev_base_url",
                                                 "GUEST_SCREEN_CONFIG_BACKEND_DEV_BASE_URL"};
    static constexpr Key designMockToken{"design_mock/token", "GUEST_SCREEN_DESIGN_MOCK_TOKEN"};
    // Scheme and host of the design tool's REST API the mock-up frames are fetched from.
    static constexpr Key designMockApiUrl{"design_mock/api_url",
                                          "GUEST_SCREEN_DESIGN_MOCK_API_URL"};
    // Operator switches ("true" turns them on): every log line also to standard error, and a
    // log line each time a frame showing a new context has been presented.
    static constexpr Key logToStderr{"diagnostics/log_to_stderr", "GUEST_SCREEN_LOG_TO_STDERR"};
    static constexpr Key reportFrames{"diagnostics/report_frames", "GUEST_SCREEN_REPORT_FRAMES"};
    // For a support session or the demo: the debug icon stays on the guest's screens (its tap
    // shows the view's data) instead of going once the home screen stands.
    static constexpr Key keepDebugIcon{"diagnostics/keep_debug_icon",
                                       "GUEST_SCREEN_KEEP_DEBUG_ICON"};
    // The Qt Quick renderer: "software" or "rhi" (the GPU one); absent means the measured
    // default. QT_QUICK_BACKEND in the environment still wins.
    static constexpr Key renderer{"display/renderer", "GUEST_SCREEN_RENDERER"};
    // The display that faces the guest: empty for the primary, a display's name as the platform
    // reports it, its 1-based place in the platform's order, or "secondary".
    static constexpr Key guestDisplay{"display/screen", "GUEST_SCREEN_DISPLAY"};
    // The broker link over TLS: "off" (absent), "on", or "auto" (when the connect answer names
    // the TLS port 5671); see BrokerTlsPolicy. The CA file to verify the broker against instead
    // of the system's CAs.
    static constexpr Key brokerTls{"broker/tls", "GUEST_SCREEN_BROKER_TLS"};
    static constexpr Key brokerCaFile{"broker/ca_file", "GUEST_SCREEN_BROKER_CA_FILE"};

    static constexpr auto kFileName = "guest-screen.ini";

    // The directories a settings file may be in, in the order they are looked at.
    struct Locations
    {
        // The file GUEST_SCREEN_SETTINGS names, taken even when it does not exist.
        QString namedFile;
        QString executableDir;
        // The user's: the application's config location.
        QString userConfigDir;
        // The installation's (/etc/guest-screen from the Debian package); none on Windows,
        // where the file stands next to the executable.
        QString systemDir;
    };
    static Locations standardLocations();
    // The named file, else the first "guest-screen.ini" that exists in the directories above;
    // empty when there is none.
    static QString findFile(const Locations &locations);

    // The file findFile() picks among the standard locations, then environment overrides.
    static DeploymentSettings load();
    // Reads one INI file (may be absent) and applies the environment overrides.
    static DeploymentSettings fromFile(const QString &path);
    static DeploymentSettings fromValues(QHash<QString, QString> values);

    // The value, or an empty text when the setting is absent.
    QString value(Key key) const;
    bool has(Key key) const { return !value(key).isEmpty(); }
    bool isOn(Key key) const;
    QString sourcePath() const { return m_sourcePath; }
    // The INI file itself (not the environment) holds a password, key, token, DSN or PIN, and
    // every user of the machine may read it.
    bool secretsReadableByOthers() const;

private:
    QHash<QString, QString> m_values;
    QString m_sourcePath;
    bool m_fileHoldsSecret = false;
};
