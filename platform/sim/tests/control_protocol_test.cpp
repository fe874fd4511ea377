// The control interface over the sim: every operation, its errors, and junk on the wire.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/image_header.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

using nlohmann::json;

// Builds one screen for all the tests: a title with an id, a tappable image and text, one
// invisible text, one text far outside the canvas, a checkbox and an image button. The tap and
// release callbacks append to log, so a test can tell which object received the input.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Group& root = *newGroup(sim.stage.root());
    Text* title = newText(root, {.text = "Select Language", .x = 540, .y = 100, .fontSize = 60});
    title->setId("title");
    Image* flag = newImage(root, "images/flags/eg.png", 100, 60);
    flag->setPosition(200, 400);
    // push_back returns nothing, so the comma operator supplies the true that the tap handler
    // returns.
    flag->setOnTap([this] { return log.push_back("flag"), true; });
    Text* name = newText(root, {.text = "Egypt", .x = 400, .y = 400, .fontSize = 60});
    name->setOnTap([this] { return log.push_back("name"), true; });
    hidden = newText(root, {.text = "Hidden", .x = 540, .y = 600, .fontSize = 60});
    hidden->setVisible(false);
    // Visible but far to the left, so that its position alone must keep it out of the tree.
    newText(root, {.text = "Off canvas", .x = -5000, .y = 600});
    box = newCheckBox(root, {.sheet = "images/general/chk1.png",
                             .frameWidth = 49,
                             .frameHeight = 48,
                             .x = 100,
                             .y = 800});
    box->setId("voice");
    newImageButton(root, {.defaultImage = "images/basket/bt11.png",
                          .x = 540,
                          .y = 1000,
                          .width = 300,
                          .height = 100,
                          .label = "Accept",
                          .onRelease = [this] { log.push_back("accept"); }});
  }

  // Fetches a new tree on each call, so a lookup made after a tap shows the changed state. The
  // first match wins, and no match gives a null json that callers test with is_null.
  json objectWith(const std::string& key, const std::string& value) {
    json tree = sim.control({{"op", "tree"}});
    for (const json& o : tree["objects"]) {
      if (o[key] == value) return o;
    }
    return nullptr;
  }

  SimPlatform sim;
  std::vector<std::string> log;
  Text* hidden = nullptr;
  CheckBox* box = nullptr;
};

// Checks both what the tree contains and what it leaves out, together with the fields that depend
// on the kind of object.
TEST_F(ControlTest, TreeListsWhatIsShownWithGeometry) {
  json reply = sim.control({{"op", "tree"}});
  ASSERT_EQ(reply["ok"], true);
  json title = objectWith("id", "title");
  ASSERT_FALSE(title.is_null());
  EXPECT_EQ(title["kind"], "text");
  EXPECT_EQ(title["text"], "Select Language");
  // 15 code points * 30 wide, 72 high, centred on (540, 100).
  EXPECT_DOUBLE_EQ(title["w"].get<double>(), 450);
  // The reply gives the top left corner, so half the size is taken off the centre: x is 315 and y
  // is 64.
  EXPECT_DOUBLE_EQ(title["x"].get<double>(), 540 - 225);
  EXPECT_DOUBLE_EQ(title["y"].get<double>(), 100 - 36);
  EXPECT_EQ(title["tappable"], false);
  // A text has no "checked" key at all, which differs from the false that an unticked checkbox
  // reports below.
  EXPECT_FALSE(title.contains("checked"));
  json flag = objectWith("image", "images/flags/eg.png");
  EXPECT_EQ(flag["kind"], "image");
  EXPECT_EQ(flag["tappable"], true);
  EXPECT_TRUE(objectWith("text", "Hidden").is_null());
  EXPECT_TRUE(objectWith("text", "Off canvas").is_null());
  json voice = objectWith("id", "voice");
  EXPECT_EQ(voice["kind"], "checkbox");
  EXPECT_EQ(voice["checked"], false);
  // A button is found by its label, which the tree reports under "text" like the content of a
  // plain text.
  EXPECT_EQ(objectWith("text", "Accept")["kind"], "button");
}

