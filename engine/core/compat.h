#pragma once

// What the browser build's C++ library (libc++ 13) lacks of C++20, filled so that both builds
// compile the same code and read and write numbers alike:
//   - <coroutine>: its coroutine types come from <experimental/coroutine> there;
//   - engine::BitCast: std::bit_cast where the library has it, the compiler's built-in else;
//   - engine::ToChars / engine::FromChars for float and double: std::to_chars / from_chars
//     where the library has them, else engine::textnum's own, which gives the same text (the
//     shortest that reads back exactly) and the same results and errors. Both builds compile
//     textnum, and the tests hold it to the standard one on the desktop.

#include <charconv>
#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if __has_include(<bit>)
#include <bit>
#endif

// The library's floating-point to_chars / from_chars, where it has them.
#if defined(__GLIBCXX__) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 170000)
#define TRAILPARK_STD_FLOAT_CHARCONV 1
#else
#define TRAILPARK_STD_FLOAT_CHARCONV 0
#endif

namespace engine {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

namespace textnum {

// The shortest text that reads back as exactly v, in fixed or scientific form, whichever is
// shorter (fixed on a tie), as std::to_chars(first, last, v) writes it.
std::to_chars_result ToChars(char* first, char* last, double v);
std::to_chars_result ToChars(char* first, char* last, float v);

// A number in fixed or scientific form (no '+' in front, no hex, no leading spaces), "inf",
// "infinity" or "nan", as std::from_chars(first, last, v) reads it: invalid_argument when
// nothing matches, result_out_of_range (v untouched) when it overflows or underflows to zero.
std::from_chars_result FromChars(const char* first, const char* last, double& v);
std::from_chars_result FromChars(const char* first, const char* last, float& v);

}  // namespace textnum

template <class T>
std::to_chars_result ToChars(char* first, char* last, T v) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
#if TRAILPARK_STD_FLOAT_CHARCONV
    return std::to_chars(first, last, v);
#else
    return textnum::ToChars(first, last, v);
#endif
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& v) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
#if TRAILPARK_STD_FLOAT_CHARCONV
    return std::from_chars(first, last, v);
#else
    return textnum::FromChars(first, last, v);
#endif
}

}  // namespace engine
