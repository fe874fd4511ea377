/*
 * Writes the output of the demo generator to the real database and media store. fillDemoData opens
 * one transaction and hands the generator a StoreSink, which turns each row into an INSERT and
 * each media item into a put. Table and column names become part of the SQL text, so they are
 * checked against the store's own columns first, while values are bound as parameters. A mismatch
 * throws out of the transaction.
 */
#include "service/demo_sink.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <vector>

#include "service/demo/demo_data.h"

namespace velk::service {

namespace {

// The unsigned char parameter matters: tolower is undefined for negative values.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool plainIdentifier(const std::string& s) {
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_';
  });
}

class StoreSink final : public demo::Sink {
 public:
  StoreSink(Store& store, MediaStore& media) : store_(store), media_(media) {}

  void insert(const std::string& table,
              const std::vector<std::pair<std::string, demo::Value>>& row) override {
    // The reference stays valid because map entries do not move when others are added.
    const auto& cols = columnsOf(table);
    std::string names, marks;
    std::vector<SqlValue> params;
    for (const auto& [column, value] : row) {
      // Only the name being looked up is lowered, so this relies on the store listing its columns
      // in lower case.
      if (!plainIdentifier(column) ||
          std::find(cols.begin(), cols.end(), lower(column)) == cols.end())
        throw std::runtime_error(
            ("demo data names an unknown column " + table + ".").append(column));
      if (!names.empty()) {
        names += ", ";
        marks += ", ";
      }
      names += column;
      params.emplace_back(value.isText ? SqlValue(value.text) : SqlValue(value.number));
      // Numbered after the value is added, so marks start at 1: two columns give "?1, ?2".
      marks += "?" + std::to_string(params.size());
    }
    if (params.empty()) return;
    store_.exec("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", params);
  }

  void storeMedia(char host, const std::string& folder, const std::string& name,
                  const std::string& bytes) override {
    if ((host != 'A' && host != 'B' && host != 'C') || (folder != "upload" && folder != "anns") ||
        !media_.put(host, folder, name, bytes))
      throw std::runtime_error("demo media could not be stored: " + folder + "/" + name);
  }

 private:
  const std::vector<std::string>& columnsOf(const std::string& table) {
    auto it = columns_.find(table);
    if (it != columns_.end()) return it->second;
    // Checked before the name reaches the store. A failed lookup is not cached.
    if (!plainIdentifier(table)) throw std::runtime_error("demo data names a bad table");
    auto cols = store_.columns(table);
    if (cols.empty()) throw std::runtime_error("demo data names an unknown table " + table);
    return columns_.emplace(table, std::move(cols)).first->second;
  }

  Store& store_;
  MediaStore& media_;
  std::map<std::string, std::vector<std::string>> columns_;
};

}  // namespace

void fillDemoData(Store& store, MediaStore& media, const std::string& photoDir, int members,
                  bool onlyIfEmpty) {
  StoreSink sink(store, media);
  demo::DemoOptions options;
  options.photoDir = photoDir;
  options.members = members;
  const auto empty = [&](const char* table) {
    return store.exec(std::string("SELECT 1 AS \"x\" FROM ") + table + " LIMIT 1", {}).empty();
  };
  store.transaction([&] {
    // Returns from the lambda only, so the transaction ends normally with nothing written.
    if (onlyIfEmpty && !(empty("Users_Info") && empty("Countries"))) return;
    demo::fillDemo(sink, options);
  });
}

}  // namespace velk::service