// Taps by text, image path, point and id. The log is cleared before each table case and compared
// as a whole, so a tap that also reached a second logging object would fail.
TEST_F(ControlTest, TapByEachSelector) {
  struct Case {
    json request;
    std::string logged;
  };
  // The last case names no object: it taps the point where SetUp placed the flag.
  for (const Case& c : {Case{{{"op", "tap"}, {"text", "Egypt"}}, "name"},
                        Case{{{"op", "tap"}, {"image", "images/flags/eg.png"}}, "flag"},
                        Case{{{"op", "tap"}, {"text", "Accept"}}, "accept"},
                        Case{{{"op", "tap"}, {"x", 200}, {"y", 400}}, "flag"}}) {
    log.clear();
    json reply = sim.control(c.request);
    EXPECT_EQ(reply["ok"], true) << c.request.dump();
    EXPECT_EQ(log, (std::vector<std::string>{c.logged})) << c.request.dump();
  }
  // The checkbox has no logging callback, so it stays out of the table and is checked through its
  // own state and through the tree.
  EXPECT_EQ(sim.control({{"op", "tap"}, {"id", "voice"}})["ok"], true);
  EXPECT_EQ(sim.byId("voice"), box);
  EXPECT_EQ(sim.byId("nothing"), nullptr);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(objectWith("id", "voice")["checked"], true);
}

// A bad request must come back as a reply with ok false and an error string, not as an exception
// or a silent success.
TEST_F(ControlTest, MalformedAndImpossibleRequests) {
  // The cases go from a broken envelope (not an object, or an op that is missing, unknown or not a
  // string), through missing or mistyped arguments, to well-formed requests that the screen cannot
  // meet, such as pressing a button with no alert open or typing into a field that does not exist.
  for (const json& bad :
       {json::array(), json{{"op", 3}}, json{{"nop", "x"}}, json{{"op", "fly"}},
        json{{"op", "tap"}}, json{{"op", "tap"}, {"text", "Hidden"}},
        json{{"op", "tap"}, {"text", "Select Language"}},  // not tappable
        json{{"op", "tap"}, {"x", 1}}, json{{"op", "tap"}, {"x", "1"}, {"y", 2}},
        json{{"op", "tap"}, {"x", 1000}, {"y", 1900}}, json{{"op", "press"}, {"button", 0}},
        json{{"op", "press"}, {"button", "0"}}, json{{"op", "type"}, {"field", "x"}},
        json{{"op", "type"}, {"field", "x"}, {"text", "t"}}, json{{"op", "key"}, {"key", "home"}},
        json{{"op", "screenshot"}}}) {
    json reply = sim.control(bad);
    EXPECT_EQ(reply["ok"], false) << bad.dump();
    EXPECT_TRUE(reply["error"].is_string()) << bad.dump();
  }
}

// Runs through the operations that do not aim at stage objects, changing the state through the sim
// and reading it back through the protocol, or the other way round.
TEST_F(ControlTest, SceneAlertsFieldsKeysLinks) {
  sim.sceneName = [] { return std::string("language"); };
  EXPECT_EQ(sim.control({{"op", "scene"}})["scene"], "language");
  EXPECT_TRUE(sim.control({{"op", "alert"}})["alert"].is_null());
  // Starts at -1, which is no button index, so that a callback that did not run cannot pass for a
  // press.
  int pressed = -1;
  sim.ui.showAlert("T", "M", {"Yes", "No"}, [&](int b) { pressed = b; });
  json alert = sim.control({{"op", "alert"}})["alert"];
  EXPECT_EQ(alert, (json{{"title", "T"}, {"message", "M"}, {"buttons", {"Yes", "No"}}}));
  // Buttons count from 0, so index 1 is "No".
  EXPECT_EQ(sim.control({{"op", "press"}, {"button", 1}})["ok"], true);
  EXPECT_EQ(pressed, 1);

  std::string typed;
  auto field = sim.ui.createTextInput({.frame = {140, 300, 800, 120}, .id = "msg"},
                                      [&](const TextInputEvent& e) {
                                        // Only the submitted phase is stored, so typed stays empty
                                        // after the "type" request and is filled by "submit".
                                        if (e.phase == TextInputEvent::Phase::Submitted)
                                          typed = e.text;
                                      });
  EXPECT_EQ(sim.control({{"op", "type"}, {"field", "msg"}, {"text", "hello"}})["ok"], true);
  // Typing has also focused the field, and its frame comes back with the numbers it was created
  // with.
  EXPECT_EQ(sim.control({{"op", "fields"}})["fields"], (json::array({{{"id", "msg"},
                                                                      {"text", "hello"},
                                                                      {"focused", true},
                                                                      {"x", 140},
                                                                      {"y", 300},
                                                                      {"w", 800},
                                                                      {"h", 120}}})));
  EXPECT_EQ(sim.control({{"op", "submit"}, {"field", "msg"}})["ok"], true);
  EXPECT_EQ(typed, "hello");

  bool back = false, suspended = false;
  // The assignment is also the return value, so the handler reports the key as taken.
  sim.system.onBackKey([&] { return back = true; });
  sim.system.onSuspend([&] { suspended = true; });
  EXPECT_EQ(sim.control({{"op", "key"}, {"key", "back"}})["ok"], true);
  EXPECT_EQ(sim.control({{"op", "suspend"}})["ok"], true);
  EXPECT_TRUE(back && suspended);
  sim.system.openUrl("https://one");
  sim.system.openUrl("https://two");
  EXPECT_EQ(sim.control({{"op", "opened"}})["links"], (json{"https://one", "https://two"}));

  std::string shot = sim.temporaryDir + "/shot.png";
  EXPECT_EQ(sim.control({{"op", "screenshot"}, {"path", shot}})["ok"], true);
  // The size is read from the written file, so an ok reply without an image on disk would fail
  // here.
  auto size = imageSizeOfFile(shot);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 1080);
}

