#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QString>

// A text that is not a decimal number, or one too large to be a sensible amount.
class DecimalFormatError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// An exact decimal number for money and quantities: an arbitrary-precision unscaled integer
// and the count of its fractional digits. Values are kept normalised (no trailing fractional
// zeros), so 12.50 and 12.5 are the same value with the same text.
//
// The integer lives in fixed storage inside the object rather than behind a pointer: copies
// stay cheap and Boost stays out of this widely included header.
class Decimal
{
public:
    // Parsed texts longer than this, or shifted further by their exponent, are refused: a
    // hostile text must not make a number of unbounded size.
    static constexpr int kMaxDigits = 1000;

    Decimal() noexcept;
    explicit Decimal(std::int64_t value);
    Decimal(const Decimal &other);
    Decimal(Decimal &&other) noexcept;
    Decimal &operator=(const Decimal &other);
    Decimal &operator=(Decimal &&other) noexcept;
    ~Decimal();

    static Decimal fromUnsigned(std::uint64_t value);
    // Optional sign, digits with an optional fraction, optional exponent ("12.50", "-0.25",
    // "1.5e3"). Anything else throws DecimalFormatError.
    static Decimal parse(std::string_view text);
    static Decimal parse(const char *text) { return parse(std::string_view(text)); }
    static Decimal parse(const QString &text);

    // Plain text without exponent and without trailing fractional zeros: "12.5", "100",
    // "-0.25".
    std::string toStdString() const;
    QString toString() const;
    // For displays that animate a number only; money arithmetic never goes through it.
    double toDouble() const;

    // Count of fractional digits of the normalised value.
    int scale() const { return m_scale; }
    bool isZero() const;
    bool isInteger() const { return m_scale == 0; }
    int signum() const;

    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    Decimal operator-() const;
    Decimal &operator+=(const Decimal &other);
    Decimal &operator-=(const Decimal &other);

    bool operator==(const Decimal &other) const;
    std::strong_ordering operator<=>(const Decimal &other) const;

    // Rounding to `places` fractional digits (places >= 0): toward minus infinity, toward plus
    // infinity, and to the nearest with halves away from zero.
    Decimal floor(int places = 0) const;
    Decimal ceil(int places = 0) const;
    Decimal roundHalfAwayFromZero(int places = 0) const;

private:
    enum class Rounding { Floor, Ceil, HalfAwayFromZero };

    Decimal round(int places, Rounding mode) const;
    void normalise();

    struct Access;
    friend struct Access;

    // Holds a boost::multiprecision::cpp_int; decimal.cpp checks size and alignment.
    alignas(16) unsigned char m_unscaled[32];
    int m_scale = 0;
};
