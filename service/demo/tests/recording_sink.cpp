/*
 * Records rows and media in two lists in call order, copying the arguments, and lets tests query
 * them afterwards. Lookups scan linearly and hand out pointers into those lists, so recording
 * should be finished before the pointers are taken: a later insert or storeMedia may reallocate
 * the list and leave them dangling.
 */
#include "service/demo/tests/recording_sink.h"

namespace velk::service::demo {

// With duplicate column names the first one wins.
const Value* RecordedRow::get(const std::string& column) const {
  for (const auto& [name, value] : columns) {
    if (name == column) return &value;
  }
  return nullptr;
}

// A stored -1 looks the same as a missing column here; get() tells them apart.
long long RecordedRow::num(const std::string& column) const {
  const Value* v = get(column);
  return v && !v->isText ? v->number : -1;
}

std::string RecordedRow::str(const std::string& column) const {
  const Value* v = get(column);
  return v && v->isText ? v->text : "";
}

void RecordingSink::insert(const std::string& table,
                           const std::vector<std::pair<std::string, Value>>& row) {
  rows.push_back({table, row});
}

void RecordingSink::storeMedia(char host, const std::string& folder, const std::string& name,
                               const std::string& bytes) {
  media.push_back({host, folder, name, bytes});
}

std::vector<const RecordedRow*> RecordingSink::table(const std::string& name) const {
  std::vector<const RecordedRow*> out;
  for (const auto& r : rows) {
    if (r.table == name) out.push_back(&r);
  }
  return out;
}

const RecordedMedia* RecordingSink::findMedia(char host, const std::string& folder,
                                              const std::string& name) const {
  for (const auto& m : media) {
    if (m.host == host && m.folder == folder && m.name == name) return &m;
  }
  return nullptr;
}

// Rows come first, then media, each in call order. Quotes keep the text '5' apart from the number
// 5, and media bytes are represented by their size and hash.
std::string RecordingSink::dump() const {
  std::string out;
  for (const auto& r : rows) {
    out += r.table;
    for (const auto& [name, v] : r.columns) {
      out += "|" + name + "=" + (v.isText ? "'" + v.text + "'" : std::to_string(v.number));
    }
    out += "\n";
  }
  for (const auto& m : media) {
    out += std::string(1, m.host) + "/" + m.folder + "/" + m.name + ":" +
           std::to_string(m.bytes.size()) + ":" +
           std::to_string(std::hash<std::string>{}(m.bytes)) + "\n";
  }
  return out;
}

}  // namespace velk::service::demo
