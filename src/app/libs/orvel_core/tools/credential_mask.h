#pragma once

#include <QString>

// Configurations are logged as text; the values of their credential keys never are.
namespace CredentialMask {

inline const QString kMask = QStringLiteral("***");

// The text with the value of every credential key (at any depth, whatever its JSON type)
// replaced by the quoted mask; everything else is left exactly as it came. Works on text that
// is not valid JSON too.
QString mask(const QString &jsonText);

} // namespace CredentialMask
