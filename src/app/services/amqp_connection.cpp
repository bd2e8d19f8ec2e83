/*
 * Drives one blocking rabbitmq-c connection through its life: connectSocket(), login(), then queue
 * requests that open the channel on demand, waitEvent() with acknowledge(), and finally close().
 * Replies to requests pass through check(), which turns failures into AmqpException and answers a
 * close sent by the broker. Three flags record whether the login, the channel and the consumer are
 * live; check() and nextFrame() clear them when the broker ends something, so a later request
 * knows what to set up again. In a TLS handshake OpenSSL's callback leaves its reason in
 * m_tlsFailure, which connectSocket() reads afterwards.
 */
#include "amqp_connection.h"

#include <amqp.h>
#include <amqp_ssl_socket.h>
#include <amqp_tcp_socket.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <QFile>
#include <QHostAddress>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/time.h>
#endif

namespace {

// AMQP reserves channel 0 for the connection's own methods, so the working channel starts at 1.
constexpr amqp_channel_t kChannel = 1;

// Splits milliseconds into whole seconds and the remaining microseconds: 1500 ms becomes tv_sec 1
// and tv_usec 500000.
timeval toTimeval(std::chrono::milliseconds duration)
{
    timeval value{};
    value.tv_sec = decltype(value.tv_sec)(duration.count() / 1000);
    value.tv_usec = decltype(value.tv_usec)((duration.count() % 1000) * 1000);
    return value;
}

// Returns a view, not a copy: the QByteArray must stay alive and unchanged until the library call
// that uses it returns. The const_cast only fits the library's non-const pointer type.
amqp_bytes_t bytesOf(const QByteArray &data)
{
    return amqp_bytes_t{size_t(data.size()), const_cast<char *>(data.constData())};
}

// Copies the text by its explicit length, since AMQP strings have no terminating zero and the
// bytes belong to the library.
QString textOf(amqp_bytes_t bytes)
{
    return QString::fromUtf8(static_cast<const char *>(bytes.bytes), qsizetype(bytes.len));
}

// Reply code 0 marks a failure noticed on this side, as opposed to a code sent by the broker.
AmqpException libraryFailure(int status)
{
    return AmqpException(AmqpException::Kind::Connection, 0,
                         QString::fromUtf8(amqp_error_string2(status)));
}

amqp_field_value_t booleanValue(bool value)
{
    amqp_field_value_t field{};
    field.kind = AMQP_FIELD_KIND_BOOLEAN;
    field.value.boolean = value;
    return field;
}

// OpenSSL's verdict stands; this only keeps its first reason for a refusal, in the text the
// context's application data points to, since the library reports a failed handshake without it.
int keepVerifyFailure(int preverifyOk, X509_STORE_CTX *store)
{
    if (preverifyOk)
        return preverifyOk;
    // The store context leads to the SSL object, that to its SSL_CTX, and the context's
    // application data to the m_tlsFailure registered in newTlsSocket().
    const auto *ssl = static_cast<const SSL *>(
        X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto *reason =
        ssl ? static_cast<QString *>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl))) : nullptr;
    if (reason && reason->isEmpty())
        *reason = QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(store)));
    // Returning the refusal unchanged makes OpenSSL abort the handshake; returning 1 here would
    // accept the certificate.
    return preverifyOk;
}

} // namespace

AmqpConnection::AmqpConnection()
    : m_state(amqp_new_connection())
{}

AmqpConnection::~AmqpConnection()
{
    amqp_destroy_connection(m_state);
}

void AmqpConnection::connectSocket(const AmqpConnectionSettings &settings,
                                   const AmqpTimings &timings)
{
    // The constructor does not report a failed allocation, so it surfaces here, before the state
    // is first used.
    if (!m_state)
        throw libraryFailure(AMQP_STATUS_NO_MEMORY);
    // The new socket belongs to the connection state and is freed with it, so the throws below
    // have nothing to release.
    amqp_socket_t *socket = settings.tls ? newTlsSocket(settings) : amqp_tcp_socket_new(m_state);
    if (!socket)
        throw libraryFailure(AMQP_STATUS_NO_MEMORY);
    const timeval socketTimeout = toTimeval(timings.socketTimeout);
    const QByteArray host = settings.host.toUtf8();
    const int status =
        amqp_socket_open_noblock(socket, host.constData(), settings.port, &socketTimeout);
    if (status == AMQP_STATUS_OK)
        return;
    // A reason kept by the callback, or one of the library's two verification statuses, makes this
    // a certificate problem. Other failures, such as a refused TCP connect, fall through to
    // Kind::Connection.
    if (settings.tls && (!m_tlsFailure.isEmpty() || status == AMQP_STATUS_SSL_PEER_VERIFY_FAILED ||
                         status == AMQP_STATUS_SSL_HOSTNAME_VERIFY_FAILED)) {
        throw AmqpException(AmqpException::Kind::TlsVerification, 0,
                            QStringLiteral("%1 host[%2]")
                                .arg(m_tlsFailure.isEmpty()
                                         ? QString::fromUtf8(amqp_error_string2(status))
                                         : m_tlsFailure,
                                     settings.host));
    }
    throw libraryFailure(status);
}

