/*
 * Turns the command-line arguments into a QtOptions and holds the usage text. A single pass looks
 * up each flag among the plain switches, the string options and the control port, and writes its
 * value straight into the caller's struct. The first bad argument stops the pass with a message,
 * so after a failure the struct may already hold the values of earlier flags. A repeated option
 * simply overwrites, so the last one wins.
 */
#include "platform/qt/qt_options.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace velk {

std::string usageText() {
  return "usage: velk [--config FILE] [--documents DIR] [--temp DIR] [--assets DIR]\n"
         "            [--device-id ID] [--model NAME] [--platform NAME] [--headless]\n"
         "            [--control PORT] [--print-startup-time]\n"
         "            [--camera-image FILE] [--microphone FILE.wav]\n"
         "  --headless            no window (Qt's offscreen platform); timers and network are "
         "real\n"
         "  --control PORT        JSON control interface on 127.0.0.1:PORT (0 = any free port)\n"
         "  --platform NAME       platform name reported to the service; android and win have a\n"
         "                        device back key; in the window Escape and the mouse's back\n"
         "                        button are the back on every platform\n"
         "  --print-startup-time  print the time from process start to the first frame\n"
         "  --camera-image FILE   a camera that takes this image as every photo\n"
         "  --microphone FILE     a microphone that hears this 16-bit PCM WAV, looping\n"
         "settings: [device] location=lat,lon in the settings file gives the device a fixed\n"
         "          position\n"
         "environment: VELK_PRINT_STARTUP_TIME=1 is --print-startup-time\n";
}

bool parseOptions(const std::vector<std::string>& args, QtOptions& options, std::string& error) {
  // Maps each string option to the field it fills; a new one needs an entry here and a line in the
  // usage text.
  const std::map<std::string, std::string*> valued = {
      {"--config", &options.configPath},
      {"--documents", &options.documentsDir},
      {"--temp", &options.tempDir},
      {"--assets", &options.assetDir},
      {"--device-id", &options.deviceId},
      {"--model", &options.model},
      {"--platform", &options.platform},
      {"--camera-image", &options.cameraImage},
      {"--microphone", &options.microphoneWav},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::string value;
    bool inlineValue = false;
    // Both "--flag value" and "--flag=value".
    if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      // Split at the first equals sign only, so "--config=a=b" gives the value "a=b".
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      inlineValue = true;
    }
    if (flag == "--headless" || flag == "--print-startup-time" || flag == "--help" ||
        flag == "-h") {
      if (inlineValue) {
        error = flag + " takes no value";
        return false;
      }
      if (flag == "--headless") options.headless = true;
      if (flag == "--print-startup-time") options.printStartupTime = true;
      // Parsing goes on after a help flag, so a later unknown option still fails the call.
      if (flag == "--help" || flag == "-h") options.help = true;
      continue;
    }
    const bool isControl = flag == "--control";
    const auto it = valued.find(flag);
    // The port is absent from the map because it fills an int; its branch below must leave the
    // loop turn before `it` is dereferenced.
    if (it == valued.end() && !isControl) {
      error = "unknown option " + args[i];
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      // Advancing `i` keeps the value from being read as the next flag; it is taken as it stands,
      // even when it starts with dashes.
      value = args[++i];
    }
    if (isControl) {
      // At most five digits, so std::stoi cannot overflow or throw: "99999" converts and then
      // fails the range check, while "-1" and an empty value fail here.
      const bool digits =
          !value.empty() && value.size() <= 5 &&
          std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
      if (!digits || std::stoi(value) > 65535) {
        error = "--control needs a port number 0..65535, not \"" + value + "\"";
        return false;
      }
      options.controlPort = std::stoi(value);
      continue;
    }
    // An empty field means that the caller fills in its default, so an explicit empty value such
    // as "--temp=" is refused.
    if (value.empty()) {
      error = flag + " needs a non-empty value";
      return false;
    }
    *it->second = value;
  }
  std::transform(options.platform.begin(), options.platform.end(), options.platform.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return true;
}

}  // namespace velk
