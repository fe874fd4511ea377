// Short, soft cues synthesised with sox: each recipe is a row of notes (plucks and
// sines, optionally gliding), rendered note by note, joined, given a little room and
// levelled; .mp3 files are then encoded with lame.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "tools/assets/gen/drawers.h"

namespace velk::assets {
namespace {

// Turns a named recipe into a finished sound file by running command-line tools. makeSound finds
// the recipe, has sox render each Note to its own WAV in a temporary folder, then has sox join the
// parts in order, add the optional reverb and set the level. An MP3 target takes one more step
// through lame. Each command goes through run, which waits for it and puts its message in error on
// failure. The target is replaced only at the end, by renaming a file built beside it.
struct Note {
  double seconds;
  std::vector<QString> tones;  // sox synth arguments, e.g. "pluck 880" or "sine 300-900"
};

// Reverb is on unless a recipe ends with an explicit false, as beep, heartbeat and pop do.
struct Recipe {
  std::vector<Note> notes;
  bool reverb = true;
};

// An empty tone list is a rest.
const std::map<std::string, Recipe>& recipes() {
  // Built on the first call and kept for the life of the program, so iterators into it stay valid
  // between calls.
  static const std::map<std::string, Recipe> table = {
      {"beep", {{{0.07, {"sine 880"}}, {0.02, {}}, {0.11, {"sine 1320"}}}, false}},
      {"chime",
       {{{0.11, {"pluck 1046.5"}},
         {0.11, {"pluck 1318.5"}},
         {0.11, {"pluck 1568"}},
         {0.55, {"pluck 2093", "pluck 1568"}}}}},
      {"giggle",
       {{{0.06, {"sine 1318"}},
         {0.03, {}},
         {0.06, {"sine 1568"}},
         {0.03, {}},
         {0.06, {"sine 1397"}},
         {0.03, {}},
         {0.06, {"sine 1760"}},
         {0.03, {}},
         {0.1, {"sine 1568"}}}}},
      {"heartbeat",
       {{{0.12, {"sine 90-60"}},
         {0.06, {}},
         {0.16, {"sine 80-50"}},
         {0.3, {}},
         {0.12, {"sine 90-60"}},
         {0.06, {}},
         {0.16, {"sine 80-50"}}},
        false}},
      {"sparkle",
       {{{0.05, {"pluck 2637"}},
         {0.05, {"pluck 2349"}},
         {0.05, {"pluck 2093"}},
         {0.05, {"pluck 1760"}},
         {0.3, {"pluck 2637", "pluck 1760"}}}}},
      {"pop", {{{0.09, {"sine 320-1400"}}, {0.05, {}}}, false}},
      {"sigh", {{{0.55, {"triangle 660-330"}}}}},
      {"swoosh", {{{0.4, {"pinknoise"}}}}},
      {"surprise", {{{0.22, {"sine 300-1200"}}, {0.25, {"pluck 1200"}}}}},
      {"ponder", {{{0.18, {"triangle 440"}}, {0.08, {}}, {0.3, {"triangle 523-494"}}}}},
      {"ding", {{{0.7, {"pluck 1760", "pluck 2637"}}}}},
      {"harp",
       {{{0.09, {"pluck 523"}},
         {0.09, {"pluck 659"}},
         {0.09, {"pluck 784"}},
         {0.09, {"pluck 1046"}},
         {0.09, {"pluck 1318"}},
         {0.45, {"pluck 1568"}}}}},
      {"bells", {{{0.35, {"pluck 1046", "pluck 1568"}}, {0.6, {"pluck 1318", "pluck 2093"}}}}},
  };
  return table;
}

// Arguments go to the tool as a list, without a shell, so spaces in paths need no quoting.
bool run(const QString& tool, const QStringList& args, QString& error) {
  QProcess proc;
  proc.start(tool, args);
  if (!proc.waitForStarted(10000)) {
    error = tool + " could not be started (is it installed?)";
    return false;
  }
  proc.waitForFinished(30000);
  // A crash and a non-zero exit code both count as failure, and the tool's own stderr becomes the
  // message.
  if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
    error = tool + " failed: " + QString::fromLocal8Bit(proc.readAllStandardError()).trimmed();
    return false;
  }
  return true;
}

}  // namespace

bool makeSound(const AssetEntry& e, const QString& outFile, QString& error) {
  auto it = recipes().find(e.arg);
  if (it == recipes().end()) {
    error = "unknown sound recipe '" + QString::fromStdString(e.arg) + "'";
    return false;
  }
  // Removed with its contents when the function returns, on the error paths too.
  QTemporaryDir tmp;
  if (!tmp.isValid()) {
    error = "no temporary folder";
    return false;
  }
  QStringList parts;
  int index = 0;
  for (const Note& note : it->second.notes) {
    QString part = tmp.filePath(QString("n%1.wav").arg(index++));
    QString secs = QString::number(note.seconds, 'f', 3);
    // Rests and notes share one rate, channel count and bit depth, because sox joins only inputs
    // whose rate and channels match.
    QStringList args = {"-n", "-r", "44100", "-c", "1", "-b", "16", part};
    if (note.tones.empty()) {
      args << "trim"
           << "0" << secs;
    } else {
      // Several tones become several channels, which "remix -" mixes down to one. The fade-out
      // takes 80% of the note: a 0.55 s note fades over its last 0.44 s.
      args << "synth" << secs;
      for (const QString& tone : note.tones) args << tone.split(' ');
      // Soft attack and a long release keep every note free of clicks.
      args << "remix"
           << "-"
           << "fade"
           << "q"
           << "0.004" << secs << QString::number(note.seconds * 0.8, 'f', 3) << "gain"
           << "-6";
    }
    if (!run("sox", args, error)) return false;
    parts << part;
  }
  // A WAV target is built beside outFile so that the final rename stays in one folder. The name
  // still ends in .wav, from which sox takes the format.
  QString wav = outFile.endsWith(".mp3") ? tmp.filePath("joined.wav") : outFile + ".tmp.wav";
  QStringList args = parts;
  args << "-b"
       << "16" << wav;
  // Room for the reverb's tail; every note already fades out on its own.
  if (it->second.reverb) {
    // The padding comes before the reverb so that its tail has 0.12 s to ring in, and the closing
    // "channels 1" keeps the result mono.
    args << "pad"
         << "0"
         << "0.12"
         << "reverb"
         << "25"
         << "50"
         << "40"
         << "channels"
         << "1";
  }
  // Levelling comes last because the reverb changes the peak; it ends at -4 dB.
  args << "norm"
       << "-4";
  if (!run("sox", args, error)) return false;
  if (outFile.endsWith(".mp3")) {
    QString tmpMp3 = outFile + ".tmp.mp3";
    if (!run("lame", {"--quiet", "-b", "96", wav, tmpMp3}, error)) return false;
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(outFile);
    return QFile::rename(tmpMp3, outFile) || (error = "cannot write " + outFile, false);
  }
  QFile::remove(outFile);
  return QFile::rename(wav, outFile) || (error = "cannot write " + outFile, false);
}

}  // namespace velk::assets
