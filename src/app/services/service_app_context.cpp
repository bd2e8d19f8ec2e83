#include "service_app_context.h"

#include "app/models/events/event_app_context_changed.h"
#include "support/registry/registry.h"

void ServiceAppContext::setContext(AppContext context)
{
    m_payload = std::move(context);
    service<ToolsEventBus>().post(EventAppContextChanged());
}

void ServiceAppContext::clear()
{
    m_payload.reset();
}

void ServiceAppContext::addFailedImageUrl(const QString &url)
{
    if (!m_failedImageUrls.contains(url))
        m_failedImageUrls.append(url);
}

bool ServiceAppContext::isFailedImageUrl(const QString &url) const
{
    return m_failedImageUrls.contains(url);
}

QList<Promotion> ServiceAppContext::getPromotions() const
{
    QList<Promotion> result;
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