// A finger moving up by 300 scrolls the content forward by the same 300, with nothing lost to a
// drag threshold.
TEST_F(ControlTest, DragScrollsAScrollView) {
  ScrollView* list =
      newScrollView(sim.stage.root(), {.x = 540, .y = 1500, .width = 1000, .height = 400});
  // Content 2000 high in a view 400 high leaves ample room, so the 300 is not cut short at the end
  // of the list.
  newRect(list->content(), 500, 1000, 1000, 2000);
  EXPECT_EQ(sim.control({{"op", "drag"}, {"x", 540}, {"y", 1600}, {"dx", 0}, {"dy", -300}})["ok"],
            true);
  EXPECT_DOUBLE_EQ(list->scrollY(), 300);
  // Both dx and dy are missing here, and the request is refused instead of being taken as a drag
  // of zero.
  EXPECT_EQ(sim.control({{"op", "drag"}, {"x", 540}, {"y", 1600}})["ok"], false);
}

// Feeds the reader in chunks that do not match line ends, as a socket may deliver them. Input is
// held until its newline arrives, and the replies come back in the order of the lines.
TEST_F(ControlTest, LineReaderSplitsJoinsAndSurvivesJunk) {
  ControlLineReader reader(sim.controlProtocol);
  std::vector<std::string> out = reader.feed("{\"op\":\"sce");
  EXPECT_TRUE(out.empty());
  // Completes the "scene" request begun above. The carriage return does no harm, the empty and the
  // blank line get no reply, and the last piece stays buffered, which leaves four replies: scene,
  // junk, array, tree.
  out = reader.feed("ne\"}\r\n\n   \nnot json\n[1,2]\n{\"op\":\"tree\"}\n{\"op\"");
  ASSERT_EQ(out.size(), 4u);
  for (const std::string& line : out) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one reply, one line";
  }
  EXPECT_EQ(json::parse(out[0])["ok"], true);
  EXPECT_EQ(json::parse(out[1])["ok"], false);
  EXPECT_EQ(json::parse(out[2])["ok"], false);
  EXPECT_EQ(json::parse(out[3])["ok"], true);
  // An endless line is dropped, and the reader recovers at its end.
  out = reader.feed(std::string(ControlLineReader::kMaxLine + 10, 'x'));
  // The x's join the piece left over from the previous feed as one line beyond the limit. Nothing
  // is answered until its newline comes, and then there is a single error.
  EXPECT_TRUE(out.empty());
  out = reader.feed("\n{\"op\":\"scene\"}\n");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(json::parse(out[0])["error"], "line too long");
  EXPECT_EQ(json::parse(out[1])["ok"], true);
}

TEST_F(ControlTest, InvalidUtf8InTextsIsReplacedNotThrown) {
  // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and cannot continue it. By default the
  // json library throws when it dumps such a string, so dumpReply has to handle it for the reply
  // to be valid JSON.
  newText(sim.stage.root(), {.text = std::string("bad \xC3\x28 text"), .x = 540, .y = 1500});
  std::string line = dumpReply(sim.control({{"op", "tree"}}));
  EXPECT_TRUE(json::accept(line));
}

}  // namespace
}  // namespace velk
