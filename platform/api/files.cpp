/*
 * Carries out file operations inside two base folders. Each operation first turns its folder and
 * name into a full path through path(), where an empty result means the name was refused and the
 * operation fails. Reads hand back an empty optional on failure, and changes to file content are
 * reported to noteFileWritten() so that the per-path counts move. Errors come back through error
 * codes and stream states.
 */
#include "platform/api/files.h"

#include "platform/api/file_writes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

namespace velk {
namespace fs = std::filesystem;

namespace {

// A folder given relative to the working directory is taken from it once, at start: the paths
// handed out later must read as files, never as asset names, wherever they are used.
std::string absoluteFolder(std::string dir) {
  if (dir.empty()) return dir;
  // If the working directory cannot be read, the folder stays as it was given.
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  return ec ? dir : absolute.lexically_normal().string();
}

}  // namespace

Files::Files(std::string documentsDir, std::string temporaryDir)
    : documents_(absoluteFolder(std::move(documentsDir))),
      temporary_(absoluteFolder(std::move(temporaryDir))) {
  // Failure to create a folder is not reported here; it shows later when operations on it fail.
  std::error_code ec;
  fs::create_directories(documents_, ec);
  fs::create_directories(temporary_, ec);
}

const std::string& Files::dir(Folder folder) const {
  return folder == Folder::Documents ? documents_ : temporary_;
}

std::string Files::path(Folder folder, const std::string& name) const {
  // An empty name means the folder itself, which is why the functions that write or remove a file
  // refuse empty names separately.
  if (name.empty()) return dir(folder);
  fs::path rel(name);
  if (rel.is_absolute()) return "";
  // Whole components are compared, so "a/../b" is refused while "a..b" passes. The test is on the
  // text alone and does not look at the disk.
  for (const auto& part : rel) {
    if (part == ".." || part == ".") return "";
  }
  return (fs::path(dir(folder)) / rel).string();
}

bool Files::exists(Folder folder, const std::string& name) const {
  std::string p = path(folder, name);
  std::error_code ec;
  return !p.empty() && fs::exists(p, ec);
}

bool Files::isDirectory(Folder folder, const std::string& name) const {
  std::string p = path(folder, name);
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

std::optional<std::string> Files::read(Folder folder, const std::string& name) const {
  std::string p = path(folder, name);
  if (p.empty()) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  // Straight into the string, sized by the file (long chat logs are read whole); a file that
  // grows meanwhile is read to its end.
  std::string data(static_cast<std::size_t>(fs::file_size(p, ec)), '\0');
  if (ec) data.clear();
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  // Cuts the string to what was really read, in case the file shrank after its size was taken.
  data.resize(static_cast<std::size_t>(in.gcount()));
  char more[16384];
  // The last block usually comes up short, which makes read() fail with bytes still delivered,
  // hence the gcount() test. With 20000 extra bytes the passes bring 16384, then 3616, then 0,
  // which ends the loop.
  while (in.read(more, sizeof more) || in.gcount() > 0) {
    data.append(more, static_cast<std::size_t>(in.gcount()));
  }
  return data;
}

std::optional<std::string> Files::readRange(Folder folder, const std::string& name,
                                            std::uint64_t offset, std::size_t length) const {
  std::string p = path(folder, name);
  if (p.empty()) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in || !in.seekg(static_cast<std::streamoff>(offset))) return std::nullopt;
  std::string data(length, '\0');
  in.read(data.data(), static_cast<std::streamsize>(length));
  // Seeking beyond the end can succeed, so the byte count decides: offset 8 and length 4 in a file
  // of 10 bytes yields 2 and is refused.
  if (static_cast<std::size_t>(in.gcount()) != length) return std::nullopt;
  return data;
}

std::optional<FileStamp> Files::stamp(Folder folder, const std::string& name) const {
  std::string p = path(folder, name);
  struct stat st {};
  if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  constexpr std::int64_t kNs = 1000000000;
  // Seconds and nanoseconds are joined into one number, so 5 s and 20 ns become 5000000020.
  return FileStamp{static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_dev),
                   static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
                   static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec};
}

std::optional<std::string> Files::readFirstLine(Folder folder, const std::string& name) const {
  auto all = read(folder, name);
  if (!all) return std::nullopt;
  // Without a newline find() gives npos and substr() takes the whole text. The entire file is read
  // even for a short first line.
  std::string line = all->substr(0, all->find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool Files::writeAtomic(Folder folder, const std::string& name, const std::string& data) {
  std::string p = path(folder, name);
  if (p.empty() || name.empty()) return false;
  static std::atomic<unsigned> counter{0};
  // Process id and counter keep temporary names apart between processes and calls. The file lies
  // beside its target because a rename cannot cross file systems.
  std::string tmp = p + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, p, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  // Counted only after the rename, since until then the target still has its old content.
  noteFileWritten(p);
  return true;
}

bool Files::append(Folder folder, const std::string& name, const std::string& data) {
  std::string p = path(folder, name);
  if (p.empty() || name.empty()) return false;
  std::ofstream out(p, std::ios::binary | std::ios::app);
  if (!out) return false;
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // Noted even when the write failed, as part of the data may have reached the file.
  noteFileWritten(p);
  return static_cast<bool>(out);
}

bool Files::remove(Folder folder, const std::string& name) {
  std::string p = path(folder, name);
  if (p.empty() || name.empty()) return false;
  std::error_code ec;
  // False for a missing file as well as for an error. An empty directory is removed too, but one
  // with entries is not.
  const bool removed = fs::remove(p, ec);
  if (removed) noteFileWritten(p);
  return removed;
}

bool Files::makeDirectory(Folder folder, const std::string& name) {
  std::string p = path(folder, name);
  if (p.empty()) return false;
  std::error_code ec;
  fs::create_directories(p, ec);
  // The answer comes from the disk because create_directories() returns false for a directory that
  // already exists, which counts as success here.
  return fs::is_directory(p, ec);
}

std::vector<std::string> Files::list(Folder folder, const std::string& name) const {
  std::vector<std::string> names;
  std::string p = path(folder, name);
  std::error_code ec;
  if (p.empty() || !fs::is_directory(p, ec)) return names;
  // Looks at one level only and skips subdirectories. The iterator's order is unspecified, so the
  // names are sorted afterwards.
  for (const auto& entry : fs::directory_iterator(p, ec)) {
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velk
