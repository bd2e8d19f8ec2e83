/*
 * Exposes one order to QML through read-only properties, worked out on read from the order held
 * here or from the total kept beside it. They share `orderChanged` as their signal, except the row
 * list: its pointer is constant and its content changes through the model's own signals. Any
 * change to the held order or total has to be followed by `orderChanged`, or bindings go on
 * showing the old values. The context and the mappers are held by reference, so they must outlive
 * the controller.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/models/app_context/order.h"
#include "order_list_model.h"
#include "support/tools/tools_event_bus.h"

class ServiceAppContext;
class ToolsMapper;
class ToolsMapperDecimal;

// The order of the stored context as the order column shows it: title, list rows, loyalty
// tiles and the summary figures. An empty order stands in when nothing is stored.
class OrderController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString number READ number NOTIFY orderChanged)
    Q_PROPERTY(OrderListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int expectedPriceCount READ expectedPriceCount NOTIFY orderChanged)
    Q_PROPERTY(bool loyaltyEnabled READ loyaltyEnabled NOTIFY orderChanged)
    Q_PROPERTY(bool bonusEarnEnabled READ bonusEarnEnabled NOTIFY orderChanged)
    Q_PROPERTY(bool hasClient READ hasClient NOTIFY orderChanged)
    Q_PROPERTY(int promotionsApplied READ promotionsApplied NOTIFY orderChanged)
    Q_PROPERTY(double pointsEarned READ pointsEarned NOTIFY orderChanged)
    Q_PROPERTY(QString sumText READ sumText NOTIFY orderChanged)
    Q_PROPERTY(double discountValue READ discountValue NOTIFY orderChanged)
    Q_PROPERTY(int discountPlaces READ discountPlaces NOTIFY orderChanged)
    Q_PROPERTY(QString pointsSpentText READ pointsSpentText NOTIFY orderChanged)
    Q_PROPERTY(bool pointsSpentPositive READ pointsSpentPositive NOTIFY orderChanged)
    Q_PROPERTY(double totalValue READ totalValue NOTIFY orderChanged)
    Q_PROPERTY(int totalPlaces READ totalPlaces NOTIFY orderChanged)

public:
    explicit OrderController(QObject *parent = nullptr);
    OrderController(const ServiceAppContext &context, const ToolsMapper &mapper,
                    const ToolsMapperDecimal &decimalMapper, ToolsEventBus &bus,
                    QObject *parent = nullptr);

    // A missing number reads as an empty string, so QML has no absent value to handle.
    QString number() const { return m_order.number().value_or(QString()); }
    OrderListModel *rows() { return &m_rows; }
    int expectedPriceCount() const;
    bool loyaltyEnabled() const { return m_order.loyalty().loyaltyEnabled(); }
    bool bonusEarnEnabled() const { return m_order.loyalty().bonusEarnEnabled(); }
    bool hasClient() const { return m_order.client().has_value(); }
    int promotionsApplied() const { return int(m_order.loyalty().promotionsApplied()); }
    // Numbers in QML are doubles; whole numbers stay exact in one up to 2^53.
    double pointsEarned() const { return double(m_order.loyalty().orderPointsEarned()); }
    QString sumText() const;
    double discountValue() const { return m_order.discountAmount().toDouble(); }
    int discountPlaces() const;
    QString pointsSpentText() const;
    // Zero points spent give false, as would a negative figure.
    bool pointsSpentPositive() const { return m_order.loyalty().orderPointsSpent() > 0; }
    double totalValue() const { return m_total.toDouble(); }
    int totalPlaces() const;

Q_SIGNALS:
    void orderChanged();

private:
    void rebuild();

    const ServiceAppContext &m_context;
    const ToolsMapper &m_mapper;
    const ToolsMapperDecimal &m_decimalMapper;
    Order m_order;
    // Kept apart from the order: `totalValue()` reads this field while `discountValue()` asks the
    // order, so both must be brought up to date before `orderChanged` goes out.
    Decimal m_total;
    OrderListModel m_rows;
    // Declared last, so it is built after the order, total and rows and destroyed before them.
    EventBusSubscription m_contextChanges;
};
