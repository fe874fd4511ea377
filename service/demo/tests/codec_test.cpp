#include "shared/codec.h"

#include <gtest/gtest.h>

#include <string>

namespace velk::service::demo {
namespace {

struct Case {
  const char* name;
  std::string plain;
  std::string encoded;
};

class UnCleanTest : public ::testing::TestWithParam<Case> {};

TEST_P(UnCleanTest, EncodesLikeTheApp) {
  EXPECT_EQ(unClean(GetParam().plain), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnCleanTest,
    ::testing::Values(
        Case{"empty", "", ""},
        Case{"apostrophe_colon_hyphen_question", "It's 5:30 - ok?",
             "It_010_s 5_016_30 _012_ ok_009_"},
        Case{"digit_group_inside_number", "2005", "2eb_eb_5"},
        Case{"one_and_three_zeros", "1000", "1eb_eb_0"},
        // Groups are replaced one table entry at a time over the result of the previous one,
        // so four zeros and a five become a group that the "005" entry then finds again.
        Case{"four_zeros_then_five", "00005", "eb_eb_eb_eb_5"},
        Case{"crlf_gives_token_twice", "a\r\nb", "a_025__026__025__026_b"},
        Case{"dollar_percent_circumflex_backslash_brackets", "$%^\\[]",
             "_003__004__005__007__019__020_"},
        Case{"every_other_table_character", "!#&/\"><;{}`,~",
             "_001__002__006__008__011__013__014__015__017__018__021__022__023_"},
        Case{"arabic_question_mark", "\xD9\x83\xD9\x8A\xD9\x81\xD8\x9F",
             "\xD9\x83\xD9\x8A\xD9\x81_024_"},
        // A token typed by a member is not protected; only "_001_".."_009_" change here,
        // because their digit groups are encoded first.
        Case{"typed_token_010", "_010_", "_010_"}, Case{"typed_token_001", "_001_", "_eb_eb_1_"},
        Case{"untouched_characters", "Hi (there) *+=@_| .", "Hi (there) *+=@_| ."},
        Case{"arabic_letters_pass", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
             "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velk::service::demo