// Sets up all verification before the socket is opened, because the handshake runs inside the open
// call. Returns null when the library cannot create the socket, and throws when the configured CA
// file cannot be loaded.
amqp_socket_t *AmqpConnection::newTlsSocket(const AmqpConnectionSettings &settings)
{
    amqp_socket_t *socket = amqp_ssl_socket_new(m_state);
    if (!socket)
        return nullptr;
    auto *context = static_cast<SSL_CTX *>(amqp_ssl_socket_get_context(socket));
    // Without a CA file of its own the connection relies on OpenSSL's default certificate
    // locations; with one, those defaults are not added.
    if (settings.caFile.isEmpty()) {
        SSL_CTX_set_default_verify_paths(context);
    } else if (amqp_ssl_socket_set_cacert(socket, QFile::encodeName(settings.caFile).constData()) !=
               AMQP_STATUS_OK) {
        throw AmqpException(AmqpException::Kind::TlsVerification, 0,
                            QStringLiteral("CA file not readable file[%1]").arg(settings.caFile));
    }
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // OpenSSL checks the host name with the chain, so that a mismatch comes with its reason and
    // an IP address is matched against the certificate's addresses. The library's own check
    // after the handshake knows host names only, so it would refuse every IP address.
    const QByteArray host = settings.host.toUtf8();
    X509_VERIFY_PARAM *verify = SSL_CTX_get0_param(context);
    const bool isAddress = !QHostAddress(settings.host).isNull();
    if (isAddress) {
        X509_VERIFY_PARAM_set1_ip_asc(verify, host.constData());
    } else {
        // Rejects certificate names whose wildcard covers only part of a label, such as
        // "mq*.example.com"; "*.example.com" still matches.
        X509_VERIFY_PARAM_set_hostflags(verify, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(verify, host.constData(), size_t(host.size()));
    }
    amqp_ssl_socket_set_verify_peer(socket, 1);
    amqp_ssl_socket_set_verify_hostname(socket, isAddress ? 0 : 1);
    // Refused in the handshake itself: the broker gets an alert and not one byte of the login.
    SSL_CTX_set_app_data(context, &m_tlsFailure);
    // Must follow amqp_ssl_socket_set_verify_peer(), which installs its own verify setting without
    // a callback and would drop keepVerifyFailure.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, keepVerifyFailure);
    return socket;
}

void AmqpConnection::login(const AmqpConnectionSettings &settings, const AmqpTimings &timings)
{
    const timeval socketTimeout = toTimeval(timings.socketTimeout);
    amqp_set_handshake_timeout(m_state, &socketTimeout);
    // Stays in force for the later channel, declare and consume requests, until close() sets its
    // own limit.
    setRpcTimeout(timings.socketTimeout);

    // Without consumer_cancel_notify the broker drops a consumer of a deleted queue silently;
    // authentication_failure_close makes a refused login a 403 instead of a bare socket close.
    amqp_table_entry_t capabilities[2];
    capabilities[0].key = amqp_cstring_bytes("consumer_cancel_notify");
    capabilities[0].value = booleanValue(true);
    capabilities[1].key = amqp_cstring_bytes("authentication_failure_close");
    capabilities[1].value = booleanValue(true);
    // Named local on purpose: the properties table only points into it, so a temporary would be
    // gone before the login call reads it.
    const QByteArray connectionName = settings.connectionName.toUtf8();
    amqp_table_entry_t properties[2];
    properties[0].key = amqp_cstring_bytes("connection_name");
    properties[0].value.kind = AMQP_FIELD_KIND_UTF8;
    properties[0].value.value.bytes = bytesOf(connectionName);
    properties[1].key = amqp_cstring_bytes("capabilities");
    properties[1].value.kind = AMQP_FIELD_KIND_TABLE;
    // The count must match the array size, here and in clientProperties below, since the library
    // reads that many entries.
    properties[1].value.value.table = amqp_table_t{2, capabilities};
    const amqp_table_t clientProperties{2, properties};

    const QByteArray vhost = settings.virtualHost.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // Channel limit 0 takes the broker's; the frame size is capped at the library's default,
    // so the broker's smaller value wins in the tuning step.
    check(amqp_login_with_properties(
        m_state, vhost.constData(), 0, AMQP_DEFAULT_FRAME_SIZE, int(timings.heartbeat.count()),
        &clientProperties, AMQP_SASL_METHOD_PLAIN, user.constData(), password.constData()));
    // Reached only when check() did not throw, so close() sends nothing after a refused login.
    m_loggedIn = true;
}

int AmqpConnection::socketDescriptor() const
{
    return m_state ? amqp_get_sockfd(m_state) : -1;
}

bool AmqpConnection::hasBufferedInput() const
{
    return m_state && (amqp_frames_enqueued(m_state) != 0 || amqp_data_in_buffer(m_state) != 0);
}

std::chrono::seconds AmqpConnection::heartbeat() const
{
    return std::chrono::seconds(m_state ? amqp_get_heartbeat(m_state) : 0);
}

// Does nothing while the channel is open. After the broker closes it, check() clears m_channelOpen
// and the next request opens the same channel number again.
void AmqpConnection::openChannel()
{
    if (m_channelOpen)
        return;
    amqp_channel_open(m_state, kChannel);
    check(amqp_get_rpc_reply(m_state));
    m_channelOpen = true;
}

// A missing queue makes the broker close the channel: check() confirms that and throws
// Kind::Channel with code 404, and the next call reopens the channel and can ask again.
void AmqpConnection::declareQueuePassive(const QString &queue)
{
    openChannel();
    const QByteArray name = queue.toUtf8();
    amqp_queue_declare(m_state, kChannel, bytesOf(name), /*passive*/ 1, /*durable*/ 1,
                       /*exclusive*/ 0, /*auto_delete*/ 0, amqp_empty_table);
    check(amqp_get_rpc_reply(m_state));
}

void AmqpConnection::consume(const QString &queue)
{
    // A second consumer with the same tag would make the broker close the connection.
    if (m_consuming)
        return;
    openChannel();
    // The broker limits only deliveries that wait for an acknowledgement: without one it
    // pushes the whole queue, however large, into the socket.
    amqp_basic_qos(m_state, kChannel, /*prefetch_size*/ 0, kPrefetch, /*global*/ 0);
    check(amqp_get_rpc_reply(m_state));
    const QByteArray name = queue.toUtf8();
    amqp_basic_consume(m_state, kChannel, bytesOf(name), bytesOf(name), /*no_local*/ 0,
                       /*no_ack*/ 0, /*exclusive*/ 0, amqp_empty_table);
    check(amqp_get_rpc_reply(m_state));
    // Set only after the broker confirmed the consumer; from here waitEvent() reads deliveries
    // instead of single frames.
    m_consuming = true;
}

void AmqpConnection::acknowledge(quint64 deliveryTag)
{
    if (!m_consuming)
        return;
    // With the multiple flag one call settles all earlier deliveries too: if tags 1, 2 and 3 are
    // open, acknowledging 3 settles the three of them.
    if (const int status = amqp_basic_ack(m_state, kChannel, deliveryTag, /*multiple*/ 1);
        status != AMQP_STATUS_OK)
        throw libraryFailure(status);
}

// Returns an event of type None when the time passes quietly or the frame read is of no interest,
// so callers simply wait again. Without a consumer it reads plain frames, which still notices a
// close from the broker.
AmqpConnection::Event AmqpConnection::waitEvent(std::chrono::milliseconds timeout)
{
    if (!m_consuming)
        return nextFrame(timeout);

    // Lets the library reuse the memory of earlier frames, which would otherwise grow with each
    // message. Whatever an event keeps has therefore been copied out before.
    amqp_maybe_release_buffers(m_state);
    amqp_envelope_t envelope;
    const timeval wait = toTimeval(timeout);
    const amqp_rpc_reply_t reply = amqp_consume_message(m_state, &envelope, &wait, 0);
    if (reply.reply_type == AMQP_RESPONSE_NORMAL) {
        Event event;
        event.type = Event::Type::Delivery;
        // A deep copy, because destroying the envelope below frees the body.
        event.body = QByteArray(static_cast<const char *>(envelope.message.body.bytes),
                                qsizetype(envelope.message.body.len));
        event.deliveryTag = envelope.delivery_tag;
        event.redelivered = envelope.redelivered != 0;
        amqp_destroy_envelope(&envelope);
        return event;
    }
    if (reply.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION) {
        if (reply.library_error == AMQP_STATUS_TIMEOUT)
            return {};
        // Something other than a delivery is waiting: a cancel or a close.
        if (reply.library_error == AMQP_STATUS_UNEXPECTED_STATE)
            return nextFrame(timeout);
    }
    // Each reply that gets this far is a failure, so check() throws and the return below only
    // completes the function.
    check(reply);
    return {};
}

AmqpConnection::Event AmqpConnection::nextFrame(std::chrono::milliseconds timeout)
{
    amqp_frame_t frame;
    const timeval wait = toTimeval(timeout);
    const int status = amqp_simple_wait_frame_noblock(m_state, &frame, &wait);
    if (status == AMQP_STATUS_TIMEOUT)
        return {};
    if (status != AMQP_STATUS_OK)
        throw libraryFailure(status);
    // Cancels and closes arrive as method frames; anything else is passed over as an empty event.
    if (frame.frame_type != AMQP_FRAME_METHOD)
        return {};

    Event event;
    switch (frame.payload.method.id) {
    case AMQP_BASIC_CANCEL_METHOD:
        // The channel remains open, so a later consume() only has to start a new consumer.
        m_consuming = false;
        event.type = Event::Type::ConsumerCancelled;
        return event;
    case AMQP_CHANNEL_CLOSE_METHOD:
    case AMQP_CONNECTION_CLOSE_METHOD: {
        // Dresses the frame up as a failed reply so that check() confirms the close and resets the
        // flags in one place. It throws for both methods: a channel close is turned into an event
        // here, while a connection close travels on to the caller.
        amqp_rpc_reply_t reply{};
        reply.reply_type = AMQP_RESPONSE_SERVER_EXCEPTION;
        reply.reply = frame.payload.method;
        try {
            check(reply);
        } catch (const AmqpException &error) {
            if (error.kind() != AmqpException::Kind::Channel)
                throw;
            event.type = Event::Type::ChannelClosed;
            event.error = error;
        }
        return event;
    }
    default:
        return {};
    }
}

// Returns only for a normal reply. For a close from the broker the flags are cleared before the
// throw, so whoever catches it finds the object in its new state.
void AmqpConnection::check(const amqp_rpc_reply_t &reply)
{
    switch (reply.reply_type) {
    case AMQP_RESPONSE_NORMAL:
        return;
    case AMQP_RESPONSE_NONE:
        throw libraryFailure(AMQP_STATUS_UNEXPECTED_STATE);
    case AMQP_RESPONSE_LIBRARY_EXCEPTION:
        throw libraryFailure(reply.library_error);
    case AMQP_RESPONSE_SERVER_EXCEPTION:
        break;
    }
    // The broker expects its close to be confirmed; a failing confirmation changes nothing.
    if (reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        const auto *close = static_cast<const amqp_channel_close_t *>(reply.reply.decoded);
        amqp_channel_close_ok_t ok{};
        amqp_send_method(m_state, kChannel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        m_channelOpen = false;
        m_consuming = false;
        throw AmqpException(AmqpException::Kind::Channel, close->reply_code,
                            textOf(close->reply_text));
    }
    if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        const auto *close = static_cast<const amqp_connection_close_t *>(reply.reply.decoded);
        amqp_connection_close_ok_t ok{};
        // Connection methods travel on channel 0, unlike the channel close above.
        amqp_send_method(m_state, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        m_loggedIn = false;
        m_channelOpen = false;
        m_consuming = false;
        throw AmqpException(AmqpException::Kind::Connection, close->reply_code,
                            textOf(close->reply_text));
    }
    throw libraryFailure(AMQP_STATUS_UNEXPECTED_STATE);
}

void AmqpConnection::setRpcTimeout(std::chrono::milliseconds timeout)
{
    const timeval value = toTimeval(timeout);
    amqp_set_rpc_timeout(m_state, &value);
}

// Does nothing if the login never succeeded or the broker already closed the connection. The login
// flag is cleared first, so a second call returns at once.
void AmqpConnection::close(std::chrono::milliseconds timeout) noexcept
{
    if (!m_loggedIn)
        return;
    m_loggedIn = false;
    setRpcTimeout(timeout);
    // Skipped when the broker has closed the channel already, since there is nothing left to close
    // on it.
    if (m_channelOpen)
        amqp_channel_close(m_state, kChannel, AMQP_REPLY_SUCCESS);
    m_channelOpen = false;
    m_consuming = false;
    amqp_connection_close(m_state, AMQP_REPLY_SUCCESS);
}
