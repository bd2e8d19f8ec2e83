#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The number text of WidgetAnimatedCounter for each frame.
class CounterFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString text(double value, int decimalPlaces, const QString &separator) const;
};
