/*
 * Turns the JSON text of a scripted session into a checked list of steps. fromFile() reads the
 * text, lets the filter rewrite it, parses it and passes it to fromJson(), which validates the
 * top-level settings and then each step in order, stopping at the first error. Messages gain
 * context on the way out: the field, then the step number, then the path.
 */
#include "sim_scenario.h"

#include <stdexcept>
#include <string>

#include <QFile>

#include "sim_pos.h"
#include "support/json/json_parser.h"

namespace {

constexpr int kDefaultStepDelayMs = 2000;

// An absent key takes the fallback, while a present value must be a JSON integer, so 2.5 is
// refused. The range is checked as long long before the conversion to int, which therefore cannot
// overflow.
int delayAt(const nlohmann::ordered_json &object, const char *key, int fallback)
{
    const auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 3600000)
        throw std::invalid_argument(std::string("\"") + key +
                                    "\" must be milliseconds between 0 and 3600000");
    return it->get<int>();
}

} // namespace

const QStringList &SimScenario::extraCommands()
{
    static const QStringList names = {"update_config", "fault", "delete_queue", "wait"};
    return names;
}

SimScenario SimScenario::fromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("a scenario is a JSON object");
    SimScenario scenario;
    if (const auto loop = json.find("loop"); loop != json.end()) {
        if (!loop->is_boolean())
            throw std::invalid_argument("\"loop\" must be true or false");
        scenario.m_loop = loop->get<bool>();
    }
    const int stepDelay = delayAt(json, "step_delay_ms", kDefaultStepDelayMs);
    const auto steps = json.find("steps");
    if (steps == json.end() || !steps->is_array() || steps->empty())
        throw std::invalid_argument("\"steps\" must be a list with at least one step");
    int index = 0;
    for (const auto &command : *steps) {
        ++index;
        const std::string where = "step " + std::to_string(index) + ": ";
        // The order matters: operator[] on a const object requires the key to exist, which
        // contains() establishes first.
        if (!command.is_object() || !command.contains("do") || !command["do"].is_string())
            throw std::invalid_argument(where + "a step is an object with a \"do\" text");
        const QString name = QString::fromStdString(command["do"].get<std::string>());
        // Apart from after_ms, only the command's name is checked here, not its other fields.
        if (!SimPos::commands().contains(name) && !extraCommands().contains(name))
            throw std::invalid_argument(where + "unknown command \"" + name.toStdString() + "\"");
        try {
            // With step_delay_ms at 2500, a step without after_ms waits 2500 and one with after_ms
            // 0 waits 0.
            scenario.m_steps.push_back({delayAt(command, "after_ms", stepDelay), command});
        } catch (const std::invalid_argument &e) {
            throw std::invalid_argument(where + e.what());
        }
    }
    // A loop of steps without pauses would publish as fast as the broker takes it.
    if (scenario.m_loop) {
        int total = 0;
        for (const Step &step : scenario.m_steps)
            total += step.afterMs;
        if (total == 0)
            throw std::invalid_argument("a looping scenario needs at least one pause");
    }
    return scenario;
}

SimScenario SimScenario::fromFile(const QString &path,
                                  const std::function<QByteArray(const QByteArray &)> &filter)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::invalid_argument("cannot read scenario " + path.toStdString());
    // The filter runs outside the try block, so what it throws reaches the caller without the
    // path.
    const QByteArray text = filter ? filter(file.readAll()) : file.readAll();
    try {
        return fromJson(JsonParser::parse(std::string_view(text.constData(), text.size())));
    } catch (const nlohmann::ordered_json::exception &e) {
        throw std::invalid_argument(path.toStdString() + ": " + e.what());
    } catch (const std::invalid_argument &e) {
        throw std::invalid_argument(path.toStdString() + ": " + e.what());
    }
}
