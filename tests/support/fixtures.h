#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include <QString>

// A path in the checkout, from its root ("assets/icons"). The checkout's and the build tree's
// places are compiled into the test kit's one file, so that no other test file's compilation
// depends on where the checkout lies and a second checkout reuses the compiler cache.
QString sourcePath(const QString &relative);
// Where the view tests leave their screenshots (in the build tree).
QString screenshotsDir();

// The text of a file under tests/fixtures.
std::string fixtureText(const std::string &name);
// A fixture decoded the way outside input is decoded.
nlohmann::ordered_json fixtureJson(const std::string &name);

// A copy of `json` whose value at the JSON pointer is replaced by `value`, or removed when
// `value` is absent.
nlohmann::ordered_json patched(nlohmann::ordered_json json, const std::string &pointer,
                               const std::optional<nlohmann::ordered_json> &value);

class Decimal;
// Shows decimals as their text in test failures.
void PrintTo(const Decimal &value, std::ostream *out);
