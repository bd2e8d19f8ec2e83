/*
 * Finds files from paths compiled in as macros and reads, decodes and edits test fixtures, so
 * moving the checkout needs a rebuild. fixtureJson goes through fixtureText, which throws when the
 * file can't be opened.
 */
#include "fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/json/decimal.h"
#include "support/json/json_parser.h"

QString sourcePath(const QString &relative)
{
    return QStringLiteral(GS_SOURCE_DIR "/") + relative;
}

QString screenshotsDir()
{
    return QStringLiteral(GS_SCREENSHOTS_DIR);
}

std::string fixtureText(const std::string &name)
{
    std::ifstream file(std::string(GS_SOURCE_DIR "/tests/fixtures/") + name, std::ios::binary);
    if (!file)
        throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

nlohmann::ordered_json fixtureJson(const std::string &name)
{
    return JsonParser::parse(fixtureText(name));
}

nlohmann::ordered_json patched(nlohmann::ordered_json json, const std::string &pointer,
                               const std::optional<nlohmann::ordered_json> &value)
{
    const nlohmann::ordered_json::json_pointer path(pointer);
    // Assigning through the pointer also adds a member that isn't there yet. Erasing has to go
    // through the parent: "/a/b" removes key "b" from the object at "/a".
    if (value)
        json[path] = *value;
    else
        json[path.parent_pointer()].erase(path.back());
    return json;
}

void PrintTo(const Decimal &value, std::ostream *out)
{
    *out << value.toStdString();
}
