/*
 * Checks a JSON text by recursive descent, with one cursor that only moves forward and no values
 * built. The document method handles the byte order mark and the outer array; value picks a method
 * by the first byte, and arrays and objects call it again for what they hold. A false from any
 * method ends the whole scan, so the cursor's place no longer matters then. Spans are noted for
 * the outer array's elements only.
 */
#include "core/json_scan.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/wire/rows.h"

namespace velk {
namespace {

// Multiplying kOnes by a byte value copies it into all eight bytes; kHighs picks the top bit of
// each.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Whether any of the 8 bytes is below `n` (n <= 128), equal to `c`, or has its high bit set.
constexpr std::uint64_t anyBelow(std::uint64_t x, std::uint64_t n) {
  // A byte below n wraps and sets its top bit: 0x1F - 0x20 gives 0xFF, while 0x41 - 0x20 gives
  // 0x21. Masking with ~x drops bytes whose top bit was already set, so callers test those
  // separately. A borrow can mark the byte above a real hit as well, so use the result only as
  // zero or nonzero, not to find the place.
  return (x - kOnes * n) & ~x & kHighs;
}
constexpr std::uint64_t anyEqual(std::uint64_t x, std::uint64_t c) {
  // The XOR turns bytes equal to c into 0, the one value below 1.
  return anyBelow(x ^ (kOnes * c), 1);
}

// Bytes that stand for themselves inside a string.
constexpr std::array<bool, 256> plainBytes() {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}
constexpr std::array<bool, 256> kPlain = plainBytes();

// On success each parsing method leaves the cursor just past what it read. The text is borrowed
// and must outlive the scanner; `elements` may be null.
class Scanner {
 public:
  Scanner(std::string_view text, std::vector<JsonElementSpan>* elements)
      : begin_(reinterpret_cast<const unsigned char*>(text.data())),
        p_(begin_),
        end_(begin_ + text.size()),
        elements_(elements) {}

  bool document() {
    // A byte order mark is skipped, as the reply reader does.
    if (end_ - p_ >= 1 && p_[0] == 0xEF) {
      if (end_ - p_ < 3 || p_[1] != 0xBB || p_[2] != 0xBF) return false;
      p_ += 3;
    }
    space();
    if (p_ == end_ || *p_ != '[') return false;
    // The outer array is depth 1 and each container adds one, so [[{}]] reaches 3.
    if (!array(1, true)) return false;
    space();
    // The reader takes a NUL byte for the end of the text, as in a C string.
    return p_ == end_ || *p_ == '\0';
  }

 private:
  void space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool value(int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '[':
        return array(depth + 1, false);
      case '{':
        return object(depth + 1);
      case '"':
        return string();
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        // Any other byte lands here, and number() refuses it unless it is a minus sign or a digit.
        return number();
    }
  }

  // At '['. `top`: the document's own array, whose elements are noted.
  bool array(int depth, bool top) {
    // This limit also bounds the recursion, and with it the stack a hostile nesting could use.
    if (depth > kMaxReplyNesting) return false;
    ++p_;
    space();
    if (p_ != end_ && *p_ == ']') return ++p_, true;
    for (;;) {
      const unsigned char* start = p_;
      if (!value(depth)) return false;
      if (top && elements_) {
        // Noted before the white space after the element is skipped, so the span ends at its last
        // byte: "[1, {}]" gives offset 1 length 1, then offset 4 length 2 as an object. The casts
        // lose nothing because scanJsonArray refuses texts too long for 32 bits.
        elements_->push_back({static_cast<std::uint32_t>(start - begin_),
                              static_cast<std::uint32_t>(p_ - start), *start == '{'});
      }
      space();
      if (p_ == end_) return false;
      if (*p_ == ']') return ++p_, true;
      if (*p_ != ',') return false;
      // A value must follow the comma: in "[1,]" the ']' reaches number() and fails.
      ++p_;
      space();
    }
  }

  // At '{'.
  bool object(int depth) {
    if (depth > kMaxReplyNesting) return false;
    ++p_;
    space();
    if (p_ != end_ && *p_ == '}') return ++p_, true;
    for (;;) {
      if (p_ == end_ || *p_ != '"' || !string()) return false;
      space();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      space();
      if (!value(depth)) return false;
      space();
      if (p_ == end_) return false;
      if (*p_ == '}') return ++p_, true;
      if (*p_ != ',') return false;
      ++p_;
      space();
    }
  }

