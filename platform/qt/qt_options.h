#pragma once
// The app's command line. Values left empty are filled by the caller from its defaults.
#include <string>
#include <vector>

namespace velk {

struct QtOptions {
  std::string configPath;
  std::string documentsDir;
  std::string tempDir;
  std::string assetDir;
  std::string deviceId;
  std::string model;
  std::string platform = "linux";  // lower-cased as the app reports it
  // A camera that hands this image for every photo taken (a device without one: tests).
  std::string cameraImage;
  // A microphone that hears this 16-bit PCM WAV file, over and over, instead of the system's
  // input device (a machine without one: tests).
  std::string microphoneWav;
  bool headless = false;
  int controlPort = -1;  // -1: no control interface; 0: any free port
  bool printStartupTime = false;
  bool help = false;
};

// Parses `args` (without the program name). False with `error` set on an unknown flag, a
// missing value or a port that is not 0..65535.
bool parseOptions(const std::vector<std::string>& args, QtOptions& options, std::string& error);

// The usage text printed by --help.
std::string usageText();

}  // namespace velk
