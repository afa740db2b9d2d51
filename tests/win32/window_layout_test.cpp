// The Win32 windows' layout arithmetic: the ratio a resolution gives, every laid-out length scaled
// by the picture's rule, and the order the controls are made in (which Tab follows).
#include "win32/window_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace pramik {
namespace {

TEST(WindowLayoutTest, ARatioScalesEveryLengthByThePicturesRule) {
  struct Case {
    unsigned dpi;
    LayoutRect laidOut;
    LayoutRect expected;
    int font13;
  };
  const Case cases[] = {
      {96, {136, 72, 649, 441}, {136, 72, 649, 441}, 13},
      {192, {136, 72, 649, 441}, {272, 144, 1298, 882}, 26},
      // 1.25 and 1.5: halves round up, each number on its own.
      {120, {8, 75, 57, 16}, {10, 94, 71, 20}, 16},
      {144, {312, 8, 202, 20}, {468, 12, 303, 30}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    const PixelRatio ratio = RatioForDpi(c.dpi);
    EXPECT_EQ(Scaled(c.laidOut, ratio), c.expected);
    EXPECT_EQ(FontPixelHeight(FontDescription{13, true}, ratio), c.font13);
  }
}

TEST(WindowLayoutTest, ControlsAreMadeInTabOrderEachFieldAfterItsCaption) {
  for (const WindowDescription* window : {&MainWindow(), &AboutWindow()}) {
    SCOPED_TRACE(std::string(window->name));
    const auto order = CreationOrder(*window);
    ASSERT_EQ(order.size(), window->controls.size());
    int lastTab = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const ControlDescription& control = *order[i];
      if (control.tabOrder) {
        EXPECT_EQ(*control.tabOrder, lastTab + 1) << control.name;
        lastTab = *control.tabOrder;
      }
      if (!control.labelledBy.empty()) {
        ASSERT_GT(i, 0u);
        EXPECT_EQ(order[i - 1]->name, control.labelledBy);
      }
    }
  }
}

}  // namespace
}  // namespace pramik
