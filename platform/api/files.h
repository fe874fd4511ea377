#pragma once
// The app's two folders and the file operations screens use. One implementation serves every
// backend: the folders are plain directories given at start. Paths passed in are names
// relative to a folder (for example "messages/12.chat.velk"); absolute paths are refused.
// Operations never throw; failures are reported through the return value.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velk {

enum class Folder { Documents, Temporary };

// One version of a file, told apart without reading it: a file replaced through writeAtomic has
// a new inode, and a change in place moves its change time (which no program can set back).
// Two writes of the same size within one tick of the file system's clock can share the times:
// see ctimeNs.
struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t mtimeNs = 0;
  std::int64_t ctimeNs = 0;  // the status change time, in the file system's clock
  bool operator==(const FileStamp&) const = default;
};

class Files {
 public:
  // Folders given relative to the working directory are made absolute here, once.
  Files(std::string documentsDir, std::string temporaryDir);

  const std::string& dir(Folder folder) const;
  // Absolute path of `name` inside `folder`, or "" when `name` is not a safe relative path.
  std::string path(Folder folder, const std::string& name) const;

  bool exists(Folder folder, const std::string& name) const;
  bool isDirectory(Folder folder, const std::string& name) const;
  std::optional<std::string> read(Folder folder, const std::string& name) const;
  // `length` bytes from `offset`; nullopt when the file is missing or holds fewer.
  std::optional<std::string> readRange(Folder folder, const std::string& name, std::uint64_t offset,
                                       std::size_t length) const;
  // The stamp of a regular file; nullopt when there is none.
  std::optional<FileStamp> stamp(Folder folder, const std::string& name) const;
  // The first line without its line end; "" for an empty file; nullopt when missing.
  std::optional<std::string> readFirstLine(Folder folder, const std::string& name) const;
  // Replaces the file as a whole: writes a temporary file beside it, then renames it over the
  // old one, so a crash leaves either the old or the new content, never half of one.
  bool writeAtomic(Folder folder, const std::string& name, const std::string& data);
  bool append(Folder folder, const std::string& name, const std::string& data);
  bool remove(Folder folder, const std::string& name);
  bool makeDirectory(Folder folder, const std::string& name);
  // Plain file names in a directory of the folder, sorted; empty when it is missing.
  std::vector<std::string> list(Folder folder, const std::string& name = "") const;

 private:
  std::string documents_;
  std::string temporary_;
};

}  // namespace velk
