#pragma once
// Decimal numbers to and from text with a point, whatever the process locale says, where the
// standard library has no floating-point to_chars/from_chars (the browser build's) as well as
// where it has.
#include <optional>
#include <string>
#include <string_view>

namespace velk {

// The whole of `text` as a finite double ("12.5", "-3"); nullopt for anything else, including
// a value beyond double's range. No leading "+" and no spaces.
std::optional<double> parseDecimal(std::string_view text);
// `value` with exactly `decimals` digits after the point ("24.7136"); "" when it cannot.
std::string fixedDecimal(double value, int decimals);

}  // namespace velk
