#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/view_rules/client_panel_state.h"
#include "views/view_refresh.h"

class ServiceAppContext;
class ServiceOrvelDesign;
class ToolsMapper;
class Translate;

// The identified client's panel for the stored context: name, bonus balance, message and the
// card height in design units. Texts are in capitals when the design asks for them.
class ClientPanelController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY stateChanged)
    Q_PROPERTY(bool recommendationsMode READ recommendationsMode NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(int cardHeight READ cardHeight NOTIFY stateChanged)
    Q_PROPERTY(bool bonusShown READ bonusShown NOTIFY stateChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY stateChanged)

public:
    explicit ClientPanelController(QObject *parent = nullptr);
    ClientPanelController(const ServiceAppContext &context, const ServiceOrvelDesign &design,
                          const Translate &translate, const ToolsMapper &mapper, ToolsEventBus &bus,
                          QObject *parent = nullptr);

    bool shown() const { return m_state.shown; }
    bool recommendationsMode() const { return m_state.recommendationsMode; }
    QString name() const;
    QString message() const;
    int cardHeight() const { return m_state.cardHeight(); }
    bool bonusShown() const { return m_state.bonusShown; }
    // "12 500": grouped by thousands, without decimals for whole points.
    QString balanceText() const;

Q_SIGNALS:
    void stateChanged();

private:
    void rebuild();

    const ServiceAppContext &m_context;
    const ServiceOrvelDesign &m_design;
    const Translate &m_translate;
    const ToolsMapper &m_mapper;
    ClientPanelState m_state;
    ViewRefresh m_refresh;
};
