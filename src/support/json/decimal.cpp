/*
 * Exact decimal arithmetic on an arbitrarily large integer and a scale, the number of digits after
 * the point: 12.34 is 1234 with scale 2. Parsing and arithmetic hand their raw results to
 * Access::make(), which normalises them: the scale is not negative, a fraction has no trailing
 * zeros, and zero has scale 0. Equality compares the two parts directly and so depends on that
 * form. Addition, subtraction and ordering first bring both operands to one scale, while rounding
 * divides by a power of ten and corrects the quotient.
 */
#include "decimal.h"

#include <algorithm>
#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <charconv>
#include <cstdlib>
#include <new>

using boost::multiprecision::cpp_int;

// The integer is constructed in place inside m_unscaled, so a cpp_int that is larger or more
// strictly aligned than that storage has to stop the build.
static_assert(sizeof(cpp_int) <= 32, "Decimal's storage is too small for cpp_int");
static_assert(alignof(cpp_int) <= 16, "Decimal's storage is under-aligned for cpp_int");

namespace {

// The exponent must not be negative: it would pass the size test and index outside the table.
// aligned() subtracts from the larger scale and round() returns early to keep to this.
cpp_int pow10(int exponent)
{
    // Amounts have few fractional digits: the common powers are computed once.
    static const auto table = [] {
        std::array<cpp_int, 40> t;
        t[0] = 1;
        for (size_t i = 1; i < t.size(); ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    if (exponent < int(table.size()))
        return table[size_t(exponent)];
    return boost::multiprecision::pow(cpp_int(10), unsigned(exponent));
}

} // namespace

// The one place that treats the bytes of m_unscaled as a cpp_int. Each constructor must have built
// the integer there before value() is called.
struct Decimal::Access
{
    static cpp_int &value(Decimal &d)
    {
        return *std::launder(reinterpret_cast<cpp_int *>(d.m_unscaled));
    }
    static const cpp_int &value(const Decimal &d)
    {
        return *std::launder(reinterpret_cast<const cpp_int *>(d.m_unscaled));
    }
    static Decimal make(cpp_int unscaled, int scale)
    {
        Decimal d;
        value(d) = std::move(unscaled);
        d.m_scale = scale;
        d.normalise();
        return d;
    }
    // Both unscaled values brought to the larger of the two scales.
    static std::pair<cpp_int, cpp_int> aligned(const Decimal &a, const Decimal &b)
    {
        // For 1.5 and 0.25 the common scale is 2, giving 150 and 25. The operand with the larger
        // scale is multiplied by 1.
        const int scale = std::max(a.m_scale, b.m_scale);
        cpp_int left = value(a) * pow10(scale - a.m_scale);
        cpp_int right = value(b) * pow10(scale - b.m_scale);
        return {std::move(left), std::move(right)};
    }
};

namespace {

// Expects nothing but digits, which parse() has made sure of; the result of from_chars is not
// looked at. Empty input gives 0.
cpp_int digitsToInteger(std::string_view digits)
{
    // Eighteen decimal digits always fit an unsigned 64-bit chunk.
    constexpr size_t kChunk = 18;
    cpp_int result = 0;
    size_t pos = 0;
    while (pos < digits.size()) {
        const size_t len = std::min(kChunk, digits.size() - pos);
        std::uint64_t chunk = 0;
        std::from_chars(digits.data() + pos, digits.data() + pos + len, chunk);
        // Twenty digits take two rounds: the first 18, then that value times 100 plus the last
        // two.
        result = result * pow10(int(len)) + chunk;
        pos += len;
    }
    return result;
}

// Quotes at most the first 40 bytes, so a huge input can't flood the error message.
[[noreturn]] void fail(std::string_view text, const char *why)
{
    constexpr size_t kShown = 40;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown)
        shown += "...";
    throw DecimalFormatError("not a decimal number [" + shown + "]: " + why);
}

} // namespace

Decimal::Decimal() noexcept
{
    new (m_unscaled) cpp_int();
}

Decimal::Decimal(std::int64_t value)
{
    new (m_unscaled) cpp_int(value);
}

Decimal::Decimal(const Decimal &other)
    : m_scale(other.m_scale)
{
    new (m_unscaled) cpp_int(Access::value(other));
}

// The source keeps its scale but loses its integer, so assign to it before using it again.
Decimal::Decimal(Decimal &&other) noexcept
    : m_scale(other.m_scale)
{
    new (m_unscaled) cpp_int(std::move(Access::value(other)));
}

Decimal &Decimal::operator=(const Decimal &other)
{
    Access::value(*this) = Access::value(other);
    m_scale = other.m_scale;
    return *this;
}

Decimal &Decimal::operator=(Decimal &&other) noexcept
{
    Access::value(*this) = std::move(Access::value(other));
    m_scale = other.m_scale;
    return *this;
}

// The storage is plain bytes to the compiler, so the integer's own destructor has to be called by
// hand to free what it allocated.
Decimal::~Decimal()
{
    Access::value(*this).~cpp_int();
}

// Takes the values above the signed 64-bit maximum, which the other integer constructor can't
// hold.
Decimal Decimal::fromUnsigned(std::uint64_t value)
{
    return Access::make(cpp_int(value), 0);
}

// Accepts an optional sign, digits with an optional point, and an optional exponent, over the
// whole text. ".5" and "5." pass; a lone point, spaces or trailing characters throw
// DecimalFormatError.
Decimal Decimal::parse(std::string_view text)
{
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    const size_t intStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        ++pos;
    const std::string_view intDigits = text.substr(intStart, pos - intStart);
    std::string_view fracDigits;
    if (pos < text.size() && text[pos] == '.') {
        const size_t fracStart = ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        fracDigits = text.substr(fracStart, pos - fracStart);
    }
    if (intDigits.empty() && fracDigits.empty())
        fail(text, "no digits");

    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool expNegative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            expNegative = text[pos++] == '-';
        const size_t expStart = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            exponent = exponent * 10 + (text[pos] - '0');
            // Tested after each digit, so the exponent can't overflow however long it is. The
            // bound is wider than kMaxDigits because a long fraction may offset a large exponent;
            // the final limit is checked below.
            if (exponent > 10LL * kMaxDigits)
                fail(text, "exponent out of range");
            ++pos;
        }
        if (pos == expStart)
            fail(text, "exponent without digits");
        if (expNegative)
            exponent = -exponent;
    }
    if (pos != text.size())
        fail(text, "unexpected character");

    std::string digits;
    digits.reserve(intDigits.size() + fracDigits.size());
    digits.append(intDigits);
    digits.append(fracDigits);
    // "12.50e1" has two fraction digits and exponent 1: digits 1250, scale 1. Stripping the zero
    // leaves 125 with scale 0.
    long long scale = (long long)fracDigits.size() - exponent;
    // Trailing zeros only move the decimal point; leading zeros carry nothing.
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        --scale;
    }
    const size_t firstNonZero = digits.find_first_not_of('0');
    // Nothing but zeros was given. The sign is dropped, so "-0" equals "0", and the limits below
    // don't apply.
    if (firstNonZero == std::string::npos)
        return Decimal();
    digits.erase(0, firstNonZero);
    // Measured after the zeros are stripped, so padding doesn't count. It also keeps the scale
    // small enough for the int conversions below.
    if (digits.size() > size_t(kMaxDigits) || scale > kMaxDigits || scale < -kMaxDigits)
        fail(text, "too many digits");

    cpp_int unscaled = digitsToInteger(digits);
    // "1e3" arrives as 1 with scale -3 and becomes 1000 with scale 0, since a stored scale is not
    // negative.
    if (scale < 0) {
        unscaled *= pow10(int(-scale));
        scale = 0;
    }
    if (negative)
        unscaled = -unscaled;
    return Access::make(std::move(unscaled), int(scale));
}

