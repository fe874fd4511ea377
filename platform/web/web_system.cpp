/*
 * Keeps the device id, opens web and mail links, and passes the page's suspend, resume, exit and
 * back events to the handlers the app has registered. A handler that was not set is passed over.
 * The suspended flag pairs the events, so that resume() does nothing without a suspend before it.
 */
#include "platform/web/web_system.h"

#include <cstdlib>

#include "platform/api/files.h"
#include "platform/web/web_glue.h"

namespace velk {
namespace {

constexpr const char* kDeviceIdFile = "device.id";

// The glue hands over a heap string, which is copied and then freed here; null becomes an empty
// string.
std::string fact(int which) {
  char* text = velk_js_device_fact(which);
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

// Accepts just what hexId writes for 16 bytes; upper-case digits fail.
bool isHexId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Works on UTF-8 bytes: a space becomes %20, "é" becomes %C3%A9. The loop variable is unsigned so
// that c >> 4 stays within 0..15 for bytes above 127.
std::string percentEncode(const std::string& text, const std::string& keep = "") {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' ||
                       keep.find(static_cast<char>(c)) != std::string::npos;
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string hexId(const unsigned char* bytes, int length) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < length; ++i) {
    out += hex[bytes[i] >> 4];
    out += hex[bytes[i] & 15];
  }
  return out;
}

WebSystem::WebSystem(Files& files) : model_(fact(1)), platform_(fact(0)) {
  // A damaged or foreign file gets a fresh id rather than an id the service would refuse.
  if (auto stored = files.readFirstLine(Folder::Documents, kDeviceIdFile);
      stored && isHexId(*stored)) {
    deviceId_ = *stored;
    return;
  }
  unsigned char bytes[16] = {};
  velk_js_random(bytes, sizeof bytes);
  deviceId_ = hexId(bytes, sizeof bytes);
  files.writeAtomic(Folder::Documents, kDeviceIdFile, deviceId_ + "\n");
  // After the write, so that the new file is there to be persisted.
  velk_js_persist();
}

// A test of form alone: at least one character before the first colon, and no space or newline.
bool WebSystem::canOpenUrl(const std::string& url) const {
  const auto colon = url.find(':');
  return colon != std::string::npos && colon > 0 && url.find_first_of(" \n") == std::string::npos;
}

bool WebSystem::openUrl(const std::string& url) {
  // Recorded before the test, so refused links are listed too.
  opened_.push_back(url);
  if (!canOpenUrl(url)) return false;
  return velk_js_open_url(url.c_str());
}

// Subject "Hi you" with no body gives "?subject=Hi%20you" after the address. Encoding keeps an "&"
// in the text from splitting the query, and spaces from failing canOpenUrl.
bool WebSystem::showMailForm(const std::string& to, const std::string& subject,
                             const std::string& body) {
  std::string link = "mailto:" + percentEncode(to, "@");
  std::string query;
  if (!subject.empty()) query += "subject=" + percentEncode(subject);
  if (!body.empty())
    query += (query.empty() ? "" : "&") + std::string("body=") + percentEncode(body);
  if (!query.empty()) link += "?" + query;
  return openUrl(link);
}

void WebSystem::exitApp() {
  // A page cannot close itself; the browser's back leaves it.
}

bool WebSystem::pressBack() {
  if (front_ && front_()) return true;
  return back_ && back_();
}

void WebSystem::suspend() {
  if (suspended_) return;
  suspendNow();
}

void WebSystem::suspendNow() {
  // Set on this path too, so that the next resume() reaches the app.
  suspended_ = true;
  if (suspend_) suspend_();
}

void WebSystem::resume() {
  if (!suspended_) return;
  suspended_ = false;
  if (resume_) resume_();
}

void WebSystem::exiting() {
  if (exit_) exit_();
}

}  // namespace velk