  bool word(const char* w) {
    const std::size_t n = std::strlen(w);
    // The length is compared first so that memcmp stays inside the text. In "truex" the word
    // passes, and the caller then refuses the x.
    if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, w, n) != 0) return false;
    p_ += n;
    return true;
  }

  bool digits() {
    const unsigned char* start = p_;
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ != start;
  }

  bool number() {
    const unsigned char* start = p_;
    if (*p_ == '-') ++p_;
    if (p_ == end_) return false;
    // A leading zero stands alone: "012" ends after the 0, and the enclosing array or object
    // refuses the 1.
    if (*p_ == '0') {
      ++p_;
    } else if (!digits()) {
      return false;
    }
    bool fraction = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (!digits()) return false;
      fraction = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
      fraction = true;
    }
    // Integers of up to 18 digits always fit; anything else is read as a double, which must
    // stay finite (the reply reader refuses an overflow).
    if (!fraction && p_ - start <= 18) return true;
    // strtod needs a terminated string, which a view into the text does not give. "1e999" becomes
    // infinite and is refused.
    const std::string token(start, p_);
    return std::isfinite(std::strtod(token.c_str(), nullptr));
  }

  int hex4() {
    // Returns -1 for a short or non-hex group, outside the 0 to 65535 of a good one: "00e9" gives
    // 14 * 16 + 9 = 233.
    if (end_ - p_ < 4) return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned char c = *p_++;
      int d;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
      } else {
        return -1;
      }
      v = v * 16 + d;
    }
    return v;
  }

  bool escape() {
    if (p_ == end_) return false;
    const unsigned char c = *p_++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        return true;
      case 'u': {
        const int unit = hex4();
        if (unit < 0) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low half alone
        if (unit < 0xD800 || unit > 0xDBFF) return true;
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
        p_ += 2;
        const int low = hex4();
        return low >= 0xDC00 && low <= 0xDFFF;
      }
      default:
        return false;
    }
  }

  // A multi-byte UTF-8 sequence starting at p_ (its lead byte is 0x80 or above).
  bool utf8() {
    auto in = [](unsigned char c, unsigned char lo, unsigned char hi) {
      return c >= lo && c <= hi;
    };
    const unsigned char lead = *p_;
    // These bounds apply to the second byte only. Narrowing them shuts out overlong forms (after
    // E0 and F0), surrogates (after ED) and code points above U+10FFFF (after F4).
    unsigned char lo = 0x80, hi = 0xBF;
    int more;
    if (in(lead, 0xC2, 0xDF)) {
      more = 1;
    } else if (in(lead, 0xE0, 0xEF)) {
      more = 2;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (in(lead, 0xF0, 0xF4)) {
      more = 3;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // The lead byte counts too: E2 82 AC has `more` = 2 and needs three bytes left.
    if (end_ - p_ <= more) return false;
    if (!in(p_[1], lo, hi)) return false;
    for (int i = 2; i <= more; ++i) {
      if (!in(p_[i], 0x80, 0xBF)) return false;
    }
    p_ += more + 1;
    return true;
  }

  // At '"'.
  bool string() {
    ++p_;
    for (;;) {
      // Plain ASCII goes eight bytes at a time.
      while (end_ - p_ >= 8) {
        std::uint64_t x;
        // Copied because p_ may not be aligned for a 64-bit read. On a hit the byte loop below
        // walks up to the exact place.
        std::memcpy(&x, p_, 8);
        if (anyBelow(x, 0x20) || anyEqual(x, '"') || anyEqual(x, '\\') || (x & kHighs)) break;
        p_ += 8;
      }
      while (p_ != end_ && kPlain[*p_]) ++p_;
      if (p_ == end_) return false;
      const unsigned char c = *p_;
      if (c == '"') return ++p_, true;
      if (c == '\\') {
        ++p_;
        if (!escape()) return false;
      } else if (c < 0x20) {
        return false;
      } else if (c >= 0x80) {
        if (!utf8()) return false;
      } else {
        ++p_;
      }
    }
  }

  const unsigned char* begin_;
  const unsigned char* p_;
  const unsigned char* end_;
  std::vector<JsonElementSpan>* elements_;
};

}  // namespace

bool scanJsonArray(std::string_view text, std::vector<JsonElementSpan>* elements) {
  // Keeps every offset and length within 32 bits.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
  if (elements) elements->clear();
  const bool ok = Scanner(text, elements).document();
  // Elements noted before the error are dropped: "[1, x" had already noted the 1.
  if (!ok && elements) elements->clear();
  return ok;
}

}  // namespace velk
