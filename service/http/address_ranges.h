// A list of address ranges, such as [server] metricsFrom: "127.0.0.0/8, ::1, 10.1.2.0/24".
// Entries are separated by commas or spaces; an address without /N is that one address. An
// IPv4 client on an IPv6 socket (::ffff:a.b.c.d) is matched as a.b.c.d. Immutable once made;
// any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::service {

class AddressRanges {
 public:
  // nullopt with the offending entry in `error` for anything but addresses and prefixes.
  static std::optional<AddressRanges> parse(std::string_view list, std::string* error);

  // Whether the address (as the server writes a peer: "127.0.0.1", "::1") is in a range;
  // false for anything that is no address.
  bool contains(const std::string& address) const;

 private:
  struct Range {
    std::array<unsigned char, 16> bytes{};  // IPv4 as ::ffff:a.b.c.d
    unsigned prefix = 0;                    // of the 128 bits
  };
  std::vector<Range> ranges_;
};

}  // namespace velk::service
