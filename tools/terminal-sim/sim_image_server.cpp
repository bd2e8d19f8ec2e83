/*
 * Draws a fixed set of pictures in memory when the server object is built and then serves their
 * encoded bytes by name, so no image files are needed. The dish and promotion pictures are put
 * together from the same table() and drawPlate(), and encode() turns each finished drawing into
 * bytes. listen() has to succeed before baseUrl() and resolve() are used, because both build on
 * the port it stores. Each request is counted first, and that count is what the faults object is
 * asked about.
 */
#include "sim_image_server.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "sim_faults.h"

namespace {

// The buffer writes into `bytes` through a pointer and has to be open before save() uses it. 85 is
// the JPEG quality; for PNG, which is lossless, it only affects the compression.
QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return bytes;
}

// A full-screen greeting: a diagonal gradient with rings, distinct per tone.
QImage greeting(QColor tone, int rings)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, tone.lighter(150));
    gradient.setColorAt(1, tone.darker(220));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each ring is 90 pixels larger in radius and 40 weaker in alpha than the last: three rings
    // have radii 180, 270 and 360 and alphas 200, 160 and 120. A seventh would make the alpha
    // negative, which QColor does not accept.
    for (int i = 0; i < rings; ++i) {
        painter.setPen(QPen(QColor(255, 255, 255, 200 - i * 40), 24));
        painter.drawEllipse(image.rect().center(), 180 + i * 90, 180 + i * 90);
    }
    return image;
}

// A round portrait on a plain background.
QImage portrait()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(0xe8, 0xd5, 0xc0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x6b, 0x4a, 0x3a));
    painter.drawEllipse(QPoint(128, 100), 56, 60);
    // The shoulders: the centre lies below the picture's lower edge, so only the top of the
    // ellipse shows, from y = 170, ten pixels under the head's lower end at 160.
    painter.drawEllipse(QPoint(128, 270), 110, 100);
    return image;
}

// A plate of food: the white plate, the food in its middle.
void drawPlate(QPainter &painter, QPoint centre, qreal size, QColor food)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, int(130 * size), int(110 * size));
    // The radius equals the food's half-width, so the lighter middle reaches the plain food colour
    // right at the left and right edges.
    QRadialGradient gradient(centre, 90 * size);
    gradient.setColorAt(0, food.lighter(130));
    gradient.setColorAt(1, food);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, int(90 * size), int(75 * size));
}

// A table in a gradient from `from` to `to`.
QImage table(QSize size, QPointF to, QColor from, QColor toColor)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The end point sets the direction: (400, 0) makes every column one colour, so the bottom
    // corners of a dish get the two plain colours, while (600, 600) runs diagonally and leaves the
    // bottom left corner at the midpoint.
    QLinearGradient gradient(QPointF(0, 0), to);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, toColor);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// A dish photo: a plate on a table whose bottom corners differ, for the corner colour modes.
QImage dish(QColor food, QColor left, QColor right)
{
    QImage image = table(QSize(400, 300), QPointF(400, 0), left, right);
    QPainter painter(&image);
    drawPlate(painter, QPoint(200, 150), 1, food);
    return image;
}

// A promotion cover as designers lay them out: the dish in the lower right corner, the dark
// rest of the table left free for the promotion's name.
QImage promo(QColor food, QColor left, QColor right)
{
    QImage image = table(QSize(600, 600), QPointF(600, 600), left, right);
    QPainter painter(&image);
    // At size 1.5 the plate reaches 195 pixels sideways and 165 up and down from its centre, so
    // the right and bottom edges cut it off and everything left of x = 305 stays free.
    drawPlate(painter, QPoint(500, 520), 1.5, food);
    return image;
}

} // namespace

SimImageServer::SimImageServer(const SimFaults *faults)
    : m_faults(faults)
{
    const QByteArray png = "image/png", jpeg = "image/jpeg";
    m_pictures = {
        {QStringLiteral("greeting1.jpg"),
         {jpeg, encode(greeting(QColor(0xc8, 0x5a, 0x1e), 1), "JPG")}},
        {QStringLiteral("greeting2.jpg"),
         {jpeg, encode(greeting(QColor(0x1e, 0x6e, 0xc8), 2), "JPG")}},
        {QStringLiteral("greeting3.jpg"),
         {jpeg, encode(greeting(QColor(0x2e, 0x9a, 0x50), 3), "JPG")}},
        {QStringLiteral("client.png"), {png, encode(portrait(), "PNG")}},
        {QStringLiteral("promo1.png"),
         {png, encode(promo(QColor(0xb0, 0x3a, 0x2e), QColor(0x5b, 0x3a, 0x29),
                            QColor(0x8a, 0x5a, 0x3c)),
                      "PNG")}},
        {QStringLiteral("promo2.png"),
         {png, encode(promo(QColor(0xd9, 0xa4, 0x41), QColor(0x33, 0x4d, 0x5c),
                            QColor(0x45, 0x6b, 0x7e)),
                      "PNG")}},
        {QStringLiteral("dish1.png"),
         {png,
          encode(dish(QColor(0x9c, 0x27, 0x2b), QColor(0xf2, 0xe6, 0xd0), QColor(0xd8, 0xc3, 0xa5)),
                 "PNG")}},
        {QStringLiteral("dish2.png"),
         {png,
          encode(dish(QColor(0xe0, 0xb8, 0x6c), QColor(0x2d, 0x2d, 0x2d), QColor(0x4a, 0x4a, 0x4a)),
                 "PNG")}},
        {QStringLiteral("dish3.png"),
         {png,
          encode(dish(QColor(0x7a, 0x9a, 0x3a), QColor(0xc9, 0xdd, 0xe3), QColor(0xa3, 0xc4, 0xcf)),
                 "PNG")}},
        // What a misconfigured server answers for a picture that is gone.
        {QStringLiteral("broken.png"),
         {png, QByteArray("<html><body><h1>Not Found</h1></body></html>")}},
    };
    m_server.route(QStringLiteral("/images/<arg>"), [this](const QString &name) {
        // Requests for unknown names count too, and the first request has number 1. m_failed
        // counts only the failures injected here, not the 404s below.
        ++m_requests;
        if (m_faults && m_faults->failsImageRequest(m_requests)) {
            ++m_failed;
            return QHttpServerResponse(QHttpServerResponse::StatusCode::InternalServerError);
        }
        const auto it = m_pictures.constFind(name);
        if (it == m_pictures.constEnd())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse(it->mimeType, it->bytes);
    });
}

bool SimImageServer::listen(quint16 port)
{
    const int bound = m_server.listen(QHostAddress::LocalHost, port);
    if (bound <= 0)
        return false;
    // With port 0 the system picks the number, so the bound port is stored and not the one asked
    // for.
    m_port = quint16(bound);
    return true;
}

QString SimImageServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/images").arg(m_port);
}

// The slash comes from the text and not from the base URL: "{images}/dish1.png" becomes the base
// URL followed by "/dish1.png". A text without the placeholder comes back unchanged.
QByteArray SimImageServer::resolve(const QByteArray &text) const
{
    QByteArray resolved = text;
    return resolved.replace(kPlaceholder.toUtf8(), baseUrl().toUtf8());
}
