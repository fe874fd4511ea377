#include "shared/codec.h"

namespace velk {
namespace {

const std::string kLineBreakToken = "_025__026_";

std::vector<std::string> makeBadChars() {
  std::vector<std::string> bad;
  for (char d = '0'; d <= '9'; ++d) bad.push_back(std::string("00") + d);
  for (const char* c : {"!", "#", "$", "%", "^", "&", "\\", "/", "?", "'", "\"", "-",
                        ">", "<", ";", ":", "{", "}", "[",  "]", "`", ",", "~"}) {
    bad.emplace_back(c);
  }
  bad.emplace_back("\xD8\x9F");  // Arabic question mark
  bad.emplace_back("\n");
  bad.emplace_back("\r");
  bad.emplace_back("\n");  // listed twice in the table; never matches after entry 35
  return bad;
}

std::vector<std::string> makeGoodChars() {
  std::vector<std::string> good;
  for (char d = '0'; d <= '9'; ++d) good.push_back(std::string("eb_eb_") + d);
  for (int n = 1; n <= 24; ++n) {
    good.push_back("_0" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "_");
  }
  good.insert(good.end(), 3, kLineBreakToken);
  return good;
}

std::vector<std::string> firstWith(const std::vector<std::string>& list, std::string last) {
  std::vector<std::string> out(list.begin(), list.begin() + 34);
  out.push_back(std::move(last));
  return out;
}

// replaceAll on `text` itself. Nothing is built when nothing matches, and the result is built
// in a scratch buffer that trades places with the text, so that after the first few texts the
// passes allocate nothing.
void replaceInPlace(std::string& text, const std::string& from, const std::string& to) {
  size_t hit = text.find(from);
  if (hit == std::string::npos) return;
  thread_local std::string scratch;
  scratch.clear();
  size_t pos = 0;
  while (hit != std::string::npos) {
    scratch.append(text, pos, hit - pos);
    scratch.append(to);
    pos = hit + from.size();
    hit = text.find(from, pos);
  }
  scratch.append(text, pos, std::string::npos);
  text.swap(scratch);
}

// Decoding runs the symbol tokens first and the digit-group tokens last, so that a digit group
// restored by decoding can never be read again as part of a symbol token.
std::string decode(std::string_view text, const std::vector<std::string>& bad,
                   const std::vector<std::string>& good) {
  std::string out(text);
  // Every token holds an underscore: a text without one has nothing to decode.
  if (out.find('_') == std::string::npos) return out;
  for (size_t i = 10; i < bad.size(); ++i) replaceInPlace(out, good[i], bad[i]);
  for (size_t i = 0; i < 10; ++i) replaceInPlace(out, good[i], bad[i]);
  return out;
}

bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

const std::vector<std::string>& badChars() {
  static const std::vector<std::string> table = makeBadChars();
  return table;
}

const std::vector<std::string>& goodChars() {
  static const std::vector<std::string> table = makeGoodChars();
  return table;
}

const std::vector<std::string>& badChars2() {
  static const std::vector<std::string> table = firstWith(badChars(), " ");
  return table;
}

const std::vector<std::string>& goodChars2() {
  static const std::vector<std::string> table = firstWith(goodChars(), kLineBreakToken);
  return table;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  size_t hit = text.find(from);
  if (hit == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + (to.size() > from.size() ? 16 * (to.size() - from.size()) : 0));
  size_t pos = 0;
  while (hit != std::string_view::npos) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
    hit = text.find(from, pos);
  }
  out.append(text.substr(pos));
  return out;
}

std::string unClean(std::string_view text) {
  std::string out(text);
  const auto& bad = badChars();
  const auto& good = goodChars();
  for (size_t i = 0; i < bad.size(); ++i) replaceInPlace(out, bad[i], good[i]);
  return out;
}

std::string reClean(std::string_view text) {
  return decode(text, badChars(), goodChars());
}

std::string reClean2(std::string_view text) {
  return decode(text, badChars2(), goodChars2());
}

std::string trimString(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && isWhite(text[begin])) ++begin;
  size_t end = text.size();
  while (end > begin && isWhite(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> split(std::string_view text, std::string_view separator,
                               std::vector<std::string> into) {
  if (separator.empty()) {
    into.emplace_back(text);
    return into;
  }
  size_t pos = 0;
  for (size_t hit = text.find(separator); hit != std::string_view::npos;
       hit = text.find(separator, pos)) {
    into.emplace_back(text.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  into.emplace_back(text.substr(pos));
  return into;
}

}  // namespace velk
