// The pane control's structure and life cycle: caption and close button, caption format, the
// all-panes list, Last_Active_Pane, the job pane and the routing of commands by template block.
#include <memory>

#include "app_display/caption_button.h"
#include "app_display/fake_iterator.h"
#include "app_display/system_metrics.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using pane_test::Panes;
using pane_test::Trecording_pane;

// A pane made with Create hides its caption; one made for a work with the caption flag shows the
// style's caption height less one; the close button follows the caption height.
TEST_F(Panes, CaptionAndCloseButtonSizes) {
  TVLDR_Control plain;
  EXPECT_EQ(plain.Caption_Height(), 0);
  EXPECT_FALSE(plain.Caption_Visible());
  std::unique_ptr<TVLDR_Control> shown(TVLDR_Control::Create_For_Work(nullptr, true, true, -1));
  EXPECT_EQ(shown->Caption_Height(), display::System_Metric(display::SM_CYCAPTION) - 1);
  EXPECT_GT(shown->Caption_Height(), 0);
  EXPECT_TRUE(shown->Border());
  std::unique_ptr<TVLDR_Control> hidden(TVLDR_Control::Create_For_Work(nullptr, false, false, -1));
  EXPECT_EQ(hidden->Caption_Height(), 0);

  const struct {
    int32_t caption, button;
  } sizes[] = {{2, 1}, {3, 1}, {10, 8}, {20, 18}};
  for (const auto& k : sizes) {
    shown->Set_Caption_Height(k.caption);
    EXPECT_EQ(shown->Close_Button().height(), k.button) << k.caption;
    EXPECT_EQ(shown->Close_Button().width(), k.button) << k.caption;
    EXPECT_EQ(shown->Caption_Height(), k.caption);
  }
  // Shown, the close button keeps a right margin of its width plus its offset from the top.
  shown->Set_Caption_Height(20);
  shown->Set_Close_Button_Visible(true);
  EXPECT_EQ(shown->Caption().Right_Margin(), 18 + 1);
  shown->Set_Close_Button_Visible(false);
  EXPECT_EQ(shown->Caption().Right_Margin(), 0);
}

// The caption format replaces "$1" by the title; a title that begins with the byte 0xD8 and a
// blank keeps that prefix in front of the formatted text, not inside it.
TEST_F(Panes, CaptionFormatKeepsThePrefixInFront) {
  const std::string prefix = std::string(1, CAPTION_PREFIX_BYTE) + " ";
  const struct {
    const char* format;
    std::string title, shown, raw;
  } cases[] = {
      {"", "Genesis 1", "Genesis 1", "Genesis 1"},
      {"Notes on $1", "Genesis 1", "Notes on Genesis 1", "Genesis 1"},
      {"Notes on $1", prefix + "Genesis 1", prefix + "Notes on Genesis 1", "Genesis 1"},
      {"Notes on $1", std::string(1, CAPTION_PREFIX_BYTE) + "Genesis", "Notes on " + std::string(1, CAPTION_PREFIX_BYTE) + "Genesis",
       std::string(1, CAPTION_PREFIX_BYTE) + "Genesis"},
  };
  for (const auto& k : cases) {
    TVLDR_Control pane;
    pane.Caption_Format = k.format;
    pane.Set_Caption_Text(k.title);
    EXPECT_EQ(pane.Caption_Title(), k.shown) << k.format << " / " << k.title;
    EXPECT_EQ(pane.Raw_Caption(), k.raw);
  }
}

// A child's caption change reaches its parent pane as Script_Child_Caption_Change; the same
// title set again reaches nothing.
TEST_F(Panes, ParentHearsAChangedChildCaptionOnce) {
  Trecording_pane parent(heard);
  TVLDR_Control* child = parent.Add_Blank_Child(true, true);
  heard.clear();
  child->Set_Caption_Text("Romans 8");
  child->Set_Caption_Text("Romans 8");
  EXPECT_EQ(heard, std::vector<std::string>{"pane 42"});
  EXPECT_EQ(child->Parent_Pane(), &parent);
}

// A pane hands a child's caption change up, and the window's child-focus notice down, with the
// whole cell: the pane named keeps an address that does not fit in 32 bits.
TEST_F(Panes, APaneNamedInACellIsPassedOnWhole) {
  std::vector<std::string> low;
  Trecording_pane top(heard);
  auto* middle = new TVLDR_Control(&top);
  auto* bottom = new Trecording_pane(low, middle);
  const TScript_Cell named = reinterpret_cast<TScript_Cell>(bottom);
  if (sizeof(TScript_Cell) < 8 || (uint64_t(named) >> 32) == 0) GTEST_SKIP() << "no address above 4 GiB here";
  ASSERT_EQ(middle->Parent_Pane(), &top);
  ASSERT_EQ(bottom->Parent_Pane(), middle);

  middle->Send_Child_Caption_Change(named);
  EXPECT_EQ(heard.back(), "pane 42");
  EXPECT_EQ(top.last_cell, named);

  TVLDR_Control focused;
  const TScript_Cell window_child = reinterpret_cast<TScript_Cell>(&focused);
  top.Send_Window_Child_Focus_Notification(window_child);
  EXPECT_EQ(low.back(), "pane 112");
  EXPECT_EQ(bottom->last_cell, window_child);
}

