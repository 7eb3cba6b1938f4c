// Main toolbar 1, the tabbed interface's row of large captioned buttons as the command set-up
// makes it: its buttons in order with captions, commands and help contexts, the history arrows
// beside back and forward, the explore/focus button following "Rabbit Trail" through 146, 147
// and 151, its caption's two words under the two halves of its glyph, and the toolbar's picture
// at the screen's scale (run once as it is and once with QT_SCALE_FACTOR=1.5).
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app_core/button_factories.h"
#include "app_core/toolbar_groups.h"
#include "app_script/main_toolbars.h"
#include "app_shell/global_actions.h"
#include "app_shell/preference_controls.h"
#include "app_shell/speed_button.h"
#include "app_shell/tool_groups.h"
#include "app_shell/toolbar.h"
#include "command_road_fixture.h"
#include "empty_option_store.h"
#include "platform/test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/toolkit_text.h"
#include "platform/ui/windows.h"

namespace {

using app_shell::TVLDR_Caption_Button;
using app_shell::TVLDR_Speed_Button;

class Main_Toolbar_1_Test : public command_frame_test::Command_Road_Test {
 protected:
  void SetUp() override {
    Command_Road_Test::SetUp();
    rabbit_trail_ = app_core::Preferences().Rabbit_Trail;
  }
  void TearDown() override {
    app_core::Preferences().Rabbit_Trail = rabbit_trail_;
    Command_Road_Test::TearDown();
  }
  // The start-up's toolbar set-up in one interface.
  void Build(bool classic) {
    frame = std::make_unique<app_shell::TCommand_Frame>();
    app_core::Classic_UI = classic;
    app_core::Build_Toolbar_Groups();
    app_script::Build_Command_Buttons();
    app_shell::Mark_Main_Toolbar_Buttons(*frame);
    app_core::Group_Main_Toolbar_Buttons();
  }
  app_shell::TVLDR_Toolbar& Toolbar() { return *frame->Toolbar(true, 1); }
  // The toolbar's controls in the order of their group; spacers as nullptr.
  std::vector<QWidget*> Items() {
    std::vector<QWidget*> out;
    const app_shell::TTool_Group_List* group = Toolbar().Root_Group()->Find_Group_By_Path(app_script::MAIN_GROUP);
    if (group == nullptr) return out;
    for (const auto& item : group->Items()) out.push_back(item.Control);
    return out;
  }
  TVLDR_Speed_Button* Explore_Button() {
    for (QWidget* control : Items())
      if (control != nullptr && control->objectName() == app_script::EXPLORE_GLYPH)
        return dynamic_cast<TVLDR_Speed_Button*>(control);
    return nullptr;
  }
  command_frame_test::TEmpty_Option_Store options;

