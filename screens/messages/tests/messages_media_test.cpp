// Voice notes and photos on the messages screen: recording, uploading and sending with their
// names and kinds, playing at the kind's pitch, the failed upload, the camera and the library,
// received media downloaded under plain names only, and the photo viewer.
#include <gtest/gtest.h>

#include "core/wire/message_rows.h"
#include "messages_fixture.h"
#include "platform/sim/sim_files.h"
#include "screens/messages/media_names.h"

namespace velk::testing {
namespace {

// The two uploads differ by port, so these fragments keep voice notes and photos apart, both when
// a reply is served and when uploads() looks for them.
constexpr const char* kVoiceUpload = "18082/upload.php/";
constexpr const char* kPhotoUpload = "18083/upload.php/";

// Adds what the media tests share on top of the thread fixture: getting a recording under way, and
// picking the uploads out of the simulated traffic.
class MessagesMediaTest : public MessagesScreenTest {
 protected:
  // Taps record, accepts, lets the beep pass; returns the recording's file name.
  std::string startRecording() {
    // EXPECT is used throughout this helper because ASSERT needs a function that returns void, and
    // this one returns the name.
    EXPECT_TRUE(tapId("messages.record"));
    EXPECT_EQ(sim.ui.topAlert() ? sim.ui.topAlert()->message : "", "9/85");
    const auto playsBefore = sim.audio.plays().size();
    EXPECT_TRUE(sim.ui.press(0));
    // Ten milliseconds after the prompt is accepted the beep is sounding and the controls have
    // already given way to the stop button, although nothing is being recorded yet.
    sim.clock.advance(10);
    EXPECT_TRUE(shown("messages.stop"));
    EXPECT_FALSE(shown("messages.send"));
    EXPECT_FALSE(shown("messages.camera"));
    EXPECT_FALSE(shown("messages.voiceCheck"));
    EXPECT_EQ(sim.audio.plays().size(), playsBefore + 1) << "the beep";
    // Counted after the beep has begun, so that the one further stop can only come from the next
    // 990 ms, in which recording starts.
    const int stopAlls = sim.audio.stopAllCount();
    // Together with the 10 ms above this makes one second, by which the beep is cut off and the
    // recorder runs.
    sim.clock.advance(990);
    EXPECT_EQ(sim.audio.stopAllCount(), stopAlls + 1) << "the beep is stopped as recording starts";
    EXPECT_TRUE(sim.recorder.recording());
    // The name holds the second in which recording began, so it has to be worked out here, before
    // a test moves the clock on.
    return messages::recordingFileName("42", sim.clock.localNow());
  }
  std::vector<SimRequest> uploads(const std::string& to) {
    std::vector<SimRequest> out;
    for (const auto& r : sim.http.requests()) {
      // The kind is checked as well as the address, so a download or a post that happens to
      // contain the fragment is not counted as an upload.
      if (r.kind == SimRequest::Kind::Upload && r.url.find(to) != std::string::npos) {
        out.push_back(r);
      }
    }
    return out;
  }
};

// One state of the voice check box with what must follow from it: the kind code sent with the
// message and the pitch at which the note is played back. Unticked gives 3 and 1.6, ticked gives 5
// and the natural pitch 1.0.
struct VoiceKind {
  bool ticked;
  const char* kind;
  double pitch;
};

class VoiceKindTest : public MessagesMediaTest, public ::testing::WithParamInterface<VoiceKind> {};

INSTANTIATE_TEST_SUITE_P(Messages, VoiceKindTest,
                         ::testing::Values(VoiceKind{false, "3", 1.6}, VoiceKind{true, "5", 1.0}),
                         [](const auto& info) {
                           return info.param.ticked ? "Ticked" : "Unticked";
                         });

// Follows one voice note the whole way: record, upload, send, store, play. The file name ties the
// steps together and must be the same in the upload's header, the sent message, the log and the
// row's id.
TEST_P(VoiceKindTest, VoiceNoteIsRecordedUploadedAndSentWithTheKindOfTheCheckBox) {
  const VoiceKind c = GetParam();
  {
    openThread12();
    service.serve(kVoiceUpload, "ok");
    service.serve("/insertMsg", R"([{"F1":1}])");
    if (c.ticked) {
      // Ticked before recording, because the check box is hidden while a recording runs.
      ASSERT_TRUE(tapId("messages.voiceCheck"));
    }
    const std::string name = startRecording();
    // The countdown gives the seconds left of the twenty: 20 as the recorder starts, 17 after
    // three more seconds.
    EXPECT_EQ(textOf("messages.countdown"), "20");
    sim.clock.advance(3000);
    EXPECT_EQ(textOf("messages.countdown"), "17");
    ASSERT_TRUE(tapId("messages.stop"));
    sim.clock.advance(700);

    auto sent = uploads(kVoiceUpload);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("filename"), name);
    EXPECT_EQ(sent[0].contentType, "text/plain");
    EXPECT_EQ(sent[0].timeoutMs, 60000);
    EXPECT_EQ(sent[0].filePath, sim.files.path(Folder::Temporary, name));
    // The value joins sender, recipient, content and kind with "#". For an unticked box it reads
    // 42#12#, the file name, then #3.
    EXPECT_EQ(bodiesWith("/insertMsg", "I_U_C"),
              std::vector<std::string>{"42#12#" + name + "#" + c.kind});
    ChatLog log = readChatLog(sim.files, "12.chat.velk");
    ASSERT_EQ(log.rows.size(), 1u);
    EXPECT_EQ(log.rows[0].content, name);
    // The log must keep the kind too, since it decides the pitch when the row is played later.
    EXPECT_EQ(log.rows[0].givenKind, wire::messageKindOfCode(c.kind));
    EXPECT_TRUE(shown("messages.send")) << "the controls are back";
    EXPECT_FALSE(shown("messages.stop"));

    ASSERT_TRUE(tapId("messages.voice." + name));
    ASSERT_FALSE(sim.audio.playing().empty());
    // The member's own recording plays from where it was recorded, directly in the temporary
    // folder and not in chat-media, where received media go.
    EXPECT_EQ(sim.audio.playing().back().path, sim.files.path(Folder::Temporary, name));
    EXPECT_EQ(sim.audio.playing().back().pitch, c.pitch);
    // The tapped row is dimmed to half.
    EXPECT_EQ(byId("messages.voice." + name)->alpha(), 0.5);
  }
}

TEST_F(MessagesMediaTest, RecordingThatIsNotStoppedEndsByItselfAfterTwentySeconds) {
  openThread12();
  service.serve(kVoiceUpload, "ok");
  service.serve("/insertMsg", R"([{"F1":1}])");
  const std::string name = startRecording();
  // 19.9 s into the recording the last second is still running, so the countdown shows 1 and not
  // 0.
  sim.clock.advance(19900);
  EXPECT_TRUE(sim.recorder.recording());
  EXPECT_EQ(textOf("messages.countdown"), "1");
  // This brings the recording to 20.7 s: past the limit, with 700 ms over for the upload and the
  // send that follow without a tap.
  sim.clock.advance(800);
  EXPECT_FALSE(sim.recorder.recording());
  // The check box was left alone, hence kind 3.
  EXPECT_EQ(bodiesWith("/insertMsg", "I_U_C"), std::vector<std::string>{"42#12#" + name + "#3"});
}

TEST_F(MessagesMediaTest, StopDuringTheBeepRecordsAndSendsNothing) {
  openThread12();
  ASSERT_TRUE(tapId("messages.record"));
  ASSERT_TRUE(sim.ui.press(0));
  // 300 ms falls inside the second of the beep, before the recorder has started.
  sim.clock.advance(300);
  ASSERT_TRUE(tapId("messages.stop"));
  // Long enough for the rest of the beep and a full twenty-second recording, so a start still
  // pending after the stop would show up in the checks below.
  sim.clock.advance(25000);
  EXPECT_TRUE(sim.recorder.recordings().empty());
  EXPECT_FALSE(sim.recorder.recording());
  EXPECT_TRUE(requestsWith("upload.php").empty());
  EXPECT_TRUE(shown("messages.record"));
  EXPECT_FALSE(shown("messages.stop"));
}

TEST_F(MessagesMediaTest, WithoutAMicrophoneTheRecordControlSaysSo) {
  sim.recorder.setAvailable(false);
  openThread12();
  // The control is only faded, not disabled: the tap in the next line must still reach it to bring
  // up the explanation.
  EXPECT_LT(byId("messages.record")->alpha(), 1);
  ASSERT_TRUE(tapId("messages.record"));
  ASSERT_TRUE(sim.ui.topAlert());
  // In the member's language, a caption of our own.
  EXPECT_EQ(sim.ui.topAlert()->message, "9/100");
  // The captions are dropped while the first alert is still up; the next tap has to look the text
  // up anew and find none.
  state().captions.reset();
  ASSERT_TRUE(sim.ui.press(0));
  ASSERT_TRUE(tapId("messages.record"));
  // Without captions the English text stands in.
  EXPECT_NE(sim.ui.topAlert()->message.find("no microphone"), std::string::npos);
  ASSERT_TRUE(sim.ui.press(0));
  // Twice the length of the beep, so a recording wrongly begun behind the alert would be running
  // by now.
  sim.clock.advance(2000);
  EXPECT_FALSE(sim.recorder.recording());
  EXPECT_TRUE(shown("messages.send"));
}

// One way an upload can fail, for a voice note or a photo. A lost connection and an error status
// from the server must end alike, so the expectations hold for the four cases together. The name
// doubles as the name of the test case.
struct FailedUpload {
  const char* name;
  bool photo;
  SimResponse reply;
};

class FailedUploadTest : public MessagesMediaTest,
                         public ::testing::WithParamInterface<FailedUpload> {};

INSTANTIATE_TEST_SUITE_P(
    Messages, FailedUploadTest,
    ::testing::Values(FailedUpload{"VoiceNoConnection", false, SimResponse::noConnection()},
                      FailedUpload{"VoiceRefused", false, SimResponse::text("no", 500)},
                      FailedUpload{"PhotoNoConnection", true, SimResponse::noConnection()},
                      FailedUpload{"PhotoRefused", true, SimResponse::text("no", 413)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(FailedUploadTest, AlertsSendsNothingAndBringsTheControlsBack) {
  const FailedUpload& c = GetParam();
  {
    openThread12();
    service.serve(c.photo ? kPhotoUpload : kVoiceUpload, std::vector<SimResponse>{c.reply});
    // A photo is uploaded straight after the tap on the camera, while a voice note has to be
    // started and stopped first. From there on both take the same path.
    if (c.photo) {
      ASSERT_TRUE(tapId("messages.camera"));
    } else {
      startRecording();
      sim.clock.advance(2000);
      ASSERT_TRUE(tapId("messages.stop"));
    }
    sim.clock.advance(700);
    ASSERT_TRUE(sim.ui.topAlert());
    EXPECT_EQ(sim.ui.topAlert()->title, "Info");
    EXPECT_EQ(sim.ui.topAlert()->message, "Upload Failed!");
    EXPECT_EQ(sim.ui.topAlert()->buttons, std::vector<std::string>{"OK"});
    // The message is sent only after its upload has succeeded; otherwise the recipient would get
    // the name of a file the server does not have.
    EXPECT_TRUE(requestsWith("/insertMsg").empty());
    ASSERT_TRUE(sim.ui.press(0));
    // These are the controls that must return after the failure. If one stayed hidden, the member
    // could not try again or write a text instead.
    for (const char* id : {"messages.send", "messages.record", "messages.camera",
                           "messages.emoteButton", "messages.voiceCheck"}) {
      EXPECT_TRUE(shown(id)) << id;
    }
    EXPECT_FALSE(shown("messages.spinner"));
    // The thread's fetch brought no rows, so a log here could only come from an echo of the failed
    // message.
    EXPECT_FALSE(readDoc("messages/12.chat.velk"));
  }
}

TEST_F(MessagesMediaTest, CameraPhotoIsFittedRenderedUploadedSentAndOpensInTheViewer) {
  openThread12();
  service.serve(kPhotoUpload, "ok");
  service.serve("/insertMsg", R"([{"F1":1}])");
  sim.camera.setPhotoSize(3000, 1500);
  // Taken before the tap while the clock stands still, so both names carry the very second the
  // screen will use.
  const messages::PhotoNames names = messages::photoFileNames("42", sim.clock.localNow());
  ASSERT_TRUE(tapId("messages.camera"));
  sim.clock.advance(700);
  // The camera writes to the captured name and the renderer to the sent one. Being two files, the
  // original is not overwritten while the smaller picture is made from it.
  ASSERT_EQ(sim.camera.requests(),
            std::vector<std::string>{sim.files.path(Folder::Temporary, names.captured)});
  ASSERT_EQ(sim.renderer.renders().size(), 1u);
  const SimRender& render = sim.renderer.renders()[0];
  EXPECT_EQ(render.destPath, sim.files.path(Folder::Temporary, names.sent));
  EXPECT_EQ(render.quality, 80);
  const double threadWidth = byId("messages.thread")->localBox().w;
  // The picture keeps its shape: 3000 x 1500 is two to one, so the height must be half the width,
  // whatever width the thread has.
  EXPECT_NEAR(render.width, threadWidth - 50, 1) << "scaled down to the thread's width";
  EXPECT_NEAR(render.height, (threadWidth - 50) / 2, 1);

  auto sent = uploads(kPhotoUpload);
  ASSERT_EQ(sent.size(), 1u);
  // What is uploaded is the rendered file, so its name, not the captured one, must also stand in
  // the message and in the photo row's id.
  EXPECT_EQ(sent[0].header("filename"), names.sent);
  EXPECT_EQ(sent[0].contentType, "image/jpeg");
  EXPECT_EQ(bodiesWith("/insertMsg", "I_U_C"),
            std::vector<std::string>{"42#12#" + names.sent + "#2"});
  EXPECT_EQ(readChatLog(sim.files, "12.chat.velk").rows.at(0).givenKind, MessageKind::Photo);

  ASSERT_TRUE(tapId("messages.photo." + names.sent));
  EXPECT_TRUE(shown("messages.viewer"));
  EXPECT_FALSE(shown("messages.thread"));
  EXPECT_FALSE(shown("messages.report"));
  // The viewer is as wide as the canvas, unlike the photo in the thread, which was fitted to the
  // thread's width.
  EXPECT_NEAR(byId("messages.viewer")->visibleBounds().w, Stage::kCanvasWidth, 1);
  ASSERT_TRUE(tapId("messages.viewer"));
  // Closing takes time: at 400 ms the thread is still hidden, and by 600 ms it is back with its
  // report and block controls.
  sim.clock.advance(400);
  EXPECT_FALSE(shown("messages.thread"));
  sim.clock.advance(200);
  EXPECT_TRUE(shown("messages.thread"));
  EXPECT_TRUE(shown("messages.report"));
  EXPECT_TRUE(shown("messages.block"));
}

TEST_F(MessagesMediaTest, WithoutACameraThePermissionsAreAskedThenTheLibraryGivesThePhoto) {
  openThread12();
  service.serve(kPhotoUpload, "ok");
  service.serve("/insertMsg", R"([{"F1":1}])");
  sim.camera.setAvailable(false);
  ASSERT_TRUE(tapId("messages.camera"));
  sim.clock.advance(700);
  // Camera comes first, then storage, one request for each. With no camera to use, the photo
  // library is opened once and its photo takes the usual way through upload and send.
  ASSERT_EQ(sim.permissions.requests().size(), 2u);
  EXPECT_EQ(sim.permissions.requests()[0].permission, "Camera");
  EXPECT_EQ(sim.permissions.requests()[0].rationaleTitle, "Camera access required");
  EXPECT_EQ(sim.permissions.requests()[1].permission, "Storage");
  EXPECT_TRUE(sim.camera.requests().empty());
  EXPECT_EQ(sim.photos.requests().size(), 1u);
  ASSERT_EQ(bodiesWith("/insertMsg", "I_U_C").size(), 1u);

  // Cancelling the library sends nothing and leaves the controls usable.
  sim.photos.cancelNext();
  ASSERT_TRUE(tapId("messages.camera"));
  sim.clock.advance(700);
  // Still the one message from before. The text typed next makes it two, which shows that
  // cancelling left neither a half-sent photo nor a locked input bar.
  EXPECT_EQ(bodiesWith("/insertMsg", "I_U_C").size(), 1u);
  ASSERT_TRUE(sim.ui.type("messages.box", "hi"));
  ASSERT_TRUE(tapId("messages.send"));
  sim.clock.advance(700);
  EXPECT_EQ(bodiesWith("/insertMsg", "I_U_C").size(), 2u);
}

TEST_F(MessagesMediaTest, ReceivedMediaAreDownloadedUnderPlainNamesOnlyAndDrawnWhereTheyWait) {
  service.serve("18082/upload/v1.wav", silentWav(500));
  service.serve("18083/upload/p1.jpg", flatJpeg(400, 300));
  // Four rows, of which two carry plain names and two carry names with a path in them. Only the
  // first two may cause a download, but the log must end up with four.
  openThread12(
      R"([{"ID":70,"the_Msg":"v1.wav","Sender_ID":12,"User_ID":42,"Sent_Date":"d","Msg_Type":3},)"
      R"({"ID":71,"the_Msg":"p1.jpg","Sender_ID":12,"User_ID":42,"Sent_Date":"d","Msg_Type":2},)"
      R"({"ID":72,"the_Msg":"../cred.velk","Sender_ID":12,"User_ID":42,"Msg_Type":5},)"
      R"({"ID":73,"the_Msg":"a/b.jpg","Sender_ID":12,"User_ID":42,"Msg_Type":2}])");
  std::vector<std::string> downloads;
  for (const auto& r : sim.http.requests()) {
    if (r.kind == SimRequest::Kind::Download) downloads.push_back(r.url);
  }
  // The kind of the row picks the server: voice notes come from port 18082, photos from 18083. The
  // comparison is exact, so a request for either of the other two names would fail it.
  EXPECT_EQ(downloads, (std::vector<std::string>{"http://127.0.0.1:18082/upload/v1.wav",
                                                 "http://127.0.0.1:18083/upload/p1.jpg"}));
  EXPECT_TRUE(sim.find("9/102")) << "the new voice note's label, a caption of our own";
  EXPECT_TRUE(shown("messages.voice.v1.wav"));
  EXPECT_TRUE(shown("messages.photo.p1.jpg"));
  EXPECT_FALSE(byId("messages.photo.a/b.jpg"));
  EXPECT_FALSE(shown("messages.spinner"));
  EXPECT_TRUE(shown("messages.send"));
  EXPECT_EQ(readChatLog(sim.files, "12.chat.velk").rows.size(), 4u) << "every row is stored";
  // The rows are marked read with a single update, not one per row.
  EXPECT_EQ(bodiesWith(kMarkRead, "QueryValueU").size(), 1u);
  ASSERT_TRUE(tapId("messages.voice.v1.wav"));
  // v1.wav came as kind 3 and so plays at the raised pitch, as an unticked note of the member's
  // own does.
  EXPECT_EQ(sim.audio.playing().back().pitch, 1.6);

  // Opened again: the history draws both; the unsafe voice row is drawn but never played.
  ASSERT_TRUE(tapId("messages.back"));
  sim.clock.advance(600);
  // The service now has nothing new, so whatever the thread shows after this comes from the log
  // and the files already downloaded.
  service.serve(kThreadFetch, "[]");
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(600);
  EXPECT_TRUE(shown("messages.voice.v1.wav"));
  EXPECT_TRUE(shown("messages.photo.p1.jpg"));
  const auto playsBefore = sim.audio.plays().size();
  // The id is the prefix "messages.voice." followed by the name "../cred.velk", hence the three
  // dots in a row.
  ASSERT_TRUE(tapId("messages.voice.../cred.velk"));
  EXPECT_EQ(sim.audio.plays().size(), playsBefore);
}

// Drawing and storing are separate here: the row needs its file to be drawn but goes into the log
// without it. The spinner must go and the controls return even though the download brought
// nothing.
TEST_F(MessagesMediaTest, FailedDownloadDrawsNothingButStoresTheRowAndBringsTheControlsBack) {
  service.serve("18082/upload/v2.wav", std::vector<SimResponse>{SimResponse::noConnection()});
  openThread12(
      R"([{"ID":80,"the_Msg":"v2.wav","Sender_ID":12,"User_ID":42,"Sent_Date":"d","Msg_Type":5}])");
  EXPECT_FALSE(byId("messages.voice.v2.wav"));
  EXPECT_FALSE(shown("messages.spinner"));
  EXPECT_TRUE(shown("messages.record"));
  EXPECT_EQ(readChatLog(sim.files, "12.chat.velk").rows.size(), 1u);
}

// Another member's photo named like a cached profile photo (or like the member's own media)
// lands apart from them: the cache keeps its file, and the row shows the photo received.
TEST_F(MessagesMediaTest, ReceivedMediaNeverReplaceTheAppsOwnFiles) {
  // Each pair of files with the same name has different content, 120 x 160 against 300 x 200 and
  // "own recording" against "theirs", so a file that was overwritten shows in the comparison.
  const std::string cached = flatJpeg(120, 160), own = "own recording";
  ASSERT_TRUE(sim.files.writeAtomic(Folder::Temporary, "client_102.jpg", cached));
  // The name begins with 42, like the member's own recordings.
  ASSERT_TRUE(sim.files.writeAtomic(Folder::Temporary, "42_2027_1_3_1_2_3.wav", own));
  service.serve("18083/upload/client_102.jpg", flatJpeg(300, 200));
  service.serve("18082/upload/42_2027_1_3_1_2_3.wav", "theirs");
  openThread12(
      R"([{"ID":81,"the_Msg":"client_102.jpg","Sender_ID":12,"User_ID":42,"Msg_Type":2},)"
      R"({"ID":82,"the_Msg":"42_2027_1_3_1_2_3.wav","Sender_ID":12,"User_ID":42,"Msg_Type":5}])");
  sim.clock.advance(1000);
  EXPECT_EQ(sim.files.read(Folder::Temporary, "client_102.jpg"), cached);
  EXPECT_EQ(sim.files.read(Folder::Temporary, "42_2027_1_3_1_2_3.wav"), own);
  EXPECT_EQ(sim.files.read(Folder::Temporary, "chat-media/client_102.jpg"), flatJpeg(300, 200));
  ASSERT_TRUE(shown("messages.photo.client_102.jpg"));
  ASSERT_TRUE(tapId("messages.photo.client_102.jpg"));
  const CanvasRect viewer = byId("messages.viewer")->visibleBounds();
  // The received photo is 1.5 times as wide as it is high; the cached one would give 120 / 160 =
  // 0.75.
  EXPECT_NEAR(viewer.w / viewer.h, 1.5, 0.01) << "the received 300 x 200 photo, not the cache's";
  ASSERT_TRUE(tapId("messages.viewer"));
  // The rows can be tapped again only once the viewer has closed and the thread is back.
  sim.clock.advance(600);
  ASSERT_TRUE(tapId("messages.voice.42_2027_1_3_1_2_3.wav"));
  ASSERT_FALSE(sim.audio.playing().empty());
  // The name starts with the member's own id, but the row came from member 12, so it is the copy
  // in chat-media that must play.
  EXPECT_EQ(sim.audio.playing().back().path,
            sim.files.path(Folder::Temporary, "chat-media/42_2027_1_3_1_2_3.wav"));
}

TEST_F(MessagesMediaTest, PhotoInTheLogIsDrawnOnlyWhileItsFileIsThere) {
  sim.files.makeDirectory(Folder::Temporary, "chat-media");
  ASSERT_TRUE(sim.files.writeAtomic(Folder::Temporary, "chat-media/p9.jpg", flatJpeg(200, 100)));
  // A photo followed by a text. The text is the only bubble, so its position tells how much room
  // the photo takes above it.
  writeDoc("messages/12.chat.velk",
           R"([{"ID":"1","the_Msg":"p9.jpg","Sender_ID":"12","User_ID":"42","Msg_Type":"2"},)"
           R"({"ID":"2","the_Msg":"after","Sender_ID":"12","User_ID":"42","Msg_Type":"1"}])");
  openThread12();
  ASSERT_TRUE(shown("messages.photo.p9.jpg"));
  const double withPhoto = byId("messages.bubble")->visibleBounds().y;
  ASSERT_TRUE(tapId("messages.back"));
  sim.clock.advance(600);
  sim.files.remove(Folder::Temporary, "chat-media/p9.jpg");
  // Opening the thread again builds its rows from the log anew, and this time the photo's file is
  // missing.
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(600);
  EXPECT_FALSE(byId("messages.photo.p9.jpg"));
  // y grows downwards, so a smaller value means that no gap was left for the missing photo.
  EXPECT_LT(byId("messages.bubble")->visibleBounds().y, withPhoto) << "the rows after move up";
}

}  // namespace
}  // namespace velk::testing
