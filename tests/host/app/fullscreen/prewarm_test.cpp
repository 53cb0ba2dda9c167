// Colour parsing as one table of inputs and answers, and the prewarm's
// order: dark-mode attribute, colour, backgrounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/fullscreen/prewarm_color.h"
#include "app/fullscreen/prewarm.h"
#include "recording_window_calls.h"

using namespace lumaroc;
using lumaroc::testing::recorded;
using lumaroc::testing::recording_window_calls;
using ::testing::ElementsAre;

namespace {

struct ColorCase {
  std::string input;
  std::optional<shell::Rgba> color;
  std::string error;
};

TEST(ParseColor, Table) {
  const std::vector<ColorCase> cases = {
      {"#1e1e1e", shell::Rgba{30, 30, 30}, ""},
      {"  #FFF  ", shell::Rgba{255, 255, 255}, ""},
      {"##abc", shell::Rgba{170, 187, 204}, ""},
      {"#+f+f+f", shell::Rgba{15, 15, 15}, ""},  // one "+" before the digits of a pair
      {"\u3000\t#ffffff\n", shell::Rgba{255, 255, 255}, ""},  // Unicode white space is trimmed
      // An overlong or cut-off sequence is no white space, whatever it spells.
      {"\xC0\xA0#fff", std::nullopt, "不支持的颜色: \xC0\xA0#fff"},
      {"#fff\xE3\x80", std::nullopt, "无效的颜色格式: #fff\xE3\x80"},
      {"#12345", std::nullopt, "无效的颜色格式: #12345"},
      {"#", std::nullopt, "无效的颜色格式: #"},
      {"#ggg", std::nullopt, "invalid digit found in string"},
      {"#-f0000", std::nullopt, "invalid digit found in string"},
      {"#f+0000", std::nullopt, "invalid digit found in string"},
      // A character of more than one byte among the digits is refused, not
      // cut in the middle.
      {"#é0", std::nullopt, "无效的颜色格式: #é0"},
      {"#ab\xE4\xB8\x80", std::nullopt, "无效的颜色格式: #ab\xE4\xB8\x80"},
      {"rgb(29, 30, 32)", shell::Rgba{29, 30, 32}, ""},
      {"rgba(255, 255, 255, 0.5)", shell::Rgba{255, 255, 255}, ""},
      {"rgb( +7 ,\u00A08,9)", shell::Rgba{7, 8, 9}, ""},
      {"rgbargb((1,2,3))", shell::Rgba{1, 2, 3}, ""},
      {"rgb(1,2)", std::nullopt, "无效的 rgb 格式: rgb(1,2)"},
      {"rgb", std::nullopt, "无效的 rgb 格式: rgb"},
      {"rgb(256,0,0)", std::nullopt, "number too large to fit in target type"},
      {"rgb(0,0,1000x)", std::nullopt, "number too large to fit in target type"},
      {"rgb(,0,0)", std::nullopt, "cannot parse integer from empty string"},
      {"rgb(-1,0,0)", std::nullopt, "invalid digit found in string"},
      {"rgb(+,0,0)", std::nullopt, "invalid digit found in string"},
      {"rgb(1.5,0,0)", std::nullopt, "invalid digit found in string"},
      {"BLACK", shell::Rgba{0, 0, 0}, ""},
      {" WhItE ", shell::Rgba{255, 255, 255}, ""},
      {"blac\u212A", shell::Rgba{0, 0, 0}, ""},  // the Kelvin sign lower-cases to k
      {"RGB(1,2,3)", std::nullopt, "不支持的颜色: RGB(1,2,3)"},
      {"transparent", std::nullopt, "不支持的颜色: transparent"},
      {"", std::nullopt, "不支持的颜色: "},
      {"   ", std::nullopt, "不支持的颜色: "},
  };
  for (const auto& c : cases) {
    const ColorParse got = parse_color(c.input);
    EXPECT_EQ(got.color, c.color) << "input: [" << c.input << "]";
    EXPECT_EQ(got.error, c.error) << "input: [" << c.input << "]";
  }
}

// A window on the UI thread whose background setter logs and keeps what it
// was asked to paint.
class Prewarm : public ::testing::Test {
 protected:
  void SetUp() override {
    recorded() = {};
    recorded().inside_ui = true;
    target = {recorded().hwnd, [this](shell::Rgba c) -> shell::Status {
                recorded().log.push_back("set_background");
                painted.push_back(c);
                return {};
              }};
  }

  std::vector<shell::Rgba> painted;
  PrewarmTarget target;
};

TEST_F(Prewarm, DarkModeFirstThenTheBackgroundInThePageColour) {
  EXPECT_TRUE(prewarm_window(recording_window_calls(), target, "#1e1e1e").ok());
  EXPECT_THAT(recorded().log, ElementsAre("DwmSetWindowAttribute(20, 0x1, 4)", "set_background"));
  EXPECT_THAT(painted, ElementsAre(shell::Rgba{30, 30, 30, 255}));
}

TEST_F(Prewarm, AParseErrorComesAfterTheAttributeAndPaintsNothing) {
  auto bad = prewarm_window(recording_window_calls(), target, "transparent");
  EXPECT_EQ(bad.error(), "不支持的颜色: transparent");
  EXPECT_THAT(recorded().log, ElementsAre("DwmSetWindowAttribute(20, 0x1, 4)"));
}

TEST_F(Prewarm, WithoutAHandleTheAttributeIsSkippedAndTheColourStillApplied) {
  target.hwnd.reset();
  EXPECT_TRUE(prewarm_window(recording_window_calls(), target, "white").ok());
  EXPECT_THAT(recorded().log, ElementsAre("set_background"));
}

TEST_F(Prewarm, ABackgroundThatCannotBeChangedAnswersTheFrameworksText) {
  target.set_background = [](shell::Rgba) -> shell::Status { return shell::Error{"the window is gone"}; };
  EXPECT_EQ(prewarm_window(recording_window_calls(), target, "#fff").error(), "the window is gone");
}

}  // namespace