 private:
  bool rabbit_trail_ = false;
};

// The glyph's columns under which the caption's two words stand centred.
struct Tword_centres {
  double explore, focus;
};
Tword_centres Word_Centres(const std::string& caption, int32_t glyph_width,
                           const std::function<int32_t(const std::string&)>& width) {
  const double left = (glyph_width - width(caption)) / 2.0;
  return {left + width("Explore") / 2.0, left + width(caption) - width("Focus") / 2.0};
}

// In the tabbed interface: the ten buttons and two arrows in order, each large one with its
// caption under its glyph in 7-point Arial, black; the arrows are caption buttons drawing a down
// arrow, a fifth of the width of the button before them; three spacers before the explore/focus
// button; each enabled button runs its command when clicked. In the classic interface the
// toolbar is hidden.
TEST_F(Main_Toolbar_1_Test, LargeCaptionedButtonsInTheirOrder) {
  struct Row {
    const char* name;
    int32_t command;
    const char* caption;  // nullptr: a list arrow
    int32_t help, disabled_help;
    bool enabled;
  };
  const Row rows[] = {
      {"main_online", 267, "Online", 26125, 26146, true},   {"main_back", 272, "Back", 26139, 26141, true},
      {"main_back_list", 229, nullptr, 26155, 26156, true}, {"main_forward", 273, "Forward", 26142, 26144, true},
      {"main_forward_list", 230, nullptr, 26153, 26154, true}, {"main_copy", 173, "Copy", 1612, 26145, false},
      {"main_paste", 134, "Paste", 26147, 26148, false},    {"main_clear", 162, "Clear", 1613, 26149, false},
      {"main_print", 152, "Print", 26150, 26151, true},     {"main_help", 13, "Help", 1611, 1611, true},
  };
  Build(false);
  ASSERT_FALSE(Toolbar().isHidden());
  EXPECT_TRUE(Toolbar().Group_Visible("", app_script::MAIN_GROUP));
  const std::vector<QWidget*> items = Items();
  ASSERT_EQ(items.size(), std::size(rows) + 4);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    auto* button = dynamic_cast<TVLDR_Speed_Button*>(items[i]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName().toStdString(), row.name);
    EXPECT_EQ(button->Command, (app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, row.command}));
    EXPECT_EQ(button->Enabled_Help_Context, row.help);
    EXPECT_EQ(button->Disabled_Help_Context, row.disabled_help);
    EXPECT_EQ(button->isEnabled(), row.enabled);
    auto* arrow = dynamic_cast<TVLDR_Caption_Button*>(button);
    if (row.caption == nullptr) {
      ASSERT_NE(arrow, nullptr);
      EXPECT_EQ(arrow->Button_Category(), 3);
      EXPECT_EQ(arrow->Button_Type(), 1);
      EXPECT_EQ(arrow->width(), items[i - 1]->width() / 5);
      EXPECT_EQ(arrow->height(), items[i - 1]->height());
    } else {
      EXPECT_EQ(arrow, nullptr);
      EXPECT_EQ(platform::ui::stored_text(button->text()), row.caption);
      EXPECT_EQ(button->Layout, app_shell::blGlyphTop);
      EXPECT_EQ(button->font().family().toStdString(), "Arial");
      EXPECT_EQ(button->font().pointSize(), 7);
      EXPECT_EQ(button->Caption_Color(), platform::ui::clBlack);
      ASSERT_TRUE(button->Has_Glyph()) << "the program's own glyph of that name";
      QImage glyph;
      ASSERT_TRUE(app_core::Load_Glyph_Resource(row.name, glyph));
      const QFontMetrics metrics(button->font());
      EXPECT_GE(button->height(), glyph.height() + metrics.height());
      EXPECT_GE(button->width(), std::max(glyph.width(), int(metrics.horizontalAdvance(button->text()))));
    }
    if (row.enabled) {
      target.numbers.clear();
      button->click();
      EXPECT_EQ(target.numbers, std::vector<int32_t>{row.command});
    }
  }
  for (size_t i = std::size(rows); i < std::size(rows) + 3; ++i) EXPECT_EQ(items[i], nullptr) << "spacer " << i;
  TVLDR_Speed_Button* explore = Explore_Button();
  ASSERT_EQ(items.back(), explore);
  EXPECT_EQ(explore->Command.Number, 151);
  EXPECT_EQ(explore->Enabled_Help_Context, 26152);
  target.numbers.clear();
  explore->click();
  EXPECT_EQ(target.numbers, std::vector<int32_t>{151});
  // Main toolbar 0 keeps its own copy and clear buttons.
  for (int32_t command : {173, 162}) {
    QWidget* on_main_0 = frame->Main_Toolbar(0)->Find_Button({app_core::GLOBAL_COMMANDS, command});
    ASSERT_NE(on_main_0, nullptr) << command;
    EXPECT_NE(on_main_0->parentWidget(), &Toolbar()) << command;
  }

  Build(true);
  EXPECT_TRUE(Toolbar().isHidden());
}

// "SetupHelper\Main Toolbar Style" on the large buttons, as applying the preferences sets it:
// words only (0), pictures only (1), both (2). The buttons of main toolbar 0 keep both.
TEST_F(Main_Toolbar_1_Test, TheStyleChoosesPicturesAndWords) {
  Build(false);
  const struct {
    int32_t style;
    bool glyph, text;
  } rows[] = {{0, false, true}, {1, true, false}, {2, true, true}, {1, true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.style);
    app_shell::Apply_Main_Toolbar_Style(row.style);
    int32_t large = 0;
    for (QWidget* item : Items()) {
      auto* button = dynamic_cast<TVLDR_Speed_Button*>(item);
      if (button == nullptr || dynamic_cast<TVLDR_Caption_Button*>(button) != nullptr) continue;
      ++large;
      EXPECT_EQ(button->Show_Glyph(), row.glyph) << button->objectName().toStdString();
      EXPECT_EQ(button->Show_Text(), row.text) << button->objectName().toStdString();
    }
    EXPECT_EQ(large, 9);
    for (int32_t command : {156, 173, 162}) {
      auto* on_main_0 =
          dynamic_cast<TVLDR_Speed_Button*>(frame->Main_Toolbar(0)->Find_Button({app_core::GLOBAL_COMMANDS, command}));
      ASSERT_NE(on_main_0, nullptr) << command;
      EXPECT_TRUE(on_main_0->Show_Glyph() && on_main_0->Show_Text()) << command;
    }
  }
}

