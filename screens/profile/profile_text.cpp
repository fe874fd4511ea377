/*
 * Small text rules without state or drawing: each takes text or a time and returns a new string.
 */
#include "screens/profile/profile_text.h"

#include "core/wire/rows.h"
#include "shared/codec.h"

namespace velk {
namespace {

bool readsAsZero(const std::string& text) {
  // Text that is not a number gives false, so it is never taken for zero.
  auto n = parseNumber(text);
  return n && *n == 0;
}

}  // namespace

std::string phoneWhileTyping(const std::string& text) {
  return text == "0" ? "" : text;
}

std::string editBoxText(const std::string& shown, const std::vector<std::string>& captions) {
  if (readsAsZero(shown)) return "";
  std::string rest = shown;
  // With "cm" among the captions, "170 cm" becomes "170 " and then "170".
  for (const auto& c : captions) rest = replaceAll(rest, c, "");
  // The unit follows its number after a space; the box opens with the number alone.
  rest = trimString(rest);
  if (readsAsZero(rest)) return "";
  return rest;
}

std::string captureFileName(const std::tm& local) {
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 give 2024_3.
  return std::to_string(local.tm_year + 1900) + "_" + std::to_string(local.tm_mon + 1) + "_" +
         std::to_string(local.tm_mday) + "_" + std::to_string(local.tm_hour) + "_" +
         std::to_string(local.tm_min) + "_" + std::to_string(local.tm_sec) + ".jpg";
}

}  // namespace velk
