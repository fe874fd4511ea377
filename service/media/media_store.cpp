/*
 * Keeps media files on disk, in a directory for each host and folder, and decides what an upload
 * may contain. An upload is judged by checkUpload on name, size and first bytes; put checks the
 * names again but neither size nor content. put, get and open form a path through dirFor after
 * isSafeMediaName has accepted both folder and file name. The object caches nothing, so the
 * directory tree is the state that calls share.
 */
#include "service/media/media_store.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velk::service {
namespace fs = std::filesystem;

MediaKind uploadKindFor(char host) {
  return host == 'B' ? MediaKind::Wav : MediaKind::Jpeg;
}

// A slash is outside the allowed set and ".." is refused, so an accepted name stays one path
// component inside its folder. The leading-dot rule also keeps names with kTemporaryPrefix out of
// reach of get and open.
bool isSafeMediaName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

MediaKind sniff(std::string_view b) {
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
      static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF)
    return MediaKind::Jpeg;
  // Bytes 4 to 7 hold the RIFF length and may be anything, so just bytes 0 to 3 and 8 to 11 are
  // compared.
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE") return MediaKind::Wav;
  return MediaKind::Any;
}

namespace {
// Lower-cases the letters of s but not those of tail, so tail must be given in lower case: "A.JPG"
// ends with ".jpg".
bool endsWith(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}
}  // namespace

std::string contentTypeFor(std::string_view name) {
  if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) return "image/jpeg";
  if (endsWith(name, ".png")) return "image/png";
  if (endsWith(name, ".wav")) return "audio/wav";
  if (endsWith(name, ".mp3")) return "audio/mpeg";
  return "application/octet-stream";
}

MediaStore::MediaStore(std::string root, std::size_t maxBytes)
    : root_(std::move(root)), maxBytes_(maxBytes) {}

// Checks nothing itself; callers vet the folder first. Root "m", host 'C' and folder "12" give
// "m/C/12".
std::string MediaStore::dirFor(char host, std::string_view folder) const {
  return root_ + "/" + std::string(1, host) + "/" + std::string(folder);
}

std::optional<std::string> MediaStore::checkUpload(char host, std::string_view name,
                                                   std::string_view bytes) const {
  if (!isSafeMediaName(name)) return "file name not allowed";
  if (bytes.empty()) return "empty file";
  if (bytes.size() > maxBytes_) return "file too large";
  const auto want = uploadKindFor(host);
  // Extension and content must agree, because contentTypeFor later goes by the extension alone.
  if (want == MediaKind::Jpeg) {
    if (!endsWith(name, ".jpg") && !endsWith(name, ".jpeg")) return "photo names end in .jpg";
    if (sniff(bytes) != MediaKind::Jpeg) return "not a JPEG file";
  } else {
    if (!endsWith(name, ".wav")) return "voice note names end in .wav";
    if (sniff(bytes) != MediaKind::Wav) return "not a WAV file";
  }
  return std::nullopt;
}

bool MediaStore::put(char host, std::string_view folder, std::string_view name,
                     std::string_view bytes) {
  if (!isSafeMediaName(name) || !isSafeMediaName(folder)) return false;
  const std::string dir = dirFor(host, folder);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return false;
  // A hidden temporary name in the same folder: never served (leading dot) and renamed over the
  // target in one step, so readers see the old file or the new one, never a part. The name is
  // random, not a process id and a counter: a restarted service often has the same process id
  // (PID 1 in a container) and would meet the names its killed predecessor left.
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    char part[17];
    std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(random()));
    tmp = dir + "/" + std::string(kTemporaryPrefix) + part;
    // O_EXCL makes the open fail on a name already taken; that error alone leads to another random
    // name, up to eight in all.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, since a crash could otherwise leave the final name on a file whose
  // data never reached the disk.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = std::rename(tmp.c_str(), (dir + "/" + std::string(name)).c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

std::size_t MediaStore::removeStaleTemporaries(std::chrono::seconds olderThan) {
  std::size_t removed = 0;
  std::error_code ec;
  const auto cutoff = fs::file_time_type::clock::now() - olderThan;
  for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    // Depth counts from 0 at the host directory, so in C/12/x.jpg the file has depth 2.
    if (it.depth() > 2) continue;  // <host>/<folder>/<file>
    const std::string name = it->path().filename().string();
    if (name.rfind(kTemporaryPrefix, 0) != 0) continue;
    // Kept apart from ec: trouble with one file skips that file, while an error in ec ends the
    // walk.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || fileEc) continue;
    const auto written = it->last_write_time(fileEc);
    if (fileEc || written > cutoff) continue;
    if (fs::remove(it->path(), fileEc)) ++removed;
  }
  return removed;
}

std::optional<std::string> MediaStore::get(char host, std::string_view folder,
                                           std::string_view name) const {
  if (!isSafeMediaName(name) || !isSafeMediaName(folder)) return std::nullopt;
  const std::string path = dirFor(host, folder) + "/" + std::string(name);
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

OpenFile::~OpenFile() {
  if (fd >= 0) ::close(fd);
}

std::shared_ptr<const OpenFile> MediaStore::open(char host, std::string_view folder,
                                                 std::string_view name) const {
  if (!isSafeMediaName(name) || !isSafeMediaName(folder)) return nullptr;
  const std::string path = dirFor(host, folder) + "/" + std::string(name);
  // O_NOFOLLOW refuses a name that is a symbolic link. O_NONBLOCK keeps the open of a FIFO from
  // waiting for a writer, so that the check of the descriptor below can turn it away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // The OpenFile owns fd from here on. If put replaces the name meanwhile, this descriptor still
  // reads the old file.
  return std::make_shared<const OpenFile>(fd, static_cast<std::size_t>(st.st_size));
}

}  // namespace velk::service
