/*
 * Feeds commands from two sources, a timed scenario and lines on standard input, through the same
 * execute(). Both are driven by the event loop, so a typed command falls between two scenario
 * steps. execute() sorts commands by name: those of the POS change SimPos and are followed by
 * publishContext(), the others go to the screen link, the HTTP server or the faults.
 */
#include "sim_player.h"

#include <cstdio>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include "app/models/connect/terminal_config_data.h"
#include "sim_faults.h"
#include "sim_http_server.h"
#include "sim_pos.h"
#include "sim_screen_link.h"
#include "support/json/json_parser.h"

SimPlayer::SimPlayer(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{}

void SimPlayer::play(SimScenario scenario)
{
    m_scenario = std::move(scenario);
    m_next = 0;
    scheduleNext();
}

void SimPlayer::scheduleNext()
{
    if (m_next >= m_scenario->steps().size()) {
        if (!m_scenario->loop()) {
            m_parts.log(QStringLiteral("scenario: finished"));
            return;
        }
        m_next = 0;
        m_parts.log(QStringLiteral("scenario: from the top"));
    }
    const SimScenario::Step &step = m_scenario->steps()[m_next];
    // Each delay counts from the end of the step before: delays of 1000 and 500 ms fire at about
    // 1000 and 1500. The result of execute() is ignored, so a refused step does not stop the
    // scenario.
    QTimer::singleShot(step.afterMs, this, [this] {
        execute(m_scenario->steps()[m_next].command);
        ++m_next;
        scheduleNext();
    });
}

bool SimPlayer::execute(const nlohmann::ordered_json &command)
{
    const std::string name = command.is_object() ? command.value("do", "") : "";
    try {
        if (SimPos::commands().contains(QString::fromStdString(name))) {
            m_parts.pos.apply(command);
            m_parts.log(QStringLiteral("pos: %1").arg(QString::fromStdString(command.dump())));
            // Handles its own errors, so a failed publish leaves the POS change in place and the
            // command still counts as applied.
            publishContext();
        } else if (name == "update_config") {
            const TerminalConfigData data = TerminalConfigData::fromJson(
                command.value("data", nlohmann::ordered_json::object()));
            // The server needs the data for screens that connect later, as the publish below does
            // not change what a connect hands out.
            if (m_parts.server)
                m_parts.server->setTerminalConfig(data);
            m_parts.link.publishConfig(data);
            m_parts.log(QStringLiteral("update_config published: %1")
                            .arg(QString::fromStdString(data.toJson().dump())));
        } else if (name == "fault") {
            m_parts.faults.apply(command);
            m_parts.log(QStringLiteral("fault: %1").arg(QString::fromStdString(command.dump())));
        } else if (name == "delete_queue") {
            m_parts.link.deleteQueue();
            m_parts.log(QStringLiteral("queue %1 deleted").arg(m_parts.link.queue()));
        } else if (name != "wait") {
            // A "wait" gets past this without doing anything; its whole effect is the delay of its
            // step.
            throw std::invalid_argument("unknown command \"" + name + "\"");
        }
        return true;
    } catch (const std::exception &e) {
        m_parts.log(QStringLiteral("command refused: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

void SimPlayer::publishContext()
{
    // Skipping loses nothing: the POS keeps its state, and a later publish sends the full context
    // and not a difference.
    if (!m_parts.link.hasScreen()) {
        m_parts.log(QStringLiteral("context kept: no screen has connected yet"));
        return;
    }
    try {
        const QDateTime createdAt = m_parts.link.publishContext(m_parts.pos.context());
        m_parts.log(QStringLiteral("context published created_at[%1]")
                        .arg(createdAt.toString(Qt::ISODateWithMs)));
    } catch (const std::exception &e) {
        m_parts.log(QStringLiteral("context not published: %1").arg(QString::fromUtf8(e.what())));
    }
}

void SimPlayer::listenToStandardInput()
{
    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, &SimPlayer::readStandardInput);
}

void SimPlayer::readStandardInput()
{
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // At the end of input the descriptor stays readable, so a notifier left enabled would fire
    // again and again.
    if (count <= 0) {
        // End of input (or a closed terminal): the scenario, if any, goes on alone.
        m_stdin->setEnabled(false);
        return;
    }
    m_pendingInput.append(buffer, count);
    qsizetype end;
    // A read can end in the middle of a line or bring several, so complete lines are taken off and
    // the rest waits for the next read. trimmed() also drops a carriage return.
    while ((end = m_pendingInput.indexOf('\n')) >= 0) {
        const QByteArray line = m_pendingInput.left(end).trimmed();
        m_pendingInput.remove(0, end + 1);
        if (line.isEmpty())
            continue;
        try {
            execute(JsonParser::parse(std::string_view(line.constData(), size_t(line.size()))));
        } catch (const nlohmann::ordered_json::exception &e) {
            m_parts.log(QStringLiteral("not a JSON command: %1").arg(QString::fromUtf8(e.what())));
        }
    }
}
