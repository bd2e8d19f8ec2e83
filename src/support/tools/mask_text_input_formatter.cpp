#include "mask_text_input_formatter.h"

#include <algorithm>

MaskTextInputFormatter::MaskTextInputFormatter(QString mask, Filter filter,
                                               const QString &initialText)
{
    for (const QChar c : initialText)
        m_unmasked.append(QString(c));
    updateMask(std::move(mask), std::move(filter));
}

void MaskTextInputFormatter::updateMask(QString mask, Filter filter)
{
    m_mask = std::move(mask);
    m_filter = std::move(filter);
    m_maskLength = int(
        std::count_if(m_mask.cbegin(), m_mask.cend(), [this](QChar c) { return isMaskChar(c); }));
    const QString kept = getUnmaskedText();
    resetState();
    format(Value{QString(), 0, 0}, Value{kept, int(kept.size()), int(kept.size())});
}

void MaskTextInputFormatter::clear()
{
    resetState();
}

void MaskTextInputFormatter::resetState()
{
    m_resultText.clear();
    m_unmasked.clear();
    m_lastResult.reset();
    m_lastNewValue.reset();
}

bool MaskTextInputFormatter::matches(QChar maskChar, const QString &typed) const
{
    const auto it = m_filter.find(maskChar);
    return it != m_filter.end() && it->second.match(typed).hasMatch();
}

MaskTextInputFormatter::Value MaskTextInputFormatter::formatEditUpdate(const Value &oldValue,
                                                                       const Value &newValue)
{
    // A field may hand the same edit twice; answering it again would apply it twice.
    if (m_lastResult == oldValue && m_lastNewValue == newValue)
        return oldValue;
    if (oldValue.text.isEmpty())
        m_unmasked.clear();
    m_lastNewValue = newValue;
    m_lastResult = format(oldValue, newValue);
    return *m_lastResult;
}

MaskTextInputFormatter::Value MaskTextInputFormatter::format(const Value &oldValue,
                                                             const Value &newValue)
{
    if (m_mask.isEmpty()) {
        m_resultText = newValue.text;
        m_unmasked.clear();
        for (const QChar c : newValue.text)
            m_unmasked.append(QString(c));
        return newValue;
    }

    const QString &a = oldValue.text;
    const QString &b = newValue.text;
    const bool newWithoutSelection = newValue.selectionStart < 0 || newValue.selectionEnd < 0;
    int oldSelectionLength = 0;
    if (newWithoutSelection)
        oldSelectionLength = int(a.size());
    else if (oldValue.selectionStart >= 0)
        oldSelectionLength =
            oldValue.selectionEnd < 0 ? 0 : oldValue.selectionEnd - oldValue.selectionStart;
    const bool oldWithoutSelection = oldValue.selectionStart < 0 || oldValue.selectionEnd < 0;
    const int oldSelectionStart =
        newWithoutSelection || oldWithoutSelection ? 0 : oldValue.selectionStart;

    const int delta = int(b.size()) + oldSelectionLength - int(a.size());
    const int removed = delta < 0 ? -delta : 0;
    const int added = delta > 0 ? delta : 0;
    const int changeStart = std::max(0, oldSelectionStart - removed);
    const int changeEnd = changeStart + added;
    const int replaceLength = oldSelectionLength + removed;

    // Which of the unmasked characters the replaced part of the masked text covers.
    int remaining = int(m_unmasked.size());
    int selStart = 0;
    int selLength = 0;
    const int covered = std::min({changeStart + replaceLength, m_maskLength, int(m_mask.size())});
    for (int i = 0; i < covered; ++i) {
        if (!isMaskChar(m_mask[i]) || remaining <= 0)
            continue;
        --remaining;
        if (i < changeStart)
            ++selStart;
        else
            ++selLength;
    }

    const bool wasEmpty = m_unmasked.isEmpty();
    const QString replacement = b.mid(changeStart, changeEnd - changeStart);
    selStart = std::min(selStart, int(m_unmasked.size()));
    selLength = std::min(selLength, int(m_unmasked.size()) - selStart);
    m_unmasked.remove(selStart, selLength);
    for (int i = 0; i < replacement.size(); ++i)
        m_unmasked.insert(selStart + i, QString(replacement[i]));
    int targetCursor = selStart + int(replacement.size());

    // A pasted text that repeats the mask's leading literals.
    if (wasEmpty && m_unmasked.size() > 1) {
        for (const QChar m : m_mask) {
            if (isMaskChar(m) || m_unmasked.isEmpty())
                break;
            if (m_unmasked.first() == QString(m))
                m_unmasked.removeFirst();
        }
    }

    const int cursor = buildResult(targetCursor);
    if (m_unmasked.size() > m_maskLength)
        m_unmasked = m_unmasked.mid(0, m_maskLength);
    return Value{m_resultText, cursor, cursor};
}

int MaskTextInputFormatter::buildResult(int targetCursor)
{
    QString result;
    int literalRun = 0;
    int cursor = -1;
    int k = 0;
    for (int l = 0; l < m_mask.size(); ++l) {
        const QChar m = m_mask[l];
        bool found = false;
        if (isMaskChar(m)) {
            while (k < m_unmasked.size()) {
                if (matches(m, m_unmasked[k])) {
                    found = true;
                    break;
                }
                m_unmasked.removeAt(k);
                if (k <= targetCursor)
                    --targetCursor;
            }
        }
        if (found) {
            result += m_unmasked[k];
            if (k == targetCursor && cursor == -1)
                cursor = l - literalRun;
            literalRun = 0;
            ++k;
            continue;
        }
        const bool exhausted = k >= m_unmasked.size();
        if (k == targetCursor && cursor == -1 && exhausted)
            cursor = l;
        if (exhausted)
            break;
        result += m;
        ++literalRun;
    }
    // No trailing literals: the next typed character brings them.
    if (literalRun > 0) {
        result.chop(literalRun);
        cursor -= literalRun;
    }
    m_resultText = result;
    return cursor < 0 ? int(result.size()) : cursor;
}
