/*
 * Builds image-provider URLs for network pictures and remembers, per picture URL, why its last
 * load failed. The provider's responses write the table; views can query it by URL or by reason.
 * It has no lock, so its users must stay on one thread.
 */
#include "cached_images.h"

#include <algorithm>

namespace {
constexpr qsizetype kMaxFailures = 64;

QUrl providerSource(const QString &provider, const QString &url)
{
    if (url.isEmpty())
        return {};
    // Encoding keeps the whole URL in one path segment: "a/b?c" becomes "a%2Fb%3Fc".
    return QUrl(QStringLiteral("image://") + provider + QLatin1Char('/') +
                QString::fromLatin1(QUrl::toPercentEncoding(url)));
}
} // namespace

QHash<QString, CachedImages::Failure> &CachedImages::failures()
{
    static QHash<QString, Failure> failures;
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
    // An unknown URL gives a default Failure, whose reason is empty.
    return failures().value(url).reason;
}

void CachedImages::recordFailure(const QString &url, const QString &error, ImageFailure kind)
{
    // With 64 entries, a new URL empties the table and becomes its only entry, while a known one
    // just replaces its own.
    if (failures().size() >= kMaxFailures && !failures().contains(url))
        failures().clear();
    failures().insert(url, Failure{error, kind});
}

ImageFailure CachedImages::failureKindOf(const QString &url)
{
    return failures().value(url).kind;
}

void CachedImages::forgetFailure(const QString &url)
{
    failures().remove(url);
}

bool CachedImages::isFailureReason(const QString &reason)
{
    const QHash<QString, Failure> &all = failures();
    return std::any_of(all.cbegin(), all.cend(),
                       [&](const Failure &failure) { return failure.reason == reason; });
}
