#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringView>

// Credentials (passwords, tokens, secrets, keys, the settings PIN, the Authorization header)
// never leave the program in clear: every log line, error report and debug text goes through
// here, whatever its shape and however deep the credential sits.
namespace CredentialMask {

inline const QString kMask = QStringLiteral("***");

// Whether a member, header or form field of this name carries a credential ("password",
// "rabbit_password", "access_token", "refreshToken", "client_secret", "yandex_web_api_key",
// "settings_pin", "Authorization"...). "token_type" or "component_key" do not.
bool isCredentialName(QStringView name);

// The text with the value of every credential masked, everything else left as it came: JSON
// members at any depth (also JSON quoted inside a JSON text, and text that is not valid JSON),
// form fields ("password=..."), and "Bearer"/"Basic" authorization values.
QString mask(const QString &text);

// The JSON with the value of every credential member replaced by the mask, at any depth; the
// texts in it are masked as above (a body may carry JSON or a form as text).
nlohmann::ordered_json mask(const nlohmann::ordered_json &json);

} // namespace CredentialMask
