/*
 * Drives MaskTextInputFormatter the way a text field does and checks the text, the cursor and the
 * unmasked characters after each edit. MaskedField proposes an edit, passes it on together with
 * the current value, and stores the answer as the basis for the next edit. The formatter keeps its
 * own copy of the typed characters, so edits have to reach it in order and without gaps.
 */
#include <gtest/gtest.h>

#include "support/tools/mask_text_input_formatter.h"

namespace {

using Value = MaskTextInputFormatter::Value;

// Only "#" is a placeholder, and it accepts one digit. Other mask characters, such as "-", are
// literals.
const MaskTextInputFormatter::Filter kDigits{
    {QChar('#'), QRegularExpression(QStringLiteral("^[0-9]$"))}};

// A field that hands every edit to the formatter, as a text input does.
class MaskedField
{
public:
    explicit MaskedField(const QString &mask)
        : formatter(mask, kDigits)
    {}

    // Sends one edit per character. Cursor and text are read again each time, because the
    // formatter may have added a literal: typing 3 after "12" proposes "123" with the cursor at 3,
    // but comes back as "12-3" with the cursor at 4.
    void type(const QString &typed)
    {
        for (const QChar c : typed) {
            const int cursor = value.selectionEnd;
            QString text = value.text;
            text.insert(cursor, c);
            apply(Value{text, cursor + 1, cursor + 1});
        }
    }
    // Removes the character before the cursor, so the cursor must not be at the start.
    void backspace()
    {
        const int cursor = value.selectionEnd;
        QString text = value.text;
        text.remove(cursor - 1, 1);
        apply(Value{text, cursor - 1, cursor - 1});
    }
    // Replaces the whole content and puts the cursor at the end, so it acts like a paste over
    // selected text.
    void paste(const QString &text) { apply(Value{text, int(text.size()), int(text.size())}); }

    MaskTextInputFormatter formatter;
    Value value{QString(), 0, 0};

private:
    // Passes the old value along with the new one and then adopts the result; skipping either
    // would let the field and the formatter drift apart.
    void apply(const Value &next) { value = formatter.formatEditUpdate(value, next); }
};

} // namespace

TEST(MaskTextInputFormatterTest, PinMaskKeepsDigitsInOrderAndDropsTheRest)
{
    MaskedField pin(QStringLiteral("####"));
    // The rejected "a" must leave text and cursor alone, or the 3 would land in the wrong place.
    pin.type(QStringLiteral("12a3"));
    EXPECT_EQ(pin.value.text, QStringLiteral("123"));
    EXPECT_EQ(pin.value.selectionEnd, 3);

    // The 4 fills the last place, so the 5 is dropped without moving anything.
    pin.type(QStringLiteral("45"));
    EXPECT_EQ(pin.value.text, QStringLiteral("1234"));
    EXPECT_EQ(pin.formatter.getUnmaskedText(), QStringLiteral("1234"));

    pin.backspace();
    EXPECT_EQ(pin.value.text, QStringLiteral("123"));
    EXPECT_EQ(pin.formatter.getUnmaskedText(), QStringLiteral("123"));
}

TEST(MaskTextInputFormatterTest, LiteralAppearsOnlyBeforeATypedCharacter)
{
    MaskedField field(QStringLiteral("##-##"));
    field.type(QStringLiteral("12"));
    EXPECT_EQ(field.value.text, QStringLiteral("12"));

    field.type(QStringLiteral("3"));
    EXPECT_EQ(field.value, (Value{QStringLiteral("12-3"), 4, 4}));

    // The proposed text is "12-". The dash has no digit after it any more, so it goes together
    // with the 3.
    field.backspace();
    EXPECT_EQ(field.value, (Value{QStringLiteral("12"), 2, 2}));
    EXPECT_EQ(field.formatter.getUnmaskedText(), QStringLiteral("12"));
}

class MaskPasteTest : public ::testing::TestWithParam<const char *>
{};

TEST_P(MaskPasteTest, PastedTextTakesTheMaskShape)
{
    MaskedField field(QStringLiteral("##-##"));
    field.paste(QString::fromUtf8(GetParam()));
    EXPECT_EQ(field.value, (Value{QStringLiteral("12-34"), 5, 5}));
    EXPECT_EQ(field.formatter.getUnmaskedText(), QStringLiteral("1234"));
}

// The same result is expected with the literal, without it, and with one digit too many.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutLiteral, MaskPasteTest,
                         ::testing::Values("12-34", "1234", "12-345"));

TEST(MaskTextInputFormatterTest, RepeatedEditIsNotAppliedTwice)
{
    MaskTextInputFormatter formatter(QStringLiteral("####"), kDigits);
    const Value before{QStringLiteral("1"), 1, 1};
    const Value typed{QStringLiteral("12"), 2, 2};
    // Brings the formatter's own text to "1", matching the field before the edit that is repeated
    // below.
    formatter.formatEditUpdate(Value{QString(), 0, 0}, before);
    const Value first = formatter.formatEditUpdate(before, typed);
    EXPECT_EQ(formatter.formatEditUpdate(first, typed), first);
    EXPECT_EQ(formatter.getUnmaskedText(), QStringLiteral("12"));
}

TEST(MaskTextInputFormatterTest, NewMaskReformatsTheTypedText)
{
    MaskTextInputFormatter formatter(QStringLiteral("####"), kDigits, QStringLiteral("1234"));
    EXPECT_EQ(formatter.getMaskedText(), QStringLiteral("1234"));
    // Starts from the unmasked digits, so the new literal is added without being counted as typed
    // text.
    formatter.updateMask(QStringLiteral("##-##"), kDigits);
    EXPECT_EQ(formatter.getMaskedText(), QStringLiteral("12-34"));
    EXPECT_EQ(formatter.getUnmaskedText(), QStringLiteral("1234"));

    formatter.clear();
    EXPECT_EQ(formatter.getUnmaskedText(), QString());
}

TEST(MaskTextInputFormatterTest, EmptyMaskTakesTheTextAsTyped)
{
    MaskTextInputFormatter formatter(QString(), kDigits);
    // Contains letters although the filter accepts only digits: without a mask the filter has no
    // placeholder to act on.
    const Value typed{QStringLiteral("ab1"), 3, 3};
    EXPECT_EQ(formatter.formatEditUpdate(Value{QString(), 0, 0}, typed), typed);
    EXPECT_EQ(formatter.getUnmaskedText(), QStringLiteral("ab1"));
}
