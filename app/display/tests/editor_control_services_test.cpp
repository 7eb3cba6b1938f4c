// The program services the editor control relies on: the program-wide list of editor controls
// (hiding the controls inside a closing window, passing the blink state), the main window's
// visibility and English plurals.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app_core/editor_control_list.h"
#include "app_core/main_window.h"
#include "app_core/plural.h"
#include "display_test_support.h"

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

}  // namespace
