/*
 * Parses a list of addresses and address/prefix entries and tests whether an address lies in one
 * of them. Both sides are brought to 16 bytes, with IPv4 mapped into IPv6, so one bit comparison
 * serves both families. One bad entry rejects the whole list.
 */
#include "service/http/address_ranges.h"

#include <boost/asio/ip/address.hpp>

#include <charconv>

namespace velk::service {
namespace {

// The 16 bytes of an address, IPv4 mapped into IPv6; nullopt for no address.
std::optional<std::array<unsigned char, 16>> bytesOf(const std::string& text, bool* v4) {
  boost::system::error_code ec;
  const auto a = boost::asio::ip::make_address(text, ec);
  if (ec) return std::nullopt;
  if (a.is_v4()) {
    *v4 = true;
    return boost::asio::ip::make_address_v6(boost::asio::ip::v4_mapped, a.to_v4()).to_bytes();
  }
  const auto v6 = a.to_v6();
  *v4 = v6.is_v4_mapped();
  return v6.to_bytes();
}

}  // namespace

std::optional<AddressRanges> AddressRanges::parse(std::string_view list, std::string* error) {
  AddressRanges out;
  std::size_t i = 0;
  while (i < list.size()) {
    const auto start = list.find_first_not_of(", \t", i);
    if (start == std::string_view::npos) break;
    // The last entry has no separator after it; min turns npos into the list's length.
    const auto end = std::min(list.find_first_of(", \t", start), list.size());
    const std::string entry(list.substr(start, end - start));
    i = end;
    const auto slash = entry.find('/');
    bool v4 = false;
    const auto bytes = bytesOf(entry.substr(0, slash), &v4);
    unsigned prefix = v4 ? 32 : 128;
    bool ok = bytes.has_value();
    if (ok && slash != std::string::npos) {
      const char* first = entry.data() + slash + 1;
      const char* last = entry.data() + entry.size();
      const auto res = std::from_chars(first, last, prefix);
      // Rejects an empty prefix, trailing characters as in "/8x", and values above the family's
      // limit.
      ok = first != last && res.ec == std::errc() && res.ptr == last && prefix <= (v4 ? 32u : 128u);
    }
    if (!ok) {
      if (error) *error = "not an address or address/prefix: " + entry;
      return std::nullopt;
    }
    out.ranges_.push_back({*bytes, v4 ? prefix + 96 : prefix});
  }
  return out;
}

bool AddressRanges::contains(const std::string& address) const {
  bool v4 = false;
  const auto bytes = bytesOf(address, &v4);
  if (!bytes) return false;
  for (const auto& r : ranges_) {
    unsigned bits = r.prefix, k = 0;
    bool inside = true;
    for (; bits >= 8 && inside; bits -= 8, ++k) inside = (*bytes)[k] == r.bytes[k];
    // Prefix 108 compares 13 whole bytes, then 4 bits with mask 0xf0. At 128 no bits remain and k
    // is 16, past the array, so the test must be skipped.
    if (inside && bits > 0) {
      const auto mask = static_cast<unsigned char>(0xff << (8 - bits));
      inside = ((*bytes)[k] & mask) == (r.bytes[k] & mask);
    }
    if (inside) return true;
  }
  return false;
}

}  // namespace velk::service
