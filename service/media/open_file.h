// An open file on its way out to a client: a response streams it from disk after its header,
// in bounded chunks counted in the buffered bytes (a download is never held whole).
#pragma once

#include <cstddef>

namespace velk::service {

// Owns the descriptor and closes it.
struct OpenFile {
  int fd = -1;
  std::size_t size = 0;
  OpenFile(int f, std::size_t n) : fd(f), size(n) {}
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

}  // namespace velk::service
