#include "cached_images.h"

#include <algorithm>

namespace {
constexpr qsizetype kMaxFailures = 64;

QUrl providerSource(const QString &provider, const QString &url)
{
    if (url.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://") + provider + QLatin1Char('/') +
                QString::fromLatin1(QUrl::toPercentEncoding(url)));
}
} // namespace

QHash<QString, QString> &CachedImages::failures()
{
    static QHash<QString, QString> failures;
    return failures;
}

QUrl CachedImages::source(const QString &url)
{
    return providerSource(kProviderId, url);
}

QUrl CachedImages::dishSource(const QString &url)
{
    return providerSource(kDishProviderId, url);
}

QString CachedImages::failureOf(const QString &url)
{
    return failures().value(url);
}

void CachedImages::recordFailure(const QString &url, const QString &error)
{
    if (failures().size() >= kMaxFailures && !failures().contains(url))
        failures().clear();
    failures().insert(url, error);
}

void CachedImages::forgetFailure(const QString &url)
{
    failures().remove(url);
}

bool CachedImages::isFailureReason(const QString &reason)
{
    const QHash<QString, QString> &all = failures();
    return std::find(all.cbegin(), all.cend(), reason) != all.cend();
}