// Panes are listed while they exist; destroying the last active pane clears Last_Active_Pane;
// destroying the job pane releases its three background jobs.
TEST_F(Panes, DestructionClearsTheGlobalReferences) {
  const size_t before = All_Panes().size();
  auto* first = new TVLDR_Control;
  auto* second = new TVLDR_Control;
  EXPECT_EQ(All_Panes().size(), before + 2);

  first->Send_Focus();
  EXPECT_EQ(Last_Active_Pane(), first);
  EXPECT_EQ(Job_Pane(), first);
  EXPECT_EQ(builders.heard, (std::vector<std::string>{"release jobs", "start jobs"}));
  EXPECT_TRUE(builders.jobs_running[0] && builders.jobs_running[1] && builders.jobs_running[2]);

  delete second;
  EXPECT_EQ(Last_Active_Pane(), first);
  EXPECT_TRUE(builders.jobs_running[0]);

  delete first;
  EXPECT_EQ(Last_Active_Pane(), nullptr);
  EXPECT_EQ(Job_Pane(), nullptr);
  EXPECT_FALSE(builders.jobs_running[0] || builders.jobs_running[1] || builders.jobs_running[2]);
  EXPECT_EQ(All_Panes().size(), before);
}

// The source a pane's editor reads: released by its owners while its storage stays, so that a
// call into it after the release shows instead of touching freed memory.
class Tsource_stand_in final : public display::TFake_Iterator {
 public:
  Tsource_stand_in() : TFake_Iterator(nullptr, 0) {}
  void Editor_Cleared() override {
    if (released) touched_after_release = true;
  }
  bool released = false;
  bool touched_after_release = false;
};

// What a template hangs on its pane and shares the editor's source with the pane.
class Tsource_holder final : public TPane_Data {
 public:
  std::shared_ptr<display::TGeneric_Iterator> Source;
};

// A pane that keeps its editor's source (as its own source, in its data, or both, as the
// interlinear pane does) is destroyed: the editor, which goes after the pane's members, has let
// go of the source before the pane released it.
TEST_F(Panes, TheEditorLetsGoOfItsSourceBeforeThePaneReleasesIt) {
  const struct {
    const char* name;
    bool own, data;
  } cases[] = {{"own source", true, false}, {"pane data", false, true}, {"both", true, true}};
  for (const auto& k : cases) {
    Tsource_stand_in source;
    {
      auto* pane = new TVLDR_Control;
      display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
      editor->Virtual_Editor().Set_Data_Source(&source);
      ASSERT_EQ(editor->Virtual_Editor().Get_Data_Source(), &source) << k.name;
      std::shared_ptr<display::TGeneric_Iterator> shared(&source, [&source](display::TGeneric_Iterator*) {
        source.released = true;
      });
      if (k.own) pane->Own_Source = shared;
      if (k.data) {
        auto holder = std::make_unique<Tsource_holder>();
        holder->Source = shared;
        pane->Pane_Data = std::move(holder);
      }
      shared.reset();
      delete pane;
    }
    EXPECT_TRUE(source.released) << k.name;
    EXPECT_FALSE(source.touched_after_release) << k.name;
  }
}

// A command whose number lies in another template's block at 156 or above runs as the global id
// (-1, number) and never reaches the pane's handler; below 156, or in the pane's own block, it
// does.
TEST_F(Panes, CommandsOfAnotherTemplateBlockGoElsewhere) {
  auto own = std::make_unique<TScript_Class>();
  own->Name = "Test Pane";
  own->Base_Code = 5000;
  Register_Class(std::move(own));
  Record({-11, -12, -2});
  Trecording_pane pane(heard);
  pane.Set_Script_Name("Test Pane");
  const struct {
    int32_t code;
    std::string heard;
  } cases[] = {
      {5700, "-12:200"},        // block 11 at 200: another template's
      {700, "-2:200"},          // block 1 at 200
      {-5700, "-12:200"},       // the indirect form too
      {520, "pane 20"},         // another block below 156: the pane's
      {5020, "pane 20"},        // its own block
      {54, "pane 54"},          // a plain built-in number
  };
  for (const auto& k : cases) {
    heard.clear();
    pane.Send_Command(k.code);
    ASSERT_EQ(heard.size(), 1u) << k.code;
    EXPECT_EQ(heard[0].substr(0, k.heard.size()), k.heard) << k.code;
  }
}

}  // namespace
