// The small pure pieces of the Qt backend: edit diffs, command line, mail links, WAV files,
// bundled fonts.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtEndian>

#include "event_loop.h"
#include "platform/qt/qt_options.h"
#include "platform/qt/qt_push_location.h"
#include "platform/qt/qt_system.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_text_edit_diff.h"
#include "platform/qt/qt_wav_writer.h"

namespace velk {
namespace {

// Checks the backend's small building blocks one at a time, mostly with tables of inputs and
// expected results. The text helpers, option parser and location reader are called directly and
// compared value by value. The system, push and WAV objects are taken through short sequences of
// calls, because there the order matters: one suspend per resume, ids that arrive through the
// event loop, a file that appears only after finish().
TEST(DiffText, FindsTheSingleChange) {
  struct Case {
    const char* before;
    const char* after;
    const char* inserted;
    int start;
  };
  // Start positions count whole characters: x typed after an emoji starts at 1, although QString
  // stores the emoji as two units. In the replaced selection the common start "hel" gives 3 and
  // everything after it counts as inserted.
  const Case cases[] = {
      {"", "a", "a", 0},
      {"abc", "abcd", "d", 3},          // typed at the end
      {"abcd", "abc", "", 3},           // backspace
      {"abc", "aXbc", "X", 1},          // typed inside
      {"aaa", "aaaa", "a", 3},          // repeated letters: the change is at the end
      {"hello", "help me", "p me", 3},  // replaced a selection
      {"x", "x\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 1},  // an emoji is one character
      {"\xF0\x9F\x98\x80y", "\xF0\x9F\x98\x80xy", "x", 1},
      {"\xd8\xb3\xd9\x84", "\xd8\xb3\xd9\x84\xd8\xa7", "\xd8\xa7", 2},
  };
  for (const Case& c : cases) {
    const TextChange change = diffText(QString::fromUtf8(c.before), QString::fromUtf8(c.after));
    EXPECT_EQ(change.inserted.toStdString(), c.inserted) << c.before << " -> " << c.after;
    EXPECT_EQ(change.startPosition, c.start) << c.before << " -> " << c.after;
  }
}

TEST(IsolateSignedNumbers, KeepsThePlusInFrontOfItsDigitsOnly) {
  // Unicode's left-to-right isolate and the mark that ends it. Between them a number keeps its
  // plus in front even inside right-to-left text.
  const std::string lri = "\u2066", pdi = "\u2069";
  struct Case {
    std::string text;
    std::string drawn;
  };
  // A plus with a space, a letter or another plus after it is left alone, so in "++4" only the
  // second one is wrapped. Text without a signed number comes back unchanged.
  const Case cases[] = {
      {"\u0648\u0627\u062a\u0633\u0627\u0628: +962791234567",
       "\u0648\u0627\u062a\u0633\u0627\u0628: " + lri + "+962791234567" + pdi},
      {"+1 +22", lri + "+1" + pdi + " " + lri + "+22" + pdi},
      {"a+b 1+ + 3 ++4", "a+b 1+ + 3 +" + lri + "+4" + pdi},  // only a sign right before digits
      {"", ""},
      {"+", "+"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isolateSignedNumbers(QString::fromStdString(c.text)).toStdString(), c.drawn)
        << c.text;
  }
}

TEST(ParseOptions, AcceptsEveryFlagAndRejectsMistakes) {
  QtOptions o;
  std::string error;
  // Values come both as the next argument and after an equals sign, and both forms must work side
  // by side in one command line.
  ASSERT_TRUE(parseOptions({"--config",
                            "a.ini",
                            "--documents=/d",
                            "--temp",
                            "/t",
                            "--device-id",
                            "dev 1",
                            "--model",
                            "Pixel",
                            "--platform",
                            "Android",
                            "--headless",
                            "--control",
                            "0",
                            "--assets",
                            "/a",
                            "--print-startup-time",
                            "--camera-image",
                            "/c.png",
                            "--microphone=/m.wav"},
                           o, error))
      << error;
  EXPECT_EQ(o.configPath, "a.ini");
  EXPECT_EQ(o.documentsDir, "/d");
  EXPECT_EQ(o.tempDir, "/t");
  EXPECT_EQ(o.deviceId, "dev 1");
  EXPECT_EQ(o.model, "Pixel");
  EXPECT_EQ(o.platform, "android");  // reported lower-cased
  EXPECT_TRUE(o.headless);
  // 0 is an accepted port and differs from -1, which stands when the flag is absent.
  EXPECT_EQ(o.controlPort, 0);
  EXPECT_EQ(o.assetDir, "/a");
  EXPECT_TRUE(o.printStartupTime);
  EXPECT_EQ(o.cameraImage, "/c.png");
  EXPECT_EQ(o.microphoneWav, "/m.wav");

  QtOptions defaults;
  ASSERT_TRUE(parseOptions({}, defaults, error));
  EXPECT_EQ(defaults.platform, "linux");
  EXPECT_EQ(defaults.controlPort, -1);
  EXPECT_FALSE(defaults.headless);

  // In turn: a missing value, a port above 65535, trailing letters, a negative port even though -1
  // is the default, a missing value again, an unknown flag, a value for a flag that takes none,
  // and an empty value.
  const std::vector<std::vector<std::string>> bad = {
      {"--control"}, {"--control", "70000"}, {"--control", "12ab"}, {"--control", "-1"},
      {"--config"},  {"--nonsense"},         {"--headless=1"},      {"--model", ""},
  };
  for (const auto& args : bad) {
    QtOptions x;
    // Cleared each time, so the message checked below must come from this call.
    error.clear();
    EXPECT_FALSE(parseOptions(args, x, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(QtSystemLinks, RecordsEveryLinkInOrderAndEncodesMailForms) {
  QtSystem system({"dev", "model", "linux"}, /*headless=*/true);
  EXPECT_TRUE(system.openUrl("https://velk.app/get"));
  // Refused, yet it still takes its place in the list, which is why three links are expected.
  EXPECT_FALSE(system.openUrl("not a link"));
  EXPECT_TRUE(system.showMailForm("help@velk.app", "Hi & bye", "a=b c\nd"));
  ASSERT_EQ(system.openedLinks().size(), 3u);
  EXPECT_EQ(system.openedLinks()[0], "https://velk.app/get");
  EXPECT_EQ(system.openedLinks()[1], "not a link");
  // An unencoded & in the subject would start a new field of the link, so it becomes %26. Spaces
  // become %20 and the line break %0A.
  EXPECT_EQ(system.openedLinks()[2],
            "mailto:help@velk.app?subject=Hi%20%26%20bye&body=a%3Db%20c%0Ad");
}

TEST(QtSystemLifecycle, BackKeyOnlyOnAndroidAndWindowsAndSuspendOncePerResume) {
  int backs = 0, suspends = 0, resumes = 0;
  QtSystem linux({"d", "m", "linux"}, true);
  linux.onBackKey([&] { return ++backs > 0; });
  // The handler must not run at all: the three systems share one counter, and it has to be exactly
  // 1 after the next press.
  EXPECT_FALSE(linux.pressBack());
  QtSystem win({"d", "m", "win"}, true);
  win.onBackKey([&] { return ++backs > 0; });
  EXPECT_TRUE(win.pressBack());
  EXPECT_EQ(backs, 1);
  backs = 0;
  QtSystem android({"d", "m", "android"}, true);
  android.onBackKey([&] { return ++backs > 0; });
  android.onSuspend([&] { ++suspends; });
  android.onResume([&] { ++resumes; });
  EXPECT_TRUE(android.pressBack());
  EXPECT_EQ(backs, 1);
  // Repeats are ignored: the first suspend counts, the second does not, one of the two resumes
  // counts, and the last suspend counts again. That makes 2 and 1.
  android.suspend();
  android.suspend();
  android.resume();
  android.resume();
  android.suspend();
  EXPECT_EQ(suspends, 2);
  EXPECT_EQ(resumes, 1);
}

TEST(QtPush, ReportsOnlyAConfiguredId) {
  std::vector<std::string> ids;
  // An empty id means that none is configured; its callback must never run, not even with an empty
  // string.
  QtPush none("");
  none.init("app", "123", nullptr);
  none.requestIds([&](const std::string& id, const std::string&) { ids.push_back(id); });
  QtPush configured("test-reg-1");
  configured.init("app", "123", nullptr);
  configured.requestIds([&](const std::string& id, const std::string&) { ids.push_back(id); });
  EXPECT_TRUE(ids.empty()) << "reported later, not from inside requestIds";
  testing::spin();
  // Both objects were asked, but only the configured one answers.
  EXPECT_EQ(ids, std::vector<std::string>{"test-reg-1"});
}

TEST(QtLocation, FixedPositionOrNone) {
  EXPECT_TRUE(QtLocation("24.7136, 46.6753").fix().ok);
  // Latitude comes first and longitude second, and the space after the comma is optional.
  EXPECT_DOUBLE_EQ(QtLocation("24.7136,46.6753").fix().longitude, 46.6753);
  // Besides missing or unreadable numbers this covers a latitude above 90, a longitude above 180
  // and a third number.
  for (const char* bad : {"", "24.7", "a,b", "91,0", "0,181", "1,2,3"}) {
    EXPECT_FALSE(QtLocation(bad).fix().ok) << bad;
  }
}

// The first letter with a direction decides; the screen's direction only when there is none.
TEST(ReadingDirection, FollowsTheFirstLetterElseTheScreen) {
  const struct {
    const char* text;
    bool screenRightToLeft;
    Qt::LayoutDirection expected;
  } cases[] = {
      {"\u0633\u0627\u0645\u064a \u0627\u0644\u0642\u0627..", false, Qt::RightToLeft},
      {"Fadi Al-Mut..", true, Qt::LeftToRight},
      {"22 \u0633\u0646\u0629", false, Qt::RightToLeft},
      {"191 cm", true, Qt::LeftToRight},
      {"(\u0627\u0644\u0633\u0628\u062a).", false, Qt::RightToLeft},
      {"??? 5", true, Qt::RightToLeft},
      {"??? 5", false, Qt::LeftToRight},
      {"", true, Qt::RightToLeft},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readingDirection(QString::fromUtf8(c.text), c.screenRightToLeft), c.expected)
        << c.text << " on a " << (c.screenRightToLeft ? "right-to-left" : "left-to-right")
        << " screen";
  }
}

TEST(WavWriter, HeaderMatchesTheDataAndOnlyFinishedFilesAppear) {
  QTemporaryDir dir;
  const QString path = dir.filePath("voice.wav");
  WavWriter w;
  ASSERT_TRUE(w.open(path, 22050, 1, 16));
  EXPECT_FALSE(QFile::exists(path)) << "the name appears only when the file is complete";
  const QByteArray samples(1000, '\x01');
  ASSERT_TRUE(w.write(samples.constData(), samples.size()));
  // A second write must append: 1000 + 234 = 1234 bytes, the count the header has to show.
  ASSERT_TRUE(w.write(samples.constData(), 234));
  ASSERT_TRUE(w.finish());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray data = f.readAll();
  ASSERT_EQ(data.size(), 44 + 1234);
  EXPECT_EQ(data.left(4), "RIFF");
  // The size leaves out the first 8 bytes of the file: 44 - 8 + 1234 = 1270.
  EXPECT_EQ(qFromLittleEndian<quint32>(data.constData() + 4), 36u + 1234u);
  EXPECT_EQ(data.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(qFromLittleEndian<quint16>(data.constData() + 22), 1);       // channels
  EXPECT_EQ(qFromLittleEndian<quint32>(data.constData() + 24), 22050u);  // sample rate
  // 22050 samples x 1 channel x 2 bytes.
  EXPECT_EQ(qFromLittleEndian<quint32>(data.constData() + 28), 44100u);  // byte rate
  EXPECT_EQ(qFromLittleEndian<quint16>(data.constData() + 34), 16);
  EXPECT_EQ(data.mid(36, 4), "data");
  EXPECT_EQ(qFromLittleEndian<quint32>(data.constData() + 40), 1234u);
  // No working file may remain beside the finished one.
  EXPECT_FALSE(QFile::exists(path + ".part"));

  // An abandoned recording leaves nothing behind.
  {
    // Goes out of scope without finish(), so its destructor has to discard what was written.
    WavWriter gone;
    ASSERT_TRUE(gone.open(dir.filePath("gone.wav"), 8000, 1, 16));
    gone.write(samples.constData(), 10);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"voice.wav"});
}

TEST(BundledFonts, LoadsTheFontFilesOfTheAssetFolderAndSkipsBrokenOnes) {
  QTemporaryDir assets;
  ASSERT_TRUE(assets.isValid());
  // The result is the number of fonts loaded, and a missing folder counts as 0 rather than as an
  // error.
  EXPECT_EQ(loadBundledFonts(assets.path().toStdString()), 0);  // no fonts folder
  ASSERT_TRUE(QDir(assets.path()).mkdir("fonts"));
  const QString source = "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf";
  // The test needs a real font file from the machine; without it the rest cannot be checked.
  if (!QFile::exists(source)) GTEST_SKIP() << "fonts-crosextra-carlito is not installed";
  ASSERT_TRUE(QFile::copy(source, assets.path() + "/fonts/Carlito-Bold.ttf"));
  // It has the right extension but no font data, so it will be tried and must fail without
  // stopping the other file.
  QFile broken(assets.path() + "/fonts/broken.ttf");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a font");
  // Closing writes the bytes out before the folder is read.
  broken.close();
  EXPECT_EQ(loadBundledFonts(assets.path().toStdString()), 1);
  // The count alone would not show that Qt can now find the font by its family name.
  EXPECT_TRUE(QFontDatabase::families().contains("Carlito"));
}

}  // namespace
}  // namespace velk
