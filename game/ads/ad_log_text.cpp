/*
 * Turns ad values into text for log lines, each function returning a new string and sharing no
 * state.
 */
#include "game/ads/ad_log_text.h"

#include "engine/core/compat.h"

namespace game::adtext {

std::string Number(double value) {
    char buf[64];
    // result.ptr marks the end of the digits, so the buffer needs no terminator.
    const auto result = engine::ToChars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string Response(const std::optional<sdk::adnet::ResponseInfo>& info) {
    return info ? info->ToString() : std::string();
}

std::string Paid(const std::string& what, const sdk::adnet::AdValue& value) {
    return what + " paid " + std::to_string(value.value) + " " + value.currencyCode + ".";
}

}  // namespace game::adtext
