/*
 * Finds an embedded file by a linear scan for its exact, case-sensitive name.
 */
#include "service/demo/embedded.h"

namespace velk::service::demo {

std::optional<std::string_view> embeddedFile(std::string_view name) {
  for (const auto& file : embeddedFiles()) {
    if (file.name == name) return file.bytes;
  }
  return std::nullopt;
}

}  // namespace velk::service::demo
