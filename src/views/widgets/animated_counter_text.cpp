/*
 * Keeps a formatted text in step with five inputs. Each setter ignores an equal value, otherwise
 * stores it, announces its own property and then rebuilds the text, which is announced separately
 * and only if the string differs.
 */
#include "animated_counter_text.h"

#include "app/view_rules/counter_text.h"

AnimatedCounterText::AnimatedCounterText(QObject *parent)
    : QObject(parent)
{
    // Needed because setting a property to its default returns early, which would leave the text
    // empty.
    updateText();
}

void AnimatedCounterText::setValue(double value)
{
    // An exact comparison, so even the smallest step counts as a change; updateText() filters out
    // those that do not show.
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
    updateText();
}

void AnimatedCounterText::setDecimalPlaces(int places)
{
    if (places == m_decimalPlaces)
        return;
    m_decimalPlaces = places;
    Q_EMIT decimalPlacesChanged();
    updateText();
}

void AnimatedCounterText::setSeparator(const QString &separator)
{
    if (separator == m_separator)
        return;
    m_separator = separator;
    Q_EMIT separatorChanged();
    updateText();
}

void AnimatedCounterText::setPrefix(const QString &prefix)
{
    if (prefix == m_prefix)
        return;
    m_prefix = prefix;
    Q_EMIT prefixChanged();
    updateText();
}

void AnimatedCounterText::setSuffix(const QString &suffix)
{
    if (suffix == m_suffix)
        return;
    m_suffix = suffix;
    Q_EMIT suffixChanged();
    updateText();
}

void AnimatedCounterText::updateText()
{
    QString text = m_prefix + CounterText::format(m_value, m_decimalPlaces, m_separator) + m_suffix;
    if (text == m_text)
        return;
    m_text = std::move(text);
    Q_EMIT textChanged();
}
