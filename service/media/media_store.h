// The files of media hosts A, B and C under <data>/media/<host>/<folder>/<name>. Names are
// checked before any path is formed, contents are checked by their first bytes, and a stored
// file appears whole or not at all (written to a temporary name, then renamed).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "service/media/open_file.h"

namespace velk::service {

enum class MediaKind { Jpeg, Wav, Any };

// What a host accepts on upload: host A (profile photos) and C (chat photos) JPEG, B (voice
// notes) WAV. Announcement media (host A, "anns") are placed by the operator, never uploaded.
MediaKind uploadKindFor(char host);

// Names of the temporary files of unfinished writes begin with this (hidden, never served).
inline constexpr std::string_view kTemporaryPrefix = ".tmp-";

// A plain file name: 1 to 128 characters of [A-Za-z0-9._-], no leading dot, no "..".
bool isSafeMediaName(std::string_view name);

// The kind the bytes start like (JPEG: FF D8 FF; WAV: "RIFF" ... "WAVE"), Any when neither.
MediaKind sniff(std::string_view bytes);

// Content type to serve a stored file with, from its extension.
std::string contentTypeFor(std::string_view name);

class MediaStore {
 public:
  MediaStore(std::string root, std::size_t maxBytes);

  std::size_t maxBytes() const { return maxBytes_; }

  // Why an upload is refused, or nullopt when it is acceptable.
  std::optional<std::string> checkUpload(char host, std::string_view name,
                                         std::string_view bytes) const;

  // Stores bytes atomically; false (nothing written) on a bad name or a file-system error.
  // Used for uploads after checkUpload and for demo media.
  bool put(char host, std::string_view folder, std::string_view name, std::string_view bytes);

  // Removes the temporary files of writes that never finished (a killed service) that are
  // older than `olderThan`, so that a write still under way in another service sharing the
  // folder is spared. Returns how many were removed; errors are skipped.
  std::size_t removeStaleTemporaries(std::chrono::seconds olderThan);

  // The stored bytes, or nullopt for a bad name or a missing file.
  std::optional<std::string> get(char host, std::string_view folder, std::string_view name) const;
  // The stored file opened for reading (a regular file, no symbolic link); null when missing.
  std::shared_ptr<const OpenFile> open(char host, std::string_view folder,
                                       std::string_view name) const;

 private:
  std::string dirFor(char host, std::string_view folder) const;
  std::string root_;
  std::size_t maxBytes_;
};

}  // namespace velk::service
