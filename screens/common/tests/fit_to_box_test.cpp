// Photo fitting: enlarging in fit mode, shrinking by width then height, degenerate sizes.
#include "screens/common/fit_to_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velk {
namespace {

struct FitCase {
  const char* name;
  double w, h, W, H;
  FitMode mode;
  PhotoSize expected;
};

const FitCase kCases[] = {
    // Smaller both ways: fit enlarges by the direction that is relatively larger.
    {"FitEnlargesWide", 100, 50, 350, 600, FitMode::Fit, {350, 175}},
    {"FitEnlargesTall", 50, 100, 350, 600, FitMode::Fit, {300, 600}},
    {"ShrinkKeepsSmall", 100, 50, 300, 300, FitMode::Shrink, {100, 50}},
    // Wider than the box: to the width, then to the height when still too tall.
    {"WideToWidth", 1000, 500, 500, 500, FitMode::Shrink, {500, 250}},
    {"WideThenHeight", 1000, 2000, 500, 500, FitMode::Fit, {250, 500}},
    // Only taller than the box: to the height.
    {"TallToHeight", 200, 1000, 300, 450, FitMode::Shrink, {90, 450}},
    {"ExactBox", 300, 450, 300, 450, FitMode::Fit, {300, 450}},
    // Degenerate sizes never divide by zero.
    {"ZeroWidth", 0, 100, 300, 300, FitMode::Fit, {0, 0}},
    {"ZeroHeight", 100, 0, 300, 300, FitMode::Shrink, {0, 0}},
    {"ZeroBox", 100, 100, 0, 300, FitMode::Fit, {0, 0}},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 10, 300, 300, FitMode::Fit, {0, 0}},
};

class FitToBox : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToBox, KeepsAspectAndFits) {
  const FitCase& c = GetParam();
  const PhotoSize got = fitToBox(c.w, c.h, c.W, c.H, c.mode);
  EXPECT_NEAR(got.width, c.expected.width, 1e-9);
  EXPECT_NEAR(got.height, c.expected.height, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitToBox, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velk
