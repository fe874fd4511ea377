// What the painter puts on the canvas, checked pixel by pixel on the rendered canvas.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "platform/api/file_writes.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_renderer.h"
#include "platform/qt/qt_stage_painter.h"
#include "platform/qt/qt_text.h"

namespace velk {
namespace {

// Builds small scenes on a fresh Stage, renders them through QtRenderer and compares single pixels
// whose place follows from the positions, sizes and transforms just set. The fixture first writes
// tiny PNGs into a temporary asset folder, then fills in the Platform and last creates the Stage
// from it. One StagePainter serves the whole test and remembers image paths it could not load, so
// some tests read that list to learn what was drawn. Scene changes are checked by rendering again.
class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use a
    // null stage.
    ASSERT_TRUE(assets.isValid());
    QDir().mkpath(assets.filePath("images/t"));
    // A two-frame sheet: green then blue, 20 x 10 each.
    QImage sheet(40, 10, QImage::Format_RGB32);
    sheet.fill(Qt::green);
    // Columns 20 to 39 turn blue and 0 to 19 stay green, so frame 1 is green and frame 2 blue.
    for (int x = 20; x < 40; ++x)
      for (int y = 0; y < 10; ++y) sheet.setPixelColor(x, y, Qt::blue);
    ASSERT_TRUE(sheet.save(assets.filePath("images/t/sheet.png")));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(assets.filePath("images/t/red.png")));
    // The platform holds plain pointers to the fixture's own members, and they must be set before
    // the Stage is built from it.
    platform.clock = &clock;
    platform.textMetrics = &metrics;
    platform.renderer = &renderer;
    platform.assetDir = assets.path().toStdString();
    stage = std::make_unique<Stage>(platform);
  }
  // Scale 1.0 gives one pixel per canvas unit, so canvas coordinates serve directly as pixel
  // coordinates in the checks.
  QImage render() { return renderer.renderCanvas(*stage, 1.0); }
  static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

  QTemporaryDir assets;
  QtClock clock;
  QtTextMetrics metrics;
  StagePainter painter;
  // The renderer is built on the painter, which therefore has to be declared above it.
  QtRenderer renderer{painter};
  Platform platform;
  // Declared last, so it is destroyed first, while the services named in the platform still exist.
  std::unique_ptr<Stage> stage;
};

TEST_F(PainterTest, ShapesImagesAndTransformsLandWhereTheStageSays) {
  Group& root = stage->root();
  // Positions are centres: this square covers 50 to 150 on both axes, which makes x = 160
  // background.
  newRect(root, 100, 100, 100, 100)->setFillColor(Color::rgb255(255, 0, 0));
  newCircle(root, 300, 300, 50)->setFillColor(Color::rgb255(0, 0, 255));
  newImage(root, "images/t/red.png")->setPosition(500, 500);
  // Lying flat, the bar would cover x 700 to 900; turned about its centre it covers x 790 to 810
  // and y 200 to 400. So (800, 220) is green and (870, 300) is white only if the rotation was
  // applied.
  Rect* bar = newRect(root, 800, 300, 200, 20);
  bar->setFillColor(Color::rgb255(0, 128, 0));
  bar->setRotation(90);
  Group* faded = newGroup(root);
  // The alpha sits on the group, not on the rectangle, so the check also proves that children
  // inherit it: 255 x 0.5 is about 128.
  faded->setAlpha(0.5);
  newRect(*faded, 100, 800, 100, 100)->setFillColor(colors::black);
  Rect* hidden = newRect(root, 100, 1000, 100, 100);
  hidden->setFillColor(colors::black);
  hidden->setVisible(false);

  const QImage img = render();
  ASSERT_EQ(img.size(), QSize(1080, 1920));
  EXPECT_EQ(at(img, 100, 100), QColor(255, 0, 0));
  EXPECT_EQ(at(img, 160, 100), QColor(255, 255, 255));
  EXPECT_EQ(at(img, 300, 300), QColor(0, 0, 255));
  // The point is 42 units from the centre on each axis, about 59 in a straight line. That is
  // beyond the radius of 50 but inside the circle's bounding square, so a square would fail here.
  EXPECT_EQ(at(img, 258, 258), QColor(255, 255, 255));  // outside the round outline
  EXPECT_EQ(at(img, 500, 500), QColor(255, 0, 0));      // natural size 40 x 30, centred
  // The image is 30 high and centred on 500, so it ends at 515.
  EXPECT_EQ(at(img, 500, 520), QColor(255, 255, 255));
  EXPECT_EQ(at(img, 800, 220), QColor(0, 128, 0));  // the rotated bar stands upright
  EXPECT_EQ(at(img, 870, 300), QColor(255, 255, 255));
  const QColor grey = at(img, 100, 800);
  EXPECT_NEAR(grey.red(), 128, 3);  // half-transparent black on white
  EXPECT_EQ(at(img, 100, 1000), QColor(255, 255, 255));
}

