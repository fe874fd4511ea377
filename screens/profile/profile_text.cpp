#include "screens/profile/profile_text.h"

#include "core/codec.h"
#include "core/rows.h"

namespace velk {
namespace {

bool isContinuationByte(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The largest cut not above `keep` that leaves no UTF-8 letter split.
std::size_t letterBoundary(const std::string& text, std::size_t keep) {
  if (keep >= text.size()) return text.size();
  while (keep > 0 && isContinuationByte(static_cast<unsigned char>(text[keep]))) --keep;
  return keep;
}

bool readsAsZero(const std::string& text) {
  auto n = parseNumber(text);
  return n && *n == 0;
}

}  // namespace

std::string shortenToWidth(const std::string& text, double maxWidth,
                           const std::function<double(const std::string&)>& width) {
  if (width(text) <= maxWidth) return text;
  std::size_t keep = text.size();
  while (keep > 0) {
    keep = letterBoundary(text, keep - 1);
    std::string shown = text.substr(0, keep) + "..";
    if (width(shown) < maxWidth) return shown;
  }
  return "..";
}

std::string phoneWhileTyping(const std::string& text) {
  return text == "0" ? "" : text;
}

std::string cutToBytes(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  return text.substr(0, letterBoundary(text, limit));
}

std::string editBoxText(const std::string& shown, const std::vector<std::string>& captions) {
  if (readsAsZero(shown)) return "";
  std::string rest = shown;
  for (const auto& c : captions) rest = replaceAll(rest, c, "");
  // The unit follows its number after a space; the box opens with the number alone.
  rest = trimString(rest);
  if (readsAsZero(rest)) return "";
  return rest;
}

std::string captureFileName(const std::tm& local) {
  return std::to_string(local.tm_year + 1900) + "_" + std::to_string(local.tm_mon + 1) + "_" +
         std::to_string(local.tm_mday) + "_" + std::to_string(local.tm_hour) + "_" +
         std::to_string(local.tm_min) + "_" + std::to_string(local.tm_sec) + ".jpg";
}

}  // namespace velk
