#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The drawing of WidgetBarcode, made once when the view has its data and type.
class BarcodeImage : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString data MEMBER m_data)
    Q_PROPERTY(QString type MEMBER m_type)
    // An SVG data URL; empty when nothing could be drawn.
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)

public:
    using QObject::QObject;

    void classBegin() override {}
    void componentComplete() override;
    QUrl source() const { return m_source; }

Q_SIGNALS:
    void sourceChanged();

private:
    QString m_data;
    QString m_type = QStringLiteral("qr");
    QUrl m_source;
};
