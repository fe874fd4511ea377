// Names of recorded and photographed media, and the checks on names from other members.
#include "screens/messages/media_names.h"

#include <gtest/gtest.h>

namespace velk::messages {
namespace {

// The expected names carry year to second without zero padding, so month 3 stays "3" and not "03".
// The seventh field, 1 here and 4 below, leaves no trace in them.
const LocalDateTime kMarch9{2026, 3, 9, 14, 5, 30, 1};

TEST(MediaNames, RecordingAndPhotoNamesFromTheLocalClock) {
  EXPECT_EQ(recordingFileName("17", kMarch9), "17_2026_3_9_14_5_30.wav");
  EXPECT_EQ(recordingFileName("17", {2026, 12, 31, 0, 0, 0, 4}), "17_2026_12_31_0_0_0.wav");
  PhotoNames photo = photoFileNames("17", kMarch9);
  EXPECT_EQ(photo.captured, "17_sent_2026_3_9_14_5_30.jpg");
  EXPECT_EQ(photo.sent, "17_sent2_2026_3_9_14_5_30.jpg");
}

TEST(MediaNames, OnlyPlainNamesFromOtherMembers) {
  for (const char* good : {"17_2026_3_9_14_5_30.wav", "a b.jpg", "\xD9\x85.jpg", "x..y"}) {
    // The single dots before the extensions pass, but two dots in a row refuse a name even in its
    // middle: for "x..y" the expectation flips to false.
    const bool dots = std::string(good).find("..") != std::string::npos;
    EXPECT_EQ(isPlainMediaName(good), !dots) << good;
  }
  const std::string tooLong(kMaxMediaNameLength + 1, 'a');
  // The string with the zero byte is given its length, 3, because without it the text would end at
  // the zero and be tested as a plain "a".
  for (const std::string& bad :
       {std::string(""), std::string("."), std::string(".."), std::string("../cred.velk"),
        std::string("a/b.jpg"), std::string("a\\b.jpg"), std::string(".hidden"), std::string("c:x"),
        std::string("a\nb"), std::string("a\0b", 3), tooLong}) {
    EXPECT_FALSE(isPlainMediaName(bad)) << bad;
  }
  // The limit itself is still allowed; tooLong above is one character over it.
  EXPECT_TRUE(isPlainMediaName(std::string(kMaxMediaNameLength, 'a')));
}

TEST(MediaNames, OtherMembersMediaLieInTheirOwnFolder) {
  // The flag tells whether the media are the member's own: true leaves the name as it is, false
  // puts it under chat-media.
  EXPECT_EQ(*mediaPath("client_102.jpg", false), "chat-media/client_102.jpg");
  EXPECT_EQ(*mediaPath("42_sent2_2027_1_3_1_2_3.jpg", true), "42_sent2_2027_1_3_1_2_3.jpg");
  EXPECT_FALSE(mediaPath("../client_102.jpg", false));
  EXPECT_FALSE(mediaPath("../client_102.jpg", true));
}

TEST(MediaNames, RoomLinksAreHttpsWithTheNamePercentEncoded) {
  EXPECT_EQ(*roomLink("https://meet.velk.app", "room 7"), "https://meet.velk.app/r/room%207");
  // The base's closing slash is not doubled. Slashes and the question mark inside the room name
  // are encoded, so "x/../y?z" stays one path segment and cannot climb out of /r/.
  EXPECT_EQ(*roomLink("https://meet.velk.app/room/", "x/../y?z"),
            "https://meet.velk.app/room/r/x%2F..%2Fy%3Fz");
  EXPECT_FALSE(roomLink("http://meet.velk.app", "room"));
  EXPECT_FALSE(roomLink("javascript:alert(1)//", "room"));
  EXPECT_FALSE(roomLink("https://", "room"));
  EXPECT_FALSE(roomLink("https://meet.velk.app", ""));
}

}  // namespace
}  // namespace velk::messages
