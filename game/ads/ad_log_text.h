#pragma once

#include <optional>
#include <string>

#include "sdk/adnet/ad_types.h"

// Text forms the ad manager writes into its log lines.
namespace game::adtext {

inline std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}

// A number in its shortest exact form: 10 for ten, 2.5 for two and a half.
std::string Number(double value);

// The response information's text, or nothing when there is none.
std::string Response(const std::optional<sdk::adnet::ResponseInfo>& info);

// "<what> paid <amount> <currency>."
std::string Paid(const std::string& what, const sdk::adnet::AdValue& value);

}  // namespace game::adtext
