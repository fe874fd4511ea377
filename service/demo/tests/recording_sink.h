// A Sink that keeps everything it is given, for the demo tests.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "service/demo/demo_data.h"

namespace velk::service::demo {

struct RecordedRow {
  std::string table;
  std::vector<std::pair<std::string, Value>> columns;
  const Value* get(const std::string& column) const;
  long long num(const std::string& column) const;    // -1 when missing or a text
  std::string str(const std::string& column) const;  // "" when missing or a number
};

struct RecordedMedia {
  char host;
  std::string folder, name, bytes;
};

class RecordingSink : public Sink {
 public:
  void insert(const std::string& table,
              const std::vector<std::pair<std::string, Value>>& row) override;
  void storeMedia(char host, const std::string& folder, const std::string& name,
                  const std::string& bytes) override;

  std::vector<RecordedRow> rows;
  std::vector<RecordedMedia> media;

  std::vector<const RecordedRow*> table(const std::string& name) const;
  const RecordedMedia* findMedia(char host, const std::string& folder,
                                 const std::string& name) const;
  // Everything recorded, as one text: equal texts mean equal calls in equal order.
  std::string dump() const;
};

}  // namespace velk::service::demo
