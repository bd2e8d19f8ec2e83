#pragma once

#include <map>
#include <optional>

#include <QChar>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Keeps a typed text in the shape of a mask such as "##-##": mask characters (the filter's
// keys) take one typed character that matches their expression, every other mask character is
// a literal put in by the formatter. Characters the mask does not accept are dropped.
class MaskTextInputFormatter
{
public:
    using Filter = std::map<QChar, QRegularExpression>;

    // A field's text with its selection; a negative position means "no selection".
    struct Value
    {
        QString text;
        int selectionStart = -1;
        int selectionEnd = -1;

        bool operator==(const Value &other) const = default;
    };

    MaskTextInputFormatter(QString mask, Filter filter, const QString &initialText = {});

    // Takes the new mask and filter and formats the text typed so far afresh.
    void updateMask(QString mask, Filter filter);
    Value formatEditUpdate(const Value &oldValue, const Value &newValue);
    QString getMaskedText() const { return m_resultText; }
    QString getUnmaskedText() const { return m_unmasked.join(QString()); }
    void clear();

private:
    Value format(const Value &oldValue, const Value &newValue);
    // Builds the masked text from the unmasked characters; returns its cursor.
    int buildResult(int targetCursor);
    bool isMaskChar(QChar c) const { return m_filter.contains(c); }
    bool matches(QChar maskChar, const QString &typed) const;
    void resetState();

    QString m_mask;
    Filter m_filter;
    int m_maskLength = 0;
    QString m_resultText;
    QStringList m_unmasked;
    std::optional<Value> m_lastResult;
    std::optional<Value> m_lastNewValue;
};
