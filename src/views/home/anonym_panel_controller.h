#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/view_rules/anonym_panel_state.h"
#include "views/view_refresh.h"

class ServiceAppContext;
class ServiceOrvelDesign;

// The anonymous guest's panel for the stored context: greeting and loyalty invitation (in
// capitals when the design asks for them) and the data of the joining QR code.
class AnonymPanelController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY stateChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY stateChanged)
    Q_PROPERTY(QString loyaltyText READ loyaltyText NOTIFY stateChanged)
    // Notified only when the data changes: a new code is drawn for new data alone.
    Q_PROPERTY(QString qrData READ qrData NOTIFY qrDataChanged)

public:
    explicit AnonymPanelController(QObject *parent = nullptr);
    AnonymPanelController(const ServiceAppContext &context, const ServiceOrvelDesign &design,
                          ToolsEventBus &bus, QObject *parent = nullptr);

    bool shown() const { return m_state.shown; }
    QString greeting() const;
    QString loyaltyText() const;
    QString qrData() const { return m_state.qrData; }

Q_SIGNALS:
    void stateChanged();
    void qrDataChanged();

private:
    void rebuild();

    const ServiceAppContext &m_context;
    const ServiceOrvelDesign &m_design;
    AnonymPanelState m_state;
    ViewRefresh m_refresh;
};
