// Demo content for a fresh velk-service data folder.
//
// fillDemo() produces the rows and media files that make a new data folder worth opening in
// the app: the global settings row, every country plus the two language rows, the captions of
// every screen in English and Arabic, the lookup values of every choice-valued attribute,
// about two hundred members, announcements of every type and a set of unread messages of every
// kind waiting for the first member who registers (see service/demo/README.md for the ids).
//
// The content is derived from DemoOptions and the moment of the call: join dates, sign-in
// times and message dates are placed before "now" so that online marks and dates look
// current; with the clock fixed, the same options give the same calls in the same order.
// Texts that the app decodes for display are handed over in the app's codec form.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velk::service::demo {

// One column value of a row: a text when isText, else the number.
struct Value {
  bool isText;
  std::string text;
  long long number;
};

// Receives the demo content. The caller owns the sink; fillDemo only calls it, from the
// calling thread, and keeps no reference afterwards. Table and column names are those of
// service/sql/schema.sql. A sink that fails may throw; fillDemo does not catch.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void insert(const std::string& table,
                      const std::vector<std::pair<std::string, Value>>& row) = 0;
  // host is 'A', 'B' or 'C'; folder is "upload" or "anns"; name is a plain file name.
  virtual void storeMedia(char host, const std::string& folder, const std::string& name,
                          const std::string& bytes) = 0;
};

struct DemoOptions {
  // Folder of generated JPEG avatars (build/assets/demo/members/*.jpg). May be empty or
  // missing: the members are then created without photos.
  std::string photoDir;
  int members = 200;
  unsigned seed = 1;
};

// Writes the whole demo content into the sink: reference tables first, then the members
// (ids 1 to options.members), announcements, and what waits for member options.members + 1.
// Throws std::runtime_error when the compiled-in data is damaged (a build fault); a photo that
// cannot be read is skipped.
void fillDemo(Sink& sink, const DemoOptions& options);

}  // namespace velk::service::demo