TEST_F(PainterTest, SheetsShowTheCurrentFrame) {
  Group& root = stage->root();
  SpriteSheet sheet{"images/t/sheet.png", 20, 10, 2};
  Sprite* sprite = newSprite(root, sheet, {});
  sprite->setPosition(100, 100);
  // The 20 x 10 frame now covers x 60 to 140 and y 80 to 120, which leaves y = 125 just below it.
  sprite->setScale(4);
  CheckOptions opts{"images/t/sheet.png", 20, 10, 300, 100};
  CheckBox* box = newCheckBox(root, opts);
  box->setScale(4);

  QImage img = render();
  EXPECT_EQ(at(img, 100, 100), QColor(0, 255, 0));
  EXPECT_EQ(at(img, 300, 100), QColor(0, 255, 0));
  // Frames count from 1. A sprite with no frame set shows the first, and a check box shows the
  // first unchecked and the second checked.
  sprite->setFrame(2);
  box->setChecked(true);
  img = render();
  EXPECT_EQ(at(img, 100, 100), QColor(0, 0, 255));
  EXPECT_EQ(at(img, 300, 100), QColor(0, 0, 255));
  EXPECT_EQ(at(img, 100, 125), QColor(255, 255, 255));  // 10 units high, scaled 4: 80 pixels
}

TEST_F(PainterTest, GridSheetsWrapToTheNextRowAndHonourAnAt2xFile) {
  // A 2 x 2 grid of 10-unit frames, stored only as an "@2x" file (40 x 40 pixels): red, green,
  // blue, yellow.
  QImage grid(40, 40, QImage::Format_RGB32);
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  // Frames run along a row first: i = 2 gives column 0, row 1, so blue fills x 0 to 19 and y 20 to
  // 39.
  for (int i = 0; i < 4; ++i) {
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < 20; ++y)
        grid.setPixelColor((i % 2) * 20 + x, (i / 2) * 20 + y, colours[i]);
  }
  ASSERT_TRUE(grid.save(assets.filePath("images/t/grid@2x.png")));
  platform.displayScale = 2;
  // The sheet keeps the plain file name and sizes in units, 10 x 10 frames in a 20 x 20 sheet,
  // although the file holds 20 x 20 pixels per frame.
  SpriteSheet sheet{"images/t/grid.png", 10, 10, 4, 20, 20};
  Sprite* sprite = newSprite(stage->root(), sheet, {});
  sprite->setPosition(500, 500);
  sprite->setScale(10);
  for (int frame = 1; frame <= 4; ++frame) {
    sprite->setFrame(frame);
    const QImage img = render();
    EXPECT_EQ(at(img, 500, 500), colours[frame - 1]) << "frame " << frame;
    // The frame is drawn 100 wide, from 450 to 550, so each file pixel takes 5 canvas pixels. x =
    // 545 lies in the last file column, where smoothing across the frame's edge would mix in the
    // neighbour.
    EXPECT_EQ(at(img, 545, 500), colours[frame - 1]) << "no neighbour frame bleeds in";
  }
}

