// The demo data files, compiled into the library so velk-service needs no data path.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace velk::service::demo {

struct EmbeddedFile {
  std::string_view name;  // file name under service/demo/data, e.g. "countries.tsv"
  std::string_view bytes;
};

const std::vector<EmbeddedFile>& embeddedFiles();

// The bytes of one embedded data file; nullopt for an unknown name.
std::optional<std::string_view> embeddedFile(std::string_view name);

}  // namespace velk::service::demo
