/*
 * Stores the current context and filters failed pictures out of what the getters return. Failures
 * go into m_failedImages, and one single-shot timer wakes the object to fetch the due ones again.
 * Each retry ends either in forget() and a change event, or back in addFailedImageUrl() with a
 * longer wait or a lasting failure. The timer is re-armed after each step that can change which
 * URL is due next.
 */
#include "service_app_context.h"

#include <algorithm>

#include <QPointer>
#include <QTimer>

#include "app/models/events/event_app_context_changed.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_event_bus.h"
#include "support/utils/clock.h"
#include "support/utils/launch.h"

ServiceAppContext::ServiceAppContext(ToolsEventBus &events, const Clock &clock,
                                     ImageCacheManager &images,
                                     std::chrono::milliseconds retryCheck)
    : m_events(events)
    , m_clock(clock)
    , m_images(images)
    , m_retryCheck(retryCheck)
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &ServiceAppContext::retryDue);
}

void ServiceAppContext::setContext(AppContext context)
{
    m_payload = std::move(context);
    m_events.post(EventAppContextChanged());
}

void ServiceAppContext::clear()
{
    // Only the context goes; the failed pictures and their waits stay and apply to the next
    // context too.
    m_payload.reset();
}

void ServiceAppContext::addFailedImageUrl(const QString &url, ImageFailure kind)
{
    // Read before add() inserts the URL. A failed retry is not new: the picture was hidden
    // already, so no event is posted for it.
    const bool isNew = !m_failedImages.contains(url);
    m_failedImages.add(url, kind, m_clock.now());
    armRetry();
    if (isNew)
        QTimer::singleShot(0, this, [this] { m_events.post(EventAppContextChanged()); });
}

bool ServiceAppContext::isFailedImageUrl(const QString &url) const
{
    return m_failedImages.contains(url);
}

void ServiceAppContext::armRetry()
{
    const std::optional<QDateTime> next = m_failedImages.nextRetry();
    if (!next) {
        m_retryTimer.stop();
        return;
    }
    // Never longer than the check period: the clock may be set while the screen waits (the
    // time often arrives with the network that the pictures are waiting for).
    const qint64 wait = std::clamp<qint64>(m_clock.now().msecsTo(*next), 0, m_retryCheck.count());
    m_retryTimer.start(std::chrono::milliseconds(wait));
}

void ServiceAppContext::retryDue()
{
    // takeDue() marks these URLs as being tried, so armRetry() looks only at those still waiting
    // and does not fire again for the ones launched below.
    const QStringList due = m_failedImages.takeDue(m_clock.now());
    armRetry();
    for (const QString &url : due)
        launch(retry(url));
}

// The URL is taken by value, since the list in retryDue() is gone by the time the download resumes
// this coroutine.
QCoro::Task<> ServiceAppContext::retry(QString url)
{
    QPointer<ServiceAppContext> self(this);
    logI(QStringLiteral("Повторная загрузка изображения после ошибки url[%1]").arg(url));
    std::optional<ImageFailure> failure;
    try {
        co_await m_images.getSingleFile(url);
    } catch (const std::exception &error) {
        if (self)
            logE(QStringLiteral("Изображение снова не загрузилось url[%1]").arg(url), error);
        // Only the kind is kept here; the entry is updated after the check of `self`, because the
        // service may have been destroyed during the download.
        failure = imageFailureOf(error);
    }
    if (!self)
        co_return;
    if (failure) {
        // The entry is marked as being tried, so this counts as a further failure: after a first
        // wait of one minute the next is two. A lasting kind ends the retries.
        addFailedImageUrl(url, *failure);
        co_return;
    }
    // No re-arming is needed, as a URL being tried was not part of the timer's calculation.
    m_failedImages.forget(url);
    logI(QStringLiteral("Изображение снова показываем url[%1]").arg(url));
    m_events.post(EventAppContextChanged());
}

QList<Promotion> ServiceAppContext::getPromotions() const
{
    QList<Promotion> result;
    // Without a context or an order there is nothing to filter, and the list is empty.
    if (!m_payload || !m_payload->order())
        return result;
    for (const Promotion &promotion : m_payload->order()->loyalty().promotions()) {
        if (!isFailedImageUrl(promotion.imageUrl()))
            result.append(promotion);
    }
    return result;
}

QStringList ServiceAppContext::getGreetingPromoImages() const
{
    QStringList result;
    if (!m_payload)
        return result;
    for (const QString &url : m_payload->greetingPromoImages()) {
        if (!isFailedImageUrl(url))
            result.append(url);
    }
    return result;
}