Decimal Decimal::parse(const QString &text)
{
    // The view points into this array, so it needs a name that outlives the call.
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::string Decimal::toStdString() const
{
    const cpp_int &unscaled = Access::value(*this);
    // The sign is taken off first, so that the padding zeros go between it and the digits.
    std::string digits = unscaled.sign() < 0 ? cpp_int(-unscaled).str() : unscaled.str();
    if (m_scale > 0) {
        // Pads until one digit stands before the point: 5 with scale 3 becomes "0005", then
        // "0.005".
        if (digits.size() <= size_t(m_scale))
            digits.insert(0, size_t(m_scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - size_t(m_scale), 1, '.');
    }
    if (unscaled.sign() < 0)
        digits.insert(0, 1, '-');
    return digits;
}

QString Decimal::toString() const
{
    return QString::fromStdString(toStdString());
}

double Decimal::toDouble() const
{
    return std::strtod(toStdString().c_str(), nullptr);
}

bool Decimal::isZero() const
{
    return Access::value(*this).is_zero();
}

int Decimal::signum() const
{
    return Access::value(*this).sign();
}

Decimal Decimal::operator+(const Decimal &other) const
{
    auto [a, b] = Access::aligned(*this, other);
    return Access::make(a + b, std::max(m_scale, other.m_scale));
}

Decimal Decimal::operator-(const Decimal &other) const
{
    auto [a, b] = Access::aligned(*this, other);
    return Access::make(a - b, std::max(m_scale, other.m_scale));
}

Decimal Decimal::operator*(const Decimal &other) const
{
    // Scales add up, so no alignment is needed: 1.2 * 0.5 is 60 with scale 2, which make() reduces
    // to 6 with scale 1.
    return Access::make(Access::value(*this) * Access::value(other), m_scale + other.m_scale);
}

Decimal Decimal::operator-() const
{
    return Access::make(-Access::value(*this), m_scale);
}

Decimal &Decimal::operator+=(const Decimal &other)
{
    // The sum is complete before the assignment, so adding a value to itself works.
    return *this = *this + other;
}

Decimal &Decimal::operator-=(const Decimal &other)
{
    return *this = *this - other;
}

bool Decimal::operator==(const Decimal &other) const
{
    // Normalised values are equal exactly when both parts are.
    return m_scale == other.m_scale && Access::value(*this) == Access::value(other);
}

std::strong_ordering Decimal::operator<=>(const Decimal &other) const
{
    // With equal scales the integers order as the values do, which spares the multiplication.
    if (m_scale == other.m_scale)
        return Access::value(*this).compare(Access::value(other)) <=> 0;
    auto [a, b] = Access::aligned(*this, other);
    return a.compare(b) <=> 0;
}

Decimal Decimal::floor(int places) const
{
    return round(places, Rounding::Floor);
}

Decimal Decimal::ceil(int places) const
{
    return round(places, Rounding::Ceil);
}

Decimal Decimal::roundHalfAwayFromZero(int places) const
{
    return round(places, Rounding::HalfAwayFromZero);
}

// Keeps at most `places` digits after the point. For -1.25 at one place the quotient is -12 and
// the remainder -5: Floor gives -1.3, Ceil -1.2, HalfAwayFromZero -1.3.
Decimal Decimal::round(int places, Rounding mode) const
{
    if (places < 0)
        throw std::invalid_argument("Decimal rounding needs places >= 0");
    // Nothing to cut off, and no zeros are added. Past this line the divisor is at least 10.
    if (m_scale <= places)
        return *this;
    const cpp_int divisor = pow10(m_scale - places);
    const cpp_int &unscaled = Access::value(*this);
    // Division truncates toward zero; the remainder has the sign of the value.
    cpp_int quotient = unscaled / divisor;
    const cpp_int remainder = unscaled - quotient * divisor;
    switch (mode) {
    case Rounding::Floor:
        if (remainder.sign() < 0)
            --quotient;
        break;
    case Rounding::Ceil:
        if (remainder.sign() > 0)
            ++quotient;
        break;
    case Rounding::HalfAwayFromZero:
        // Doubling the remainder tests for half without a fraction; its sign then moves the
        // quotient away from zero.
        if (cpp_int(abs(remainder) * 2) >= divisor)
            quotient += remainder.sign();
        break;
    }
    // Rounding can leave trailing zeros: 1.96 at one place gives 20 with scale 1, stored as 2.
    return Access::make(std::move(quotient), places);
}

// Works in place and has to run whenever the integer or the scale was set directly.
void Decimal::normalise()
{
    cpp_int &unscaled = Access::value(*this);
    if (unscaled.is_zero()) {
        m_scale = 0;
        return;
    }
    // Drops one trailing zero per round and stops at scale 0, so the zeros of a whole number such
    // as 100 stay.
    while (m_scale > 0) {
        cpp_int quotient, remainder;
        divide_qr(unscaled, cpp_int(10), quotient, remainder);
        if (!remainder.is_zero())
            break;
        unscaled = std::move(quotient);
        --m_scale;
    }
}
