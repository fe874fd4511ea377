// A reader of the Prometheus text format (0.0.4) for the tests, strict where scrapers are:
// every sample belongs to a family declared by one # TYPE line before it, a family's samples
// are contiguous, names and label names are well formed, label values are quoted with only
// \\, \" and \n escapes, values are numbers (or +Inf, -Inf, NaN), a histogram's buckets rise
// to a +Inf bucket equal to its _count, and no series appears twice.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace velk::service::test {

// Series as "name{label="value",...}" (labels as written) -> value; nullopt with the line
// and the reason in `error` when the text breaks the format.
std::optional<std::map<std::string, double>> parseMetrics(const std::string& text,
                                                          std::string* error);

}  // namespace velk::service::test
