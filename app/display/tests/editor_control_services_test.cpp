// The program services the editor control relies on: the program-wide list of editor controls
// (hiding the controls inside a closing window, passing the blink state), the main window's
// visibility and English plurals.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/editor_control_list.h"
#include "app_core/main_window.h"
#include "app_core/plural.h"
#include "app_display/fake_iterator.h"
#include "app_display/scroller_panel.h"
#include "app_display/vldr_editor_hooks.h"
#include "display_test_support.h"
#include "foundation/data_kinds.h"

namespace {

class TMember final : public app_core::TEditor_Control_Member {
 public:
  TMember(QWidget* parent, std::string name) : widget(new QWidget(parent)), name_(std::move(name)) {}
  QWidget* Member_Widget() override { return widget; }
  void Set_Member_Visible(bool visible) override { calls.push_back(name_ + (visible ? " shown" : " hidden")); }
  void Set_Member_Blink_State(bool on) override { calls.push_back(name_ + (on ? " blink on" : " blink off")); }
  QWidget* widget;
  static std::vector<std::string> calls;

 private:
  std::string name_;
};
std::vector<std::string> TMember::calls;

TEST(EditorControlList, HidesTheControlsInsideAWindowAndPassesTheBlinkState) {
  display_test::App();
  QWidget first_window, second_window;
  auto* pane = new QWidget(&first_window);
  TMember inner(pane, "inner"), beside(&first_window, "beside"), other(&second_window, "other");
  app_core::TEditor_Control_List& list = app_core::Editor_Control_List();
  ASSERT_TRUE(app_core::Editor_Control_List_Exists());
  for (TMember* member : {&inner, &beside, &other}) list.Add(member);
  list.Add(&inner);  // a member joins once
  EXPECT_EQ(list.Count(), 3u);

  TMember::calls.clear();
  list.Hide_Inside(&first_window);
  EXPECT_EQ(TMember::calls, (std::vector<std::string>{"inner hidden", "beside hidden"}));
  TMember::calls.clear();
  list.Hide_Inside(pane);
  EXPECT_EQ(TMember::calls, (std::vector<std::string>{"inner hidden"}));

  list.Remove(&beside);
  TMember::calls.clear();
  list.Set_Blink_State(true);
  EXPECT_EQ(TMember::calls, (std::vector<std::string>{"inner blink on", "other blink on"}));

  app_core::Free_Editor_Control_List();
  EXPECT_FALSE(app_core::Editor_Control_List_Exists());
}

TEST(MainWindow, HiddenWithoutOneAndWhileItIsNotShown) {
  display_test::App();
  app_core::Set_Main_Window(nullptr);
  EXPECT_TRUE(app_core::Main_Window_Hidden());
  {
    QWidget main;
    app_core::Set_Main_Window(&main);
    EXPECT_TRUE(app_core::Main_Window_Hidden());
    main.show();
    EXPECT_FALSE(app_core::Main_Window_Hidden());
    main.hide();
    EXPECT_TRUE(app_core::Main_Window_Hidden());
    main.show();
  }
  // A main window that is gone is forgotten.
  EXPECT_EQ(app_core::Main_Window(), nullptr);
  EXPECT_TRUE(app_core::Main_Window_Hidden());
}

TEST(Plurals, EnglishPluralsOfNames) {
  struct Case {
    const char* word;
    const char* plural;
  } cases[] = {
      {"medium", "MEDIA"}, {"woman", "WOMEN"},   {"city", "CITIES"}, {"half", "HALVES"},
      {"class", "CLASSES"}, {"book", "BOOKS"},   {"", ""},          {"  Dictionary ", "DICTIONARIES"},
  };
  for (const Case& c : cases) EXPECT_EQ(app_core::Plural_Of(c.word), c.plural) << c.word;
}

// A source of a data kind of its choice.
class TKind_Source final : public display::TFake_Iterator {
 public:
  explicit TKind_Source(uint8_t kind) : TFake_Iterator(nullptr, kind), kind_(kind) {}
  uint8_t Get_Data_Kind() override { return kind_; }

