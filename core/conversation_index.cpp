/*
 * Keeps a small table of names and growth counters, one entry per member, in a JSON file, and
 * orders member ids by it. Each change reads the file, edits the table in memory and writes it
 * back whole. Nothing is held between calls, so two changes must not overlap. The sort works on a
 * table its caller has already read and touches no file.
 */
#include "core/conversation_index.h"

#include <algorithm>
#include <cstdlib>

#include "core/wire/rows.h"

namespace velk {

namespace {

Json toJson(const std::map<std::string, ConversationFacts>& index) {
  Json out = Json::object();
  for (const auto& [id, facts] : index) out[id] = {{"name", facts.name}, {"seq", facts.seq}};
  return out;
}

void write(Files& files, const std::map<std::string, ConversationFacts>& index) {
  files.writeAtomic(Folder::Documents, kConversationIndexFile, toJson(index).dump());
}

// Member ids are decimal digits; anything else sorts after them.
long long idNumber(const std::string& id) {
  // Eighteen digits always fit a long long, so strtoll cannot overflow. "12" gives 12; "" and
  // "12a" give -1, which no accepted id can give.
  if (id.empty() || id.size() > 18 ||
      !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return -1;
  }
  return std::strtoll(id.c_str(), nullptr, 10);
}

}  // namespace

std::map<std::string, ConversationFacts> readConversationIndex(const Files& files) {
  std::map<std::string, ConversationFacts> index;
  auto text = files.read(Folder::Documents, kConversationIndexFile);
  if (!text) return index;
  // With exceptions off, a damaged text parses to a discarded value, which is no object and so
  // reads as an empty index.
  Json parsed = Json::parse(*text, nullptr, false);
  if (!parsed.is_object()) return index;
  for (const auto& [id, facts] : parsed.items()) {
    if (!facts.is_object()) continue;
    ConversationFacts f;
    if (auto n = facts.find("name"); n != facts.end() && n->is_string()) f.name = *n;
    if (auto s = facts.find("seq"); s != facts.end() && s->is_number_integer()) f.seq = *s;
    index[id] = std::move(f);
  }
  return index;
}

void rememberConversationNames(Files& files, const std::map<std::string, std::string>& names) {
  std::map<std::string, ConversationFacts> index;
  bool read = false, changed = false;
  for (const auto& [memberId, name] : names) {
    if (memberId.empty() || name.empty()) continue;
    // The file is read only once a usable name turns up.
    if (!read) index = readConversationIndex(files), read = true;
    // A new member gets an entry with an empty name here, which differs from `name` and so counts
    // as a change.
    ConversationFacts& f = index[memberId];
    if (f.name == name) continue;
    f.name = name;
    changed = true;
  }
  if (changed) write(files, index);
}

void markConversationGrown(Files& files, const std::string& memberId) {
  if (memberId.empty()) return;
  auto index = readConversationIndex(files);
  // Seqs 3 and 7 make the next one 8; an empty index gives 1, above the 0 of a log that has not
  // grown.
  long long newest = 0;
  for (const auto& [id, facts] : index) newest = std::max(newest, facts.seq);
  index[memberId].seq = newest + 1;
  write(files, index);
}

void sortNewestFirst(std::vector<std::string>& memberIds,
                     const std::map<std::string, ConversationFacts>& index) {
  auto seqOf = [&index](const std::string& id) {
    auto it = index.find(id);
    return it == index.end() ? 0 : it->second.seq;
  };
  std::stable_sort(memberIds.begin(), memberIds.end(),
                   [&](const std::string& a, const std::string& b) {
                     const long long sa = seqOf(a), sb = seqOf(b);
                     if (sa != sb) return sa > sb;
                     const long long na = idNumber(a), nb = idNumber(b);
                     // Without this test the -1 of a non-numeric id would sort first. Two such ids
                     // compare equal, and the stable sort keeps their order.
                     if ((na < 0) != (nb < 0)) return nb < 0;
                     return na < nb;
                   });
}

}  // namespace velk
