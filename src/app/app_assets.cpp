/*
 * Maps asset keys to files under one root, which may be the Qt resource tree or a directory, and
 * reads, lists or addresses them. The constructor makes the root end in a slash, and path building
 * and key listing both rely on that.
 */
#include "app_assets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include "support/utils/app_builder_exception.h"

AppAssets::AppAssets(QString root)
    : m_root(std::move(root))
{
    if (!m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
}

QString AppAssets::path(const QString &key) const
{
    return m_root + key;
}

// Just a whole ".." component is refused, so "assets/a..b" still passes. An empty file gives an
// empty array, not an absent value.
std::optional<QByteArray> AppAssets::readBytes(const QString &key) const
{
    // Keys come from configuration files: nothing may reach outside the asset root.
    if (key.isEmpty() || key.startsWith(QLatin1Char('/')) ||
        key.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return std::nullopt;
    QFile file(path(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString AppAssets::readText(const QString &key) const
{
    const auto bytes = readBytes(key);
    if (!bytes)
        throwError(QStringLiteral("Unable to load asset: \"%1\"").arg(key),
                   QStringLiteral("The asset does not exist or has empty data."));
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    // The conversion to QString does the decoding, so hasError() means something only after this
    // line.
    const QString text = decoder(*bytes);
    if (decoder.hasError())
        throwError(QStringLiteral("Unable to decode asset: \"%1\"").arg(key),
                   QStringLiteral("Invalid UTF-8"));
    return text;
}

QStringList AppAssets::keys() const
{
    QStringList result;
    // Cutting off the root's length turns "/tmp/x/assets/a.svg" under root "/tmp/x/" back into the
    // key "assets/a.svg". The sort is needed because directory iteration promises no order.
    QDirIterator it(path(QStringLiteral("assets")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        result.append(it.next().mid(m_root.size()));
    result.sort();
    return result;
}

QString AppAssets::url(const QString &key) const
{
    // Resource paths already start with a colon, so prefixing "qrc" to ":/assets/a.svg" completes
    // the address.
    if (m_root.startsWith(QLatin1String(":/")))
        return QStringLiteral("qrc") + path(key);
    return QUrl::fromLocalFile(path(key)).toString();
}
