#include "engine/core/compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::textnum {
namespace {

// ---- writing ----

// A decimal as its significant digits and the power of ten of the first: 1.25 = "125", 0.
struct Decimal {
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

std::string Text(const Decimal& d) {
    std::string s(d.digits, static_cast<std::size_t>(d.count));
    return s + "e" + std::to_string(d.exponent - (d.count - 1));
}

// v (positive, finite) correctly rounded to n significant digits.
Decimal Rounded(double v, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, v);
    Decimal d;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    d.exponent = std::atoi(std::strchr(buf, 'e') + 1);
    return d;
}

// d moved by one unit of its last digit, up or down (keeping its count of digits).
Decimal Neighbour(Decimal d, bool up) {
    int i = d.count - 1;
    if (up) {
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i < 0) {  // 99 + 1 = 100: one more power of ten, same count
            d.digits[0] = '1';
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    } else {
        while (i >= 0 && d.digits[i] == '0')
            d.digits[i--] = '9';
        if (i < 0) return d;  // cannot happen: the first digit is never 0
        --d.digits[i];
        if (d.digits[0] == '0') {  // 100 - 1 = 099: one power of ten less, one more 9
            for (int k = 0; k + 1 < d.count; ++k)
                d.digits[k] = d.digits[k + 1];
            d.digits[d.count - 1] = '9';
            --d.exponent;
        }
    }
    return d;
}

// The n-digit decimal nearest v that reads back as v, if there is one. When the nearest one
// does not, only its neighbour on the other side of v can (the values that read back as v
// are an interval round it, wider on one side at a power of two).
template <class T>
bool ShortestOf(T v, int n, Decimal& out) {
    Decimal d = Rounded(static_cast<double>(v), n);
    if (ReadBack<T>(Text(d).c_str()) == v) {
        out = d;
        return true;
    }
    const bool above = std::strtod(Text(d).c_str(), nullptr) > static_cast<double>(v);
    Decimal other = Neighbour(d, !above);
    if (ReadBack<T>(Text(other).c_str()) != v) return false;
    out = other;
    return true;
}

template <class T>
Decimal Shortest(T v) {
    // A decimal of n digits that reads back means one of n + 1 does, and the most digits a
    // float or a double needs always do: search for the least n.
    int lo = 1, hi = std::is_same_v<T, float> ? 9 : 17;
    Decimal best;
    bool found = false;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        Decimal d;
        if (ShortestOf(v, mid, d)) {
            best = d;
            found = true;
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    if (!found) ShortestOf(v, hi, best);
    while (best.count > 1 && best.digits[best.count - 1] == '0')
        --best.count;  // a neighbour may end in 0 (1.99 + 0.01 = 2.00)
    return best;
}

std::size_t FixedLength(const Decimal& d) {
    if (d.exponent >= d.count - 1) return static_cast<std::size_t>(d.exponent + 1);
    if (d.exponent >= 0) return static_cast<std::size_t>(d.count + 1);
    return static_cast<std::size_t>(d.count + 1 - d.exponent);
}

std::string Scientific(const Decimal& d) {
    std::string s(1, d.digits[0]);
    if (d.count > 1) s += "." + std::string(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return s + exp;
}

template <class T>
std::string Fixed(const Decimal& d, T v) {
    const std::string digits(d.digits, static_cast<std::size_t>(d.count));
    if (d.exponent >= d.count - 1) {
        // A whole number is written with all its digits, as printf's %.0f writes it.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        return buf;
    }
    if (d.exponent >= 0) {
        const auto point = static_cast<std::size_t>(d.exponent + 1);
        return digits.substr(0, point) + "." + digits.substr(point);
    }
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits;
}

template <class T>
std::to_chars_result Write(char* first, char* last, T v) {
    std::string text;
    if (std::isnan(v)) {
        text = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        text = v < 0 ? "-inf" : "inf";
    } else if (v == 0) {
        text = std::signbit(v) ? "-0" : "0";
    } else {
        const Decimal d = Shortest(std::fabs(v));
        const std::string sci = Scientific(d);
        text = (v < 0 ? "-" : "") + (FixedLength(d) <= sci.size() ? Fixed(d, std::fabs(v)) : sci);
    }
    if (text.size() > static_cast<std::size_t>(last - first))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// ---- reading ----

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word) {
        if (p == last || (*p | 0x20) != *word) return false;
    }
    return true;
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& v) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (StartsWithNoCase(p, last, "inf")) {
        p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
        v = negative ? -INFINITY : INFINITY;
        return {p, std::errc()};
    }
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        // nan(chars): letters, digits and '_' between the brackets, else just "nan".
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        v = negative ? -NAN : NAN;
        return {p, std::errc()};
    }
    const char* start = p;
    bool nonzero = false;
    int digits = 0;
    for (; p != last && IsDigit(*p); ++p, ++digits)
        nonzero |= *p != '0';
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && IsDigit(*p); ++p, ++digits)
            nonzero |= *p != '0';
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q))
                ++q;
            p = q;
        }
    }
    const std::string text(start, p);
    const T r = ReadBack<T>(text.c_str());
    if (std::isinf(r) || (r == 0 && nonzero)) return {p, std::errc::result_out_of_range};
    v = negative ? -r : r;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double v) {
    return Write(first, last, v);
}
std::to_chars_result ToChars(char* first, char* last, float v) {
    return Write(first, last, v);
}
std::from_chars_result FromChars(const char* first, const char* last, double& v) {
    return Read(first, last, v);
}
std::from_chars_result FromChars(const char* first, const char* last, float& v) {
    return Read(first, last, v);
}

}  // namespace engine::textnum