 private:
  uint8_t kind_;
};

class THook_Control final : public display::TVLDR_Hook_Control {
 public:
  display::TGeneric_Iterator* Hook_Data_Source() override { return source; }
  display::TGeneric_Iterator* source = nullptr;
};

class TError_Lines final : public app_core::TError_Report_Face {
 public:
  void Report_Error(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// The customizer gives new paragraphs the source's key; the logger reports keys out of range
// except for a Bible, whose gaps are normal.
TEST(EditorHooks, ParagraphKeysAndKeysOutOfRange) {
  display::TVLDR_Customizer customizer;
  int32_t key[2] = {9, 9};
  customizer.Get_Paragraph_Key(key);
  EXPECT_EQ(key[0], 0);
  EXPECT_EQ(key[1], 0);
  THook_Control control;
  customizer.Control = &control;
  customizer.Get_Paragraph_Key(key);
  EXPECT_EQ(key[1], 0) << "a control without a source";
  TKind_Source dictionary(foundation::DK_Dictionary), bible(foundation::DK_Bible);
  dictionary.Set_Key(42);
  control.source = &dictionary;
  customizer.Get_Paragraph_Key(key);
  EXPECT_EQ(key[0], 0);
  EXPECT_EQ(key[1], 42);

  TError_Lines errors;
  app_core::TError_Report_Face* before = app_core::Set_Error_Report_Face(&errors);
  display::TVLDR_Logger logger;
  logger.Control = &control;
  logger.Key_Out_Of_Range(7, 1, 5);
  control.source = &bible;
  logger.Key_Out_Of_Range(8, 1, 5);
  logger.Report_Error("broken");
  app_core::Set_Error_Report_Face(before);
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("Key 7 outside of edit source range of 1 to 5"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[1].find("broken"), std::string::npos);

  display::Trace_Switch = true;
  EXPECT_TRUE(logger.Tracing());
  display::Trace_Switch = false;
  EXPECT_FALSE(logger.Tracing());
}

// A source of one key whose positions are paragraphs first .. last of it.
class TParagraphs_Source final : public display::TFake_Iterator {
 public:
  TParagraphs_Source(int32_t first, int32_t last) : TFake_Iterator(nullptr, foundation::DK_Dictionary) {
    _Set_Range(Titerator_range(Titerator_position(7, first), Titerator_position(7, last)));
  }
  Titerator_position Index_To_Position(int32_t index) override { return Titerator_position(7, index); }
};

// The hint under the thumb: message 402 with the paragraph's number for a source of one key and
// several paragraphs; nothing without a source, in pixel mode and for one key of one paragraph.
TEST(ScrollHint, ParagraphsOfOneKeyAndNoHintWithoutSeveral) {
  TParagraphs_Source several(0, 4), single(0, 0);
  struct Case {
    const char* name;
    display::TGeneric_Iterator* source;
    bool pixel_mode;
    int32_t position;
    bool shown;
    std::string text;
  } cases[] = {
      {"several paragraphs", &several, false, 2, true, "Paragraph 3"},
      {"the first", &several, false, 0, true, "Paragraph 1"},
      {"pixel mode", &several, true, 2, false, ""},
      {"one paragraph", &single, false, 0, false, ""},
      {"no source", nullptr, false, 0, false, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(display::Scroll_Hint_Text(c.source, c.pixel_mode, c.position, text), c.shown) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
}

// The panel only grows: a shorter text keeps the width of the widest so far.
TEST(ScrollHint, ThePanelKeepsTheWidthOfItsWidestText) {
  display_test::App();
  display::TScroller_Panel panel;
  panel.Take_Font_Of(nullptr);
  panel.Fit_Text("Paragraph 1");
  const int first = panel.width();
  panel.Fit_Text("Paragraph 1234567");
  const int wider = panel.width();
  panel.Fit_Text("P");
  EXPECT_GT(wider, first);
  EXPECT_EQ(panel.width(), wider);
  EXPECT_EQ(panel.height(), QFontMetrics(panel.font()).height() + 2 + 2 * panel.frameWidth());
}

}  // namespace