TEST_F(PainterTest, ScrollViewsClipAndOffsetTheirContent) {
  ScrollOptions o;
  o.x = 540;
  o.y = 960;
  o.width = 200;
  o.height = 200;
  ScrollView* view = newScrollView(stage->root(), o);
  // View box: 440..640 x 860..1060; content (0, 0) is its top-left corner.
  newRect(view->content(), 50, 50, 20, 20)->setFillColor(Color::rgb255(255, 0, 0));
  // Spans y 240 to 260 in the content, which sets the content height. Unscrolled it lands at 860 +
  // 250 = 1110, below the view's edge at 1060.
  newRect(view->content(), 50, 250, 20, 20)->setFillColor(Color::rgb255(0, 0, 255));
  QImage img = render();
  EXPECT_EQ(at(img, 490, 910), QColor(255, 0, 0));
  EXPECT_EQ(at(img, 490, 1110), QColor(255, 255, 255)) << "content below the view is clipped";
  // The content is 260 high, so the offset stops at 60.
  view->scrollToPosition(0, 100);
  img = render();
  // 860 + 250 - 60 = 1050. An offset of 100 taken as it is would put the square at 1010 and leave
  // this pixel white.
  EXPECT_EQ(at(img, 490, 1050), QColor(0, 0, 255));
  // The red square has moved to 860 + 50 - 60 = 850, just above the view's top edge.
  EXPECT_EQ(at(img, 490, 850), QColor(255, 255, 255)) << "content above the view is clipped";
}

TEST_F(PainterTest, MissingImagesDrawNothingAndAreCountedOnce) {
  newImage(stage->root(), "images/none/absent.png", 100, 100)->setPosition(200, 200);
  newImage(stage->root(), "images/none/absent.png", 100, 100)->setPosition(400, 200);
  const QImage img = render();
  // Two images share one path and the canvas is rendered twice, yet the count must stay at 1.
  render();
  EXPECT_EQ(at(img, 200, 200), QColor(255, 255, 255));
  EXPECT_EQ(painter.missingCount(), 1);
  EXPECT_TRUE(painter.missing().contains("images/none/absent.png"));
}

// Each row names an image of its own that has no file, so the painter's missing list shows
// which rows it drew.
TEST_F(PainterTest, WhatAScrollViewCutsAwayIsNotDrawnAndIsOnceScrolledIn) {
  ScrollView* view =
      newScrollView(stage->root(), {.x = 540, .y = 900, .width = 800, .height = 600});
  Group* rotated = newGroup(view->content());
  rotated->setRotation(90);  // boxes are taken after every transform
  for (int i = 0; i < 30; ++i) {
    Group* row = newGroup(view->content());
    // Row i covers content y from 200 * i to 200 * i + 180, leaving a gap of 20 before the next
    // row.
    row->setY(200 * i);
    newImage(*row, "images/none/row" + std::to_string(i) + ".png", 700, 180)->setPosition(400, 90);
  }
  // Unturned, this box would lie at y -600 to -200, above the view. The quarter turn moves it to x
  // 200 to 600 and y 0 to 20, so testing the unturned box would wrongly skip it.
  newImage(*rotated, "images/none/rotated.png", 20, 400)->setPosition(10, -400);
  render();
  // The missing list is never cleared between renders, so the rows found here add up: later
  // expectations still contain 0, 1 and 2.
  auto drawn = [&] {
    std::vector<int> out;
    for (int i = 0; i < 30; ++i) {
      if (painter.missing().contains(QString("images/none/row%1.png").arg(i))) out.push_back(i);
    }
    return out;
  };
  // Row 2 ends at 580, while row 3 starts at 600, exactly on the view's lower edge, and so is not
  // drawn.
  EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 2})) << "rows 0 to 2 meet the 600 units";
  EXPECT_TRUE(painter.missing().contains("images/none/rotated.png"))
      << "400 x 20 after turning, at the view's top";
  view->scrollToPosition(0, 2000);
  render();
  // The view shows 2000 to 2600: row 9 ended at 1980 and row 13 starts at 2600.
  EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 2, 10, 11, 12}));
  view->scrollToPosition(0, 2050);
  render();
  // With 2050 to 2650 in view, row 13 shows its first 50 units.
  EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 2, 10, 11, 12, 13})) << "partly in view is drawn";
}

