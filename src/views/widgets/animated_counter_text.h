#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The text of a counting number at its current value. A count-up writes `value` on every frame;
// the text is formatted here, once per frame, and announced only when its digits changed, so a
// frame that moves the value by less than the last digit lays nothing out again.
class AnimatedCounterText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(
        int decimalPlaces READ decimalPlaces WRITE setDecimalPlaces NOTIFY decimalPlacesChanged)
    Q_PROPERTY(QString separator READ separator WRITE setSeparator NOTIFY separatorChanged)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix NOTIFY prefixChanged)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix NOTIFY suffixChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit AnimatedCounterText(QObject *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    int decimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(int places);
    QString separator() const { return m_separator; }
    void setSeparator(const QString &separator);
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix);
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString &suffix);
    QString text() const { return m_text; }

Q_SIGNALS:
    void valueChanged();
    void decimalPlacesChanged();
    void separatorChanged();
    void prefixChanged();
    void suffixChanged();
    void textChanged();

private:
    void updateText();

    double m_value = 0;
    int m_decimalPlaces = 0;
    QString m_separator = QStringLiteral(" ");
    QString m_prefix;
    QString m_suffix;
    QString m_text;
};
