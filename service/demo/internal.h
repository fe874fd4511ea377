// Shared pieces of the demo fill; not part of the library's public API.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "service/demo/demo_data.h"
#include "service/demo/rng.h"

namespace velk::service::demo {

using Row = std::vector<std::pair<std::string, Value>>;

inline Value text(std::string s) {
  return Value{true, std::move(s), 0};
}
inline Value number(long long n) {
  return Value{false, {}, n};
}

// Language entries of Countries.
inline constexpr long long kEnglish = 229;
inline constexpr long long kArabic = 241;

// Demo members get the ids kFirstMemberId .. kFirstMemberId + members - 1. The first member
// who registers later gets the next id after the highest existing one.
inline constexpr long long kFirstMemberId = 1;
inline long long firstRegisteredId(const DemoOptions& options) {
  return kFirstMemberId + (options.members > 0 ? options.members : 0);
}

// The service's local time is UTC shifted by this many hours (Global_Variables).
inline constexpr long long kHourDifference = 3;

// 'YYYY-MM-DD HH:MM:SS' of an epoch instant in the service's local time.
std::string localDate(long long epochSeconds);

// A TSV text with its written line breaks (backslash n) turned into line feeds.
std::string withLineBreaks(const std::string& tsvText);

struct MemberInfo {
  long long id;
  int gender;
  std::string nameEn;
};

void fillGlobals(Sink& sink, const DemoOptions& options);
void fillCountries(Sink& sink);
void fillCaptions(Sink& sink);
void fillLookups(Sink& sink);
// now: the moment of the fill, epoch seconds; join dates and sign-ins lie before it.
std::vector<MemberInfo> fillMembers(Sink& sink, const DemoOptions& options, Rng& rng,
                                    long long now);
void fillAnnouncements(Sink& sink, long long now);
// Unread messages of every kind from three members (the first man, the first woman, one
// more), and three further members as favourites, for the member id `recipient`; nothing
// with fewer than three members.
void fillWelcomeMessages(Sink& sink, const std::vector<MemberInfo>& members, long long recipient,
                         long long now);

// fillDemo with the clock given: the whole output depends on options and now only.
void fillDemoAt(Sink& sink, const DemoOptions& options, long long now);

}  // namespace velk::service::demo
