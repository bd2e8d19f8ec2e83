/*
 * Talks AMQP to the broker in blocking calls over one channel of one connection, opened on first
 * use. Each queue operation is a lambda handed to run(), which connects if needed, executes it and
 * may execute it a second time. Failures become std::runtime_error only after disconnect() has
 * cleared m_state, and run() relies on that, because a null m_state is what makes
 * ensureConnected() build a new connection.
 */
#include "sim_publisher.h"

#include <amqp.h>
#include <amqp_tcp_socket.h>
#include <stdexcept>
#include <string>

namespace {

constexpr amqp_channel_t kChannel = 1;

// The result points into data without copying it, so data must outlive the amqp call. A temporary
// such as queue.toUtf8() does, as it lasts until the end of the full expression.
amqp_bytes_t bytesOf(const QByteArray &data)
{
    return amqp_bytes_t{size_t(data.size()), const_cast<char *>(data.constData())};
}

std::string textOf(amqp_bytes_t bytes)
{
    return std::string(static_cast<const char *>(bytes.bytes), bytes.len);
}

} // namespace

SimPublisher::SimPublisher(Settings settings)
    : m_settings(std::move(settings))
{}

SimPublisher::~SimPublisher()
{
    // m_state is null if no call was made or the last one failed; there is no channel to close
    // then.
    if (m_state) {
        amqp_channel_close(m_state, kChannel, AMQP_REPLY_SUCCESS);
        amqp_connection_close(m_state, AMQP_REPLY_SUCCESS);
    }
    disconnect();
}

void SimPublisher::declareQueue(const QString &queue)
{
    run([&] {
        amqp_queue_declare(m_state, kChannel, bytesOf(queue.toUtf8()), /*passive*/ 0,
                           /*durable*/ 1, /*exclusive*/ 0, /*auto_delete*/ 0, amqp_empty_table);
        check(amqp_get_rpc_reply(m_state), "queue.declare");
    });
}

void SimPublisher::deleteQueue(const QString &queue)
{
    run([&] {
        amqp_queue_delete(m_state, kChannel, bytesOf(queue.toUtf8()), /*if_unused*/ 0,
                          /*if_empty*/ 0);
        check(amqp_get_rpc_reply(m_state), "queue.delete");
    });
}

void SimPublisher::publish(const QString &queue, const QByteArray &body)
{
    run([&] {
        amqp_basic_properties_t properties{};
        properties._flags = AMQP_BASIC_CONTENT_TYPE_FLAG | AMQP_BASIC_DELIVERY_MODE_FLAG;
        properties.content_type = amqp_cstring_bytes("application/json");
        properties.delivery_mode = AMQP_DELIVERY_PERSISTENT;
        // AMQP_STATUS_OK means only that the message was sent, as basic.publish has no reply to
        // wait for. With mandatory at 0 the broker silently discards a message whose queue does
        // not exist.
        const int status = amqp_basic_publish(m_state, kChannel, amqp_empty_bytes,
                                              bytesOf(queue.toUtf8()), /*mandatory*/ 0,
                                              /*immediate*/ 0, &properties, bytesOf(body));
        if (status != AMQP_STATUS_OK) {
            disconnect();
            throw std::runtime_error(std::string("basic.publish: ") + amqp_error_string2(status));
        }
    });
}

int SimPublisher::consumerCount(const QString &queue)
{
    return counts(queue).second;
}

int SimPublisher::messageCount(const QString &queue)
{
    return counts(queue).first;
}

QPair<int, int> SimPublisher::counts(const QString &queue)
{
    QPair<int, int> counts;
    run([&] {
        // A passive declare creates nothing; for a missing queue the broker closes the channel
        // with 404 and check() throws. ok is null on failure, so it is read only after the check.
        const amqp_queue_declare_ok_t *ok = amqp_queue_declare(
            m_state, kChannel, bytesOf(queue.toUtf8()), /*passive*/ 1, /*durable*/ 1,
            /*exclusive*/ 0, /*auto_delete*/ 0, amqp_empty_table);
        check(amqp_get_rpc_reply(m_state), "queue.declare passive");
        counts = {int(ok->message_count), int(ok->consumer_count)};
    });
    return counts;
}

