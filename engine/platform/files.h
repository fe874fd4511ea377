#pragma once
// The app's two folders and the file operations screens use. One implementation serves every
// backend: the folders are plain directories given at start. Paths passed in are names
// relative to a folder (for example "messages/12.chat.velk"); absolute paths are refused.
// Operations never throw; failures are reported through the return value.
#include <optional>
#include <string>
#include <vector>

namespace velk {

enum class Folder { Documents, Temporary };

class Files {
 public:
  Files(std::string documentsDir, std::string temporaryDir);

  const std::string& dir(Folder folder) const;
  // Absolute path of `name` inside `folder`, or "" when `name` is not a safe relative path.
  std::string path(Folder folder, const std::string& name) const;

  bool exists(Folder folder, const std::string& name) const;
  bool isDirectory(Folder folder, const std::string& name) const;
  std::optional<std::string> read(Folder folder, const std::string& name) const;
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