TEST_F(PainterTest, APhotoRewrittenByTheAppIsDrawnAnew) {
  const QString path = assets.filePath("client_7.jpg");
  QImage photo(40, 30, QImage::Format_RGB32);
  photo.fill(Qt::red);
  ASSERT_TRUE(photo.save(path, "PNG"));
  Image* image = newImage(stage->root(), path.toStdString());
  image->setPosition(300, 300);
  EXPECT_EQ(at(render(), 300, 300), QColor(255, 0, 0));
  // Scaled, as a card draws a photo: the scaled copy follows the file too.
  image->setSize(80, 60);
  EXPECT_EQ(at(render(), 300, 300), QColor(255, 0, 0));
  // Painting looks at no file: one changed behind the app's back still shows as it was read...
  photo.fill(Qt::green);
  ASSERT_TRUE(photo.save(path, "PNG"));
  EXPECT_EQ(at(render(), 300, 300), QColor(255, 0, 0));
  // ...and a fresh download under the same name, which the backend notes, is read again.
  photo.fill(Qt::blue);
  ASSERT_TRUE(photo.save(path, "PNG"));
  noteFileWritten(path.toStdString());
  EXPECT_EQ(at(render(), 300, 300), QColor(0, 0, 255));
  image->setSize(40, 30);
  EXPECT_EQ(at(render(), 300, 300), QColor(0, 0, 255));
}

TEST_F(PainterTest, OnceFramesStopOnlyWhatTheScreenShowsIsHeld) {
  const QString shownPath = assets.filePath("client_1.png"),
                leftPath = assets.filePath("client_2.png");
  QImage photo(400, 400, QImage::Format_RGB32);
  photo.fill(Qt::red);
  ASSERT_TRUE(photo.save(shownPath, "PNG"));
  photo.fill(Qt::blue);
  ASSERT_TRUE(photo.save(leftPath, "PNG"));
  Image* shown = newImage(stage->root(), shownPath.toStdString());
  shown->setPosition(300, 300);
  Image* left = newImage(stage->root(), leftPath.toStdString());
  left->setPosition(700, 300);
  renderer.renderCanvas(*stage, 0.5);  // both drawn at half size
  left->setVisible(false);             // a screen the member has left
  QImage img = renderer.renderCanvas(*stage, 0.5);
  painter.releaseDecoded();
  // The half-size copy of the shown photo alone: 200 x 200 pixels.
  EXPECT_EQ(painter.imageBytes(), 200 * 200 * 4);
  EXPECT_FALSE(painter.holdsDecoded());
  left->setVisible(true);
  img = renderer.renderCanvas(*stage, 0.5);
  EXPECT_EQ(img.pixelColor(150, 150), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(350, 150), QColor(0, 0, 255));
}

// A repaint of the stage's damage alone, over the frame before, gives the pixels of a whole
// repaint, whatever moved: the damage holds every pixel that changed.
TEST_F(PainterTest, RepaintingTheDamageAloneMatchesAWholeRepaint) {
  Group& root = stage->root();
  stage->setBackgroundColor(Color::rgb255(250, 250, 240));
  Rect* card = newRoundedRect(root, 300, 400, 300, 200, 24);
  card->setFillColor(Color::rgb255(200, 30, 60));
  card->setStrokeColor(Color::rgb255(0, 0, 0));
  card->setStrokeWidth(6);
  Text* caption = newText(root, {.text = "Profile", .x = 700, .y = 900});
  caption->setColor(Color::rgb255(0, 0, 0));
  Image* photo = newImage(root, "images/t/red.png", 120, 90);
  photo->setPosition(200, 1200);
  Sprite* spinner = newSprite(root, {"images/t/sheet.png", 20, 10, 2, 40, 10}, {});
  spinner->setScale(6);
  spinner->setPosition(540, 1500);
  Line* rule = newLine(root, 100, 1700, 100, 1850);
  rule->setStrokeColor(Color::rgb255(0, 0, 255));
  rule->setStrokeWidth(4);
  // A row of a right-to-left screen: the view mirrored across the canvas, an Arabic caption.
  Group* view = newGroup(root);
  view->setMirrorWidth(Stage::kCanvasWidth);
  Group* row = newGroup(*view);
  newRect(*row, 200, 600, 160, 60)->setFillColor(Color::rgb255(30, 160, 60));
  Text* arabic = newText(*row, {.text = "\u0645\u0631\u062d\u0628\u0627",
                                .x = 200,
                                .y = 700,
                                .align = TextAlign::Right,
                                .rightToLeft = true});
  arabic->setColor(Color::rgb255(0, 0, 0));
  struct Step {
    const char* name;
    std::function<void()> change;
    bool boxed;  // repaints a part of the canvas, not the whole of it
  };
  const Step steps[] = {
      {"a card moved", [&] { card->setPosition(340, 430); }, true},
      {"a card turned", [&] { card->setRotation(20); }, true},
      {"a caption blinked", [&] { caption->setAlpha(0.15); }, true},
      {"a caption moved and scaled",
       [&] {
         caption->setPosition(690, 950);
         caption->setScale(1.4);
       },
       true},
      {"a photo hidden", [&] { photo->setAlpha(0); }, true},
      {"a photo shown elsewhere",
       [&] {
         photo->setPosition(260, 1180);
         photo->setAlpha(1);
       },
       false},
      {"a sprite's frame", [&] { spinner->setFrame(2); }, true},
      {"a line moved", [&] { rule->setX(140); }, true},
      {"a line turned",
       [&] {
         rule->setEnd({60, 100});
       },
       true},
      {"a caption's text", [&] { caption->setText("Profile page"); }, true},
      {"a caption's shorter text", [&] { caption->setText("P"); }, true},
      {"an Arabic caption's text",
       [&] { arabic->setText("\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645"); }, true},
      {"a row moved", [&] { row->setPosition(40, 120); }, true},
      {"a row hidden", [&] { row->setVisible(false); }, true},
      {"a row shown", [&] { row->setVisible(true); }, true},
      {"a card removed", [&] { card->removeSelf(); }, true},
  };
  QImage drawn = render();
  stage->framePainted();
  for (const Step& step : steps) {
    step.change();
    ASSERT_FALSE(isEmpty(stage->damage())) << step.name;
    const CanvasRect area = stage->damage();
    {
      QPainter p(&drawn);
      setQualityHints(p);
      painter.paintCanvas(p, *stage, &area);
    }
    stage->framePainted();
    EXPECT_EQ(drawn, render()) << step.name;
    if (step.boxed) {
      EXPECT_LT(area.w * area.h, Stage::kCanvasWidth * Stage::kCanvasHeight / 4) << step.name;
    }
  }
}

