#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include <QString>

// A scripted POS session: the commands a cashier gives, in order, with the pause before each.
//
// {"loop": true, "step_delay_ms": 2500,
//  "steps": [{"do": "open", "number": "42"}, {"do": "add", ..., "after_ms": 4000}, ...]}
//
// Besides the POS commands (SimPos::commands()) a step may be "update_config", "fault",
// "delete_queue" or "wait" (a pause of "after_ms" that sends nothing).
class SimScenario
{
public:
    struct Step
    {
        int afterMs = 0;
        nlohmann::ordered_json command;
    };

    static const QStringList &extraCommands();

    // Throws std::invalid_argument naming the step that is wrong (its index from 1).
    static SimScenario fromJson(const nlohmann::ordered_json &json);
    // `filter` may rewrite the file's text before it is read (to fill in placeholders).
    static SimScenario fromFile(const QString &path,
                                const std::function<QByteArray(const QByteArray &)> &filter = {});

    bool loop() const { return m_loop; }
    const std::vector<Step> &steps() const { return m_steps; }

private:
    bool m_loop = false;
    std::vector<Step> m_steps;
};
