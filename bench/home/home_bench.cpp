// The home screen's drawing work: building 40 member cards with cached photos and painting
// the canvas, and opening a full profile page and painting it. Photos and texts are decoded
// once by the first iteration, as they are after the first list of a run. Painted offscreen
// with the real painter and text metrics; files and transfers on the sim backend.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <string>

#include "bench/common/offscreen_app.h"
#include "platform/sim/sim_files.h"
#include "screens/components/member_cards.h"
#include "screens/components/profile_page.h"
#include "screens/components/viewed_member_fill.h"

namespace {

using namespace velk;

constexpr int kMembers = 40;

struct Bench : bench::OffscreenApp {
  Bench() {
    signedInEnglish();
    Json rows = Json::array();
    for (int i = 0; i < kMembers; ++i) {
      const std::string id = std::to_string(100 + i);
      writeBytes(sim.files.path(Folder::Temporary, "client_" + id + ".jpg"), flatJpeg(600, 800));
      rows.push_back({{"User_ID", id},
                      {"User_Name", "Member number " + id},
                      {"User_Notes", "Looking for a kind and honest partner; family matters."},
                      {"User_Gender", i % 2 + 1},
                      {"User_Birth_Year", 1990},
                      {"User_Height", 170},
                      {"User_Weight", 65},
                      {"User_Marital_StatusV", "Single"},
                      {"User_CountryV", "JO"},
                      {"User_CitizenshipV", "GB"},
                      {"User_HijabV", "Yes"},
                      {"Last_Login3", i % 3},
                      {"User_Distance", 1000 * i},
                      {"User_VIP", i % 5 == 0 ? 1 : 0},
                      {"User_Allow_Messages", 1}});
    }
    entries = wire::memberListFromRows(rows, wire::NameDecoding::ReClean2);
    app->state().photoRefreshCount = 2;  // no refresh downloads in the loop
  }

  std::vector<MemberListEntry> entries;
};

void BM_Build40CardsAndPaint(benchmark::State& state) {
  Bench b;
  MemberCards cards(b.app->context(), CardStyle::home(), {});
  cards.show(b.sim.stage.root(), {0, 300, 1080, 1570}, b.entries);
  b.paint();  // decodes the photos and lays out the texts once
  for (auto _ : state) {
    cards.show(b.sim.stage.root(), {0, 300, 1080, 1570}, b.entries);
    b.paint();
  }
}
BENCHMARK(BM_Build40CardsAndPaint)->Unit(benchmark::kMillisecond);

// The same without painting: what the card builder itself costs.
void BM_Build40Cards(benchmark::State& state) {
  Bench b;
  MemberCards cards(b.app->context(), CardStyle::home(), {});
  for (auto _ : state) cards.show(b.sim.stage.root(), {0, 300, 1080, 1570}, b.entries);
}
BENCHMARK(BM_Build40Cards)->Unit(benchmark::kMillisecond);

// Painting the list alone, as every frame of a scroll does.
void BM_Paint40Cards(benchmark::State& state) {
  Bench b;
  MemberCards cards(b.app->context(), CardStyle::home(), {});
  cards.show(b.sim.stage.root(), {0, 300, 1080, 1570}, b.entries);
  b.paint();
  for (auto _ : state) b.paint();
}
BENCHMARK(BM_Paint40Cards)->Unit(benchmark::kMillisecond);

// A photo as a phone uploads one, 1200 x 1600, with detail (gradients and fine stripes) for
// the decoder to work through, unlike the flat test photos.
std::string detailedJpeg(int seed) {
  QImage photo(1200, 1600, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x)
      line[x] = qRgb((x + seed * 7) % 256, (y / 3 + x / 5) % 256, ((x * y) / 97 + seed) % 256);
  }
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  photo.save(&out, "JPEG", 85);
  return bytes.toStdString();
}

// The first frame of the list, its 40 photos decoded: a painter of its own each time, as after
// the start or once frames had stopped and decoded images were let go. `image_MB`: what the
// painter holds of decoded and scaled images after the frame.
void BM_FirstPaintOf40CardsWithPhotos(benchmark::State& state) {
  Bench b;
  for (int i = 0; i < kMembers; ++i) {
    const std::string file = "client_" + std::to_string(100 + i) + ".jpg";
    writeBytes(b.sim.files.path(Folder::Temporary, file), detailedJpeg(i));
  }
  MemberCards cards(b.app->context(), CardStyle::home(), {});
  cards.show(b.sim.stage.root(), {0, 300, 1080, 1570}, b.entries);
  double bytes = 0;
  for (auto _ : state) {
    StagePainter fresh;
    QPainter p(&b.image);
    fresh.paintCanvas(p, b.sim.stage);
    bytes = static_cast<double>(fresh.imageBytes());
  }
  state.counters["image_MB"] = bytes / 1e6;
}
BENCHMARK(BM_FirstPaintOf40CardsWithPhotos)->Unit(benchmark::kMillisecond);

void BM_OpenProfilePageAndPaint(benchmark::State& state) {
  Bench b;
  Json row = Json::object();
  for (const auto& f : viewedMemberFields()) row[f.replyKey] = "1";
  row["U_User_Name"] = "Member number 100";
  row["U_User_Notes"] = "Looking for a kind and honest partner; family matters to me.";
  row["U_User_CountryV"] = "JO";
  ProfilePage page(b.app->context(), ProfilePageStyle::home(), {});
  auto open = [&] {
    fillViewedMember(b.app->state().viewed, row, b.app->state().captions,
                     {3, ProfilePhrases::homeAndFavourites(), 2026, true});
    page.show(b.sim.stage.root(), {0, 440, 1080, 1430}, "100", Gender::Male);
    b.paint();
  };
  open();
  for (auto _ : state) open();
}
BENCHMARK(BM_OpenProfilePageAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