// A photo drawn smaller than its file, as a card draws one: decoded at the size it is drawn in
// the device's pixels, never below them, and looking as a whole decode scaled down does.
TEST_F(PainterTest, AJpegDrawnSmallIsDecodedAtTheSizeItIsDrawn) {
  const QString path = assets.filePath("client_9.jpg");
  QImage photo(1600, 1200, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x)
      photo.setPixelColor(x, y, x < 800 ? QColor(220, 30, 30) : QColor(30, 30, 220));
  ASSERT_TRUE(photo.save(path, "JPEG", 95));
  Image* image = newImage(stage->root(), path.toStdString(), 200, 150);
  image->setPosition(300, 300);
  const QImage drawn = render();
  EXPECT_EQ(painter.imageBytes(), 200 * 150 * 4);  // the copy alone, no whole decode held
  EXPECT_FALSE(painter.holdsDecoded());
  for (const auto& [x, expected] :
       {std::pair{230, QColor(220, 30, 30)}, {370, QColor(30, 30, 220)}}) {
    const QColor c = drawn.pixelColor(x, 300);
    EXPECT_NEAR(c.red(), expected.red(), 12) << x;
    EXPECT_NEAR(c.blue(), expected.blue(), 12) << x;
  }
  // Twice the pixels on a screen of device pixel ratio 2.
  QImage sharp(2160, 3840, QImage::Format_ARGB32_Premultiplied);
  sharp.setDevicePixelRatio(2);
  {
    QPainter p(&sharp);
    painter.paintCanvas(p, *stage);
  }
  painter.releaseDecoded();
  EXPECT_EQ(painter.imageBytes(), 400 * 300 * 4);
}

TEST_F(PainterTest, DecodedImagesStayWithinTheirBytes) {
  // Photos of 1000 x 1000, drawn one a frame at 950 x 950: twenty scaled copies of 3.6 MB
  // would hold 72 MB.
  std::vector<Image*> photos;
  for (int i = 0; i < 20; ++i) {
    const QString path = assets.filePath(QString("client_%1.png").arg(100 + i));
    QImage photo(1000, 1000, QImage::Format_RGB32);
    photo.fill(QColor(i * 10, 0, 0));
    ASSERT_TRUE(photo.save(path, "PNG"));
    Image* image = newImage(stage->root(), path.toStdString(), 950, 950);
    image->setPosition(540, 960);
    photos.push_back(image);
  }
  for (Image* shown : photos) {
    for (Image* p : photos) p->setVisible(p == shown);
    render();
    EXPECT_LE(painter.imageBytes(), StagePainter::kImageBytes);
  }
  // The last one drawn is still there, and drawn right.
  EXPECT_EQ(at(render(), 540, 960), QColor(190, 0, 0));
}