// The explore/focus button shows the mode "Rabbit Trail" is in after each of 146, 147 and 151:
// its glyph, its hint and its colour (the glyph's bottom-left pixel) change with it.
TEST_F(Main_Toolbar_1_Test, TheExploreButtonFollowsTheMode) {
  app_core::Preferences().Rabbit_Trail = false;
  Build(false);
  TVLDR_Speed_Button* button = Explore_Button();
  ASSERT_NE(button, nullptr);
  const std::string to_focus = "Switch to focus mode (right-click for explanation)";
  const std::string to_explore = "Switch to explore mode (right-click for explanation)";
  // At the start the button shows focus mode.
  EXPECT_EQ(button->Glyph_Name, app_script::FOCUS_GLYPH);
  EXPECT_EQ(button->Enabled_Hint, to_explore);
  struct Case {
    int32_t number;
    bool explore;
  };
  std::vector<uint32_t> colours;
  for (const Case& c : std::vector<Case>{{146, true}, {146, true}, {147, false}, {151, true}, {151, false}}) {
    SCOPED_TRACE(c.number);
    app_shell::Set_Explore_Mode(c.number);
    EXPECT_EQ(app_core::Preferences().Rabbit_Trail, c.explore);
    EXPECT_EQ(button->Glyph_Name, c.explore ? app_script::EXPLORE_GLYPH : app_script::FOCUS_GLYPH);
    EXPECT_EQ(button->Enabled_Hint, c.explore ? to_focus : to_explore);
    QImage glyph;
    ASSERT_TRUE(app_core::Load_Glyph_Resource(button->Glyph_Name, glyph));
    EXPECT_EQ(button->Color, platform::ui::colour_value(QColor::fromRgb(glyph.pixel(0, glyph.height() - 1))));
    colours.push_back(button->Color);
  }
  EXPECT_NE(colours[0], colours[2]) << "the two modes' buttons differ in colour";
  EXPECT_EQ(colours[0], colours[3]);
  // The caption's words stand under the glyph's two halves.
  const QFontMetrics metrics(button->font());
  const auto width = [&](const std::string& text) {
    return int32_t(metrics.horizontalAdvance(QString::fromStdString(text)));
  };
  QImage glyph;
  ASSERT_TRUE(app_core::Load_Glyph_Resource(app_script::EXPLORE_GLYPH, glyph));
  const Tword_centres at = Word_Centres(platform::ui::stored_text(button->text()), glyph.width(), width);
  EXPECT_NEAR(at.explore, 15, 6);
  EXPECT_NEAR(at.focus, 68, 6);
}

// The caption's blanks balance the two words' distances from columns 15 and 68 (their sum does
// not depend on the blanks), whatever the font's widths; at least one blank, and nothing else,
// stands between the words.
TEST(Explore_Focus_Caption, TheBlanksBalanceTheWordsUnderTheGlyph) {
  struct Case {
    int32_t glyph_width, letter, blank;
  } cases[] = {{84, 4, 4}, {84, 5, 2}, {84, 7, 3}, {84, 3, 1}, {100, 6, 2}, {0, 5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.glyph_width) + " " + std::to_string(c.letter) + " " + std::to_string(c.blank));
    const auto width = [&](const std::string& text) {
      int32_t w = 0;
      for (char ch : text) w += ch == ' ' ? c.blank : c.letter;
      return w;
    };
    const std::string caption = app_script::Explore_Focus_Caption(c.glyph_width, width);
    ASSERT_GE(caption.size(), std::string("Explore Focus").size());
    EXPECT_EQ(caption.substr(0, 8), "Explore ");
    EXPECT_EQ(caption.substr(caption.size() - 5), "Focus");
    EXPECT_EQ(caption.find_first_not_of(' ', 7), caption.size() - 5);
    const Tword_centres at = Word_Centres(caption, c.glyph_width, width);
    const double explore_miss = at.explore - 15, focus_miss = at.focus - 68;
    if (c.glyph_width > 0) EXPECT_LE(std::abs(explore_miss - focus_miss), c.blank + 1.0);
  }
}

// The toolbar drawn at the screen's scale, left in the build folder as main_toolbar_1_<percent>.png;
// with QT_SCALE_FACTOR set the picture is that much larger.
TEST_F(Main_Toolbar_1_Test, PictureAtTheScreenScale) {
  Build(false);
  app_shell::TVLDR_Toolbar& bar = Toolbar();
  bar.Relayout();
  bar.resize(bar.Needed_Width(), bar.Needed_Height());
  bar.show();
  QApplication::processEvents();
  const double ratio = bar.devicePixelRatioF();
  const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
  if (!factor.isEmpty()) EXPECT_DOUBLE_EQ(ratio, factor.toDouble());
  const QImage picture = bar.grab().toImage();
  EXPECT_EQ(picture.width(), int(std::lround(bar.width() * ratio)));
  EXPECT_EQ(picture.height(), int(std::lround(bar.height() * ratio)));
  // The explore/focus button's colour (focus mode) shows in the picture.
  TVLDR_Speed_Button* explore = Explore_Button();
  ASSERT_NE(explore, nullptr);
  const QPoint above_glyph(explore->x() + explore->width() / 2, explore->y() + 1);
  EXPECT_EQ(platform::ui::colour_value(picture.pixelColor(int(above_glyph.x() * ratio), int(above_glyph.y() * ratio))),
            explore->Color);
  const std::string file =
      platform::build_dir() + "/tests/main_toolbar_1_" + std::to_string(std::lround(ratio * 100)) + ".png";
  EXPECT_TRUE(picture.save(QString::fromStdString(file)));
}

}  // namespace
