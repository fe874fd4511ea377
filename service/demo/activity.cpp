// Announcements of every type, and what waits for the first member who registers: unread
// messages of every kind (their media on the hosts that serve them) and a few favourites.
#include <algorithm>
#include <ctime>
#include <iterator>
#include <string>

#include "service/demo/internal.h"
#include "service/demo/media.h"
#include "shared/codec.h"

namespace velk::service::demo {
namespace {

struct Announcement {
  int type;  // 1 text, 2 image, 3 sound, 4 sound played raised
  const char* title;
  const char* content;
  const char* url;  // link of a text, file name under /anns of the others
  int status;
};

// Oldest first: the app shows one new announcement per visit of the home screen.
const Announcement kEnglishAnns[] = {
    {1, "Welcome to Velk",
     "Complete your profile and add a photo - members are far more likely to write to you.",
     "https://velk.example/tips", 1},
    {2, "A new beginning", "", "welcome_en.jpg", 1},
    {1, "Stay safe",
     "Never send money to anyone you met on Velk, and meet for the first time in a public "
     "place. Report anything that worries you.",
     "", 1},
    {3, "A little tune", "", "chime.wav", 1},
    {4, "Good news!", "", "melody.wav", 1},
    {1, "Old notice", "This announcement has been withdrawn.", "", 0},
};
const Announcement kArabicAnns[] = {
    {1, "أهلًا بك في فيلك",
     "أكمل ملفك الشخصي وأضف صورتك، فالأعضاء يراسلون أصحاب الملفات الكاملة أكثر بكثير.",
     "https://velk.example/tips", 1},
    {2, "بداية جديدة", "", "welcome_ar.jpg", 1},
    {1, "سلامتك تهمنا",
     "لا ترسل المال لأي شخص تعرّفت عليه في فيلك، واجعل اللقاء الأول في مكان عام. أبلغنا عن أي "
     "أمر يقلقك.",
     "", 1},
    {3, "نغمة جميلة", "", "chime.wav", 1},
    {4, "أخبار سارّة!", "", "melody.wav", 1},
    {1, "إعلان قديم", "تم سحب هذا الإعلان.", "", 0},
};

// The parts of a media file name, as the app forms them from its local clock.
std::string dateParts(long long epochSeconds) {
  auto t = static_cast<std::time_t>(epochSeconds + kHourDifference * 3600);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return std::to_string(tm.tm_year + 1900) + "_" + std::to_string(tm.tm_mon + 1) + "_" +
         std::to_string(tm.tm_mday) + "_" + std::to_string(tm.tm_hour) + "_" +
         std::to_string(tm.tm_min) + "_" + std::to_string(tm.tm_sec);
}

}  // namespace

void fillAnnouncements(Sink& sink, long long now) {
  sink.storeMedia('A', "anns", "welcome_en.jpg", demoPicture(0, 640, 400));
  sink.storeMedia('A', "anns", "welcome_ar.jpg", demoPicture(2, 640, 400));
  sink.storeMedia('A', "anns", "chime.wav", demoSound(0, 2.0));
  sink.storeMedia('A', "anns", "melody.wav", demoSound(2, 2.5));
  long long id = 1;
  auto put = [&](long long language, const Announcement& a, int age) {
    sink.insert("Announcements", {{"ID", number(id++)},
                                  {"Title", text(unClean(a.title))},
                                  {"Post_Date", text(localDate(now - age * 86400LL))},
                                  {"Status", number(a.status)},
                                  {"URL", text(unClean(a.url))},
                                  {"Ann_Content", text(unClean(a.content))},
                                  {"Ann_Type", number(a.type)},
                                  {"Country_ID", number(language)}});
  };
  // The two languages take turns in id order, as if each notice had been posted in both on
  // the same day: the "shown up to" id of a device then fits either language after a switch.
  static_assert(std::size(kEnglishAnns) == std::size(kArabicAnns));
  for (std::size_t i = 0; i < std::size(kEnglishAnns); ++i) {
    const int age = 12 - static_cast<int>(i);
    put(kEnglish, kEnglishAnns[i], age);
    put(kArabic, kArabicAnns[i], age);
  }
}

void fillWelcomeMessages(Sink& sink, const std::vector<MemberInfo>& members, long long recipient,
                         long long now) {
  if (members.size() < 3) return;
  // Senders of both genders where there are both: the first man, the first woman, and the
  // first member after them; the next three members become favourites.
  std::vector<long long> order;
  for (int gender : {1, 2}) {
    for (const auto& m : members) {
      if (m.gender == gender) {
        order.push_back(m.id);
        break;
      }
    }
  }
  for (const auto& m : members) {
    if (std::find(order.begin(), order.end(), m.id) == order.end()) order.push_back(m.id);
  }
  const long long a = order[0], b = order[1], c = order[2];
  long long id = 1;
  auto put = [&](long long sender, int type, const std::string& content, long long sentAt) {
    sink.insert("User_Messages", {{"ID", number(id++)},
                                  {"the_Msg", text(content)},
                                  {"Sender_ID", number(sender)},
                                  {"User_ID", number(recipient)},
                                  {"Sent_Date", text(localDate(sentAt))},
                                  {"Msg_Type", number(type)},
                                  {"Status", number(1)},
                                  {"Approval", number(0)}});
  };
  long long t = now - 3LL * 3600;
  put(a, 1, unClean("Hello! I saw your profile and I'd love to get to know you."), t);
  put(a, 4, "12", t + 60);
  std::string raised = std::to_string(a) + "_" + dateParts(t + 120) + ".wav";
  sink.storeMedia('B', "upload", raised, demoSound(1, 3.0));
  put(a, 3, raised, t + 120);

  t = now - 2LL * 3600;
  put(b, 1, unClean("السلام عليكم، كيف حالك؟\nيسعدني التعرّف عليك."), t);
  std::string photo = std::to_string(b) + "_sent2_" + dateParts(t + 90) + ".jpg";
  sink.storeMedia('C', "upload", photo, demoPicture(1, 480, 360));
  put(b, 2, photo, t + 90);
  std::string voice = std::to_string(b) + "_" + dateParts(t + 180) + ".wav";
  sink.storeMedia('B', "upload", voice, demoSound(1, 2.0));
  put(b, 5, voice, t + 180);

  t = now - 30LL * 60;
  put(c, 1, unClean("Are you free for a short video call with our families this evening?"), t);
  put(c, 6, "VelkDemoRoom" + std::to_string(recipient), t + 30);

  // A few favourites already on the list, so that screen has something to show at once.
  for (std::size_t i = 3; i < order.size() && i < 6; ++i) {
    sink.insert("Favored", {{"User_ID", number(recipient)},
                            {"Favored_ID", number(order[i])},
                            {"Fav_Time", number(now - static_cast<long long>(i) * 3600)}});
  }
}

}  // namespace velk::service::demo