// Columns of the image between y0 and y1 that hold any dark pixel.
std::pair<int, int> inkColumns(const QImage& img, int y0, int y1) {
  // -1 in both means that no column held ink, which callers check before using the range.
  int first = -1, last = -1;
  for (int x = 0; x < img.width(); ++x) {
    for (int y = y0; y < y1; ++y) {
      // Pale edge pixels from smoothing do not count as ink, so the range can be slightly narrower
      // than the glyphs.
      if (img.pixelColor(x, y).lightness() < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

TEST_F(PainterTest, TextsAlignInsideTheirBoxAndMeasureAsDrawn) {
  TextOptions rtl;
  rtl.text = "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd9\x83";  // Arabic words
  rtl.x = 540;
  rtl.y = 300;
  rtl.width = 800;  // box 140..940
  rtl.font = "GE_SS_Two_Medium";
  rtl.fontSize = 46;
  rtl.align = TextAlign::Right;
  rtl.rightToLeft = true;
  Text* arabic = newText(stage->root(), rtl);
  // The copy keeps the same 800 wide box and font size, so only the alignment and direction decide
  // on which side the ink lies.
  TextOptions left = rtl;
  left.text = "Hello";
  left.y = 600;
  left.font = "calibrib";
  left.align = TextAlign::Left;
  left.rightToLeft = false;
  newText(stage->root(), left);

  const QImage img = render();
  const CanvasRect box = arabic->canvasBounds();
  EXPECT_GT(box.h, 30);
  // The band of rows around y = 300 leaves out the second text at y = 600.
  const auto [aFirst, aLast] = inkColumns(img, 250, 350);
  ASSERT_GE(aFirst, 0) << "the Arabic text drew nothing";
  EXPECT_GT(aFirst, 540) << "right-aligned text starts right of the middle";
  EXPECT_LE(aLast, 941);
  EXPECT_GE(aLast, 900);
  const auto [lFirst, lLast] = inkColumns(img, 560, 640);
  ASSERT_GE(lFirst, 0);
  EXPECT_LE(lFirst, 150);
  EXPECT_LT(lLast, 540);

  // A single-line text's measured width is the drawn width (within a pixel or two of ink).
  TextOptions one = left;
  // Width 0 leaves the box to be sized by the text itself.
  one.width = 0;
  one.y = 900;
  Text* line = newText(stage->root(), one);
  const QImage img2 = render();
  const auto [oFirst, oLast] = inkColumns(img2, 870, 930);
  const CanvasRect b = line->canvasBounds();
  EXPECT_GE(oFirst, b.x - 1);
  EXPECT_LE(oLast, b.x + b.w + 1);
  // The two checks above would accept a box measured far too wide; this one demands ink over more
  // than 80% of it.
  EXPECT_GT(oLast - oFirst, b.w * 0.8);
}

TEST_F(PainterTest, RenderToJpegCutsTheObjectsBounds) {
  Group* photo = newGroup(stage->root());
  // Covers x 50 to 350 and y 100 to 300, so the file must be 300 x 200 and its pixel (150, 100) is
  // the middle of the rectangle.
  newRect(*photo, 200, 200, 300, 200)->setFillColor(Color::rgb255(255, 0, 0));
  QTemporaryDir out;
  const std::string path = out.filePath("photo.jpg").toStdString();
  ASSERT_TRUE(renderer.renderToJpeg(*photo, path, 90));
  const ImageSize size = renderer.imageSize(path);
  EXPECT_EQ(size.width, 300);
  EXPECT_EQ(size.height, 200);
  QImage jpeg(QString::fromStdString(path));
  // JPEG is lossy, hence the tolerance on a plain colour.
  EXPECT_NEAR(jpeg.pixelColor(150, 100).red(), 255, 8);
  EXPECT_NEAR(jpeg.pixelColor(150, 100).green(), 0, 8);
  // A file that cannot be read is reported as width 0.
  EXPECT_EQ(renderer.imageSize(out.filePath("none.png").toStdString()).width, 0);
}

}  // namespace
}  // namespace velk