std::optional<QByteArray> SimPublisher::get(const QString &queue)
{
    std::optional<QByteArray> body;
    run([&] {
        body.reset();
        const amqp_rpc_reply_t reply =
            amqp_basic_get(m_state, kChannel, bytesOf(queue.toUtf8()), /*no_ack*/ 1);
        check(reply, "basic.get");
        // An empty queue also gives a normal reply, so check() lets it pass and body stays absent.
        if (reply.reply.id != AMQP_BASIC_GET_OK_METHOD)
            return;
        amqp_message_t message;
        const amqp_rpc_reply_t read = amqp_read_message(m_state, kChannel, &message, 0);
        check(read, "basic.get body");
        // The bytes are copied because amqp_destroy_message() frees the buffer.
        body =
            QByteArray(static_cast<const char *>(message.body.bytes), qsizetype(message.body.len));
        amqp_destroy_message(&message);
    });
    return body;
}

void SimPublisher::run(const std::function<void()> &operation)
{
    // Taken before ensureConnected() sets m_state. On a first call it is false and an unreachable
    // broker throws at once; later it is true, and a failure leads to a reconnect and one more
    // attempt, whose exception reaches the caller. Refusals by the broker are repeated too, so an
    // operation must bear running twice.
    const bool reused = m_state != nullptr;
    try {
        ensureConnected();
        operation();
    } catch (const std::runtime_error &) {
        if (!reused)
            throw;
        ensureConnected();
        operation();
    }
}

void SimPublisher::ensureConnected()
{
    if (m_state)
        return;
    m_state = amqp_new_connection();
    amqp_socket_t *socket = amqp_tcp_socket_new(m_state);
    const QByteArray host = m_settings.host.toUtf8();
    // Five seconds limit the connect and, set again below, the wait for each RPC reply.
    timeval timeout{5, 0};
    if (const int status =
            amqp_socket_open_noblock(socket, host.constData(), m_settings.port, &timeout);
        status != AMQP_STATUS_OK) {
        disconnect();
        throw std::runtime_error(std::string("broker unreachable: ") + amqp_error_string2(status));
    }
    amqp_set_rpc_timeout(m_state, &timeout);
    check(amqp_login(m_state, m_settings.vhost.toUtf8().constData(), 0, AMQP_DEFAULT_FRAME_SIZE, 0,
                     AMQP_SASL_METHOD_PLAIN, m_settings.user.toUtf8().constData(),
                     m_settings.password.toUtf8().constData()),
          "login");
    amqp_channel_open(m_state, kChannel);
    check(amqp_get_rpc_reply(m_state), "channel.open");
}

void SimPublisher::check(const amqp_rpc_reply_t &reply, const char *operation)
{
    if (reply.reply_type == AMQP_RESPONSE_NORMAL)
        return;
    // The text is copied before disconnect(), since the decoded reply lives in memory owned by the
    // connection. A missing queue in counts() yields "queue.declare passive: 404 " followed by the
    // broker's text.
    std::string detail = "failed";
    if (reply.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION) {
        detail = amqp_error_string2(reply.library_error);
    } else if (reply.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION &&
               reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        const auto *close = static_cast<const amqp_channel_close_t *>(reply.reply.decoded);
        detail = std::to_string(close->reply_code) + " " + textOf(close->reply_text);
    } else if (reply.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION &&
               reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        const auto *close = static_cast<const amqp_connection_close_t *>(reply.reply.decoded);
        detail = std::to_string(close->reply_code) + " " + textOf(close->reply_text);
    }
    // Start afresh on the next call rather than repair the channel.
    disconnect();
    throw std::runtime_error(std::string(operation) + ": " + detail);
}

void SimPublisher::disconnect()
{
    if (m_state)
        amqp_destroy_connection(m_state);
    m_state = nullptr;
}
