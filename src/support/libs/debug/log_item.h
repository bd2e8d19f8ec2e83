#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include <QString>

// One line of the logs viewer: a log line split into time of day, level and text; a request
// line of the HTTP log also into its URL, status, headers and body.
struct LogItem
{
    enum class Kind { Text, Title, Request };
    enum class Tone { Normal, Warning, Error };

    Kind kind = Kind::Text;
    QString rawText;
    QString dateText;
    QString displayText;
    QString logLevel;
    bool isOldSession = false;
    // The display text lower-cased once, for the filters and the search.
    QString searchText;

    // Request lines only.
    QString url;
    std::optional<QString> code;
    std::optional<QString> headers;
    QString data;
    std::optional<nlohmann::ordered_json> dataJson;
    std::optional<nlohmann::ordered_json> headersJson;

    static LogItem fromLine(const QString &line, bool isOldSession);
    // A heading the viewer puts between its sections.
    static LogItem title(const QString &text);

    Tone tone() const;
    // A request whose status is 400 to 599.
    bool hasError() const;

    // JSON text, or the {a: b, c: d} map text the HTTP log writes, as JSON; none when neither.
    static std::optional<nlohmann::ordered_json> readJson(const QString &text);

private:
    void parseRequest();
};
