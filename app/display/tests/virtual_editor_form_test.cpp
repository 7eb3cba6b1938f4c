// The virtual editor as a form, over in-memory sources on Qt's offscreen platform: replacing its
// scroll bars (a bar handed back is ignored and logged), the mouse wheel, the observer's events,
// the horizontal bar of a wide line (none for text that wraps), the resources' render interface and
// window, and the read-only override.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/editor_interface.h"
#include "app_display/scroller.h"
#include "app_display/string_list.h"
#include "app_display/virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "display_test_support.h"
#include "virtual_editor_sources.h"

namespace {

using namespace display;

// Every event as one line: its name and its values.
class TRecording_Observer : public TVirtual_Editor_Observer {
 public:
  void Caret_Movement(TAbstract_Virtual_Editor*) override { events.push_back("caret"); }
  void Click(TAbstract_Virtual_Editor*, int32_t) override { events.push_back("click"); }
  void Command(TAbstract_Virtual_Editor*, int32_t command) override { events.push_back("command " + std::to_string(command)); }
  void Data_Source_Change(TAbstract_Virtual_Editor*) override { events.push_back("source"); }
  void Delete(TAbstract_Virtual_Editor*, int32_t, int32_t) override { events.push_back("delete"); }
  void Double_Click(TAbstract_Virtual_Editor*, int32_t) override { events.push_back("double click"); }
  void End_Scroll(TAbstract_Virtual_Editor*) override { events.push_back("end scroll"); }
  void Defocus(TAbstract_Editor*) override { events.push_back("defocus"); }
  void Focus(TAbstract_Editor*) override { events.push_back("focus"); }
  void Cleared(TAbstract_Virtual_Editor*) override { events.push_back("cleared"); }
  void Key_Down(TAbstract_Virtual_Editor*, uint16_t&, uint8_t) override { events.push_back("key down"); }
  void Processed_Key_Down(TAbstract_Virtual_Editor*, uint16_t&, uint8_t) override { events.push_back("processed key"); }
  void Selection_Change(TAbstract_Virtual_Editor*, int32_t n) override { events.push_back("selection " + std::to_string(n)); }
  void Scroll(TAbstract_Virtual_Editor*) override { events.push_back("scroll"); }
  size_t Count(const std::string& event) const { return size_t(std::count(events.begin(), events.end(), event)); }
  std::vector<std::string> events;
};

class VirtualEditorForm : public ::testing::Test {
 protected:
  void SetUp() override {
    display_test::App();
    for (int n = 0; n < 400; ++n) lines.Add("Line number " + std::to_string(n) + " of the list");
    editor = std::make_unique<TVirtual_Editor>();
    editor->resize(300, 200);
    editor->show();
    QApplication::processEvents();
    editor->Keep_Count = 3;
    editor->Observer = &observer;
  }
  TDisplay& Display() { return editor->Editor().Display(); }
  uint32_t Top_Key() { return editor->Paragraph_Position(Display().Top_Paragraph()).key; }

  TString_List lines;
  TCounted_Lines source{&lines};
  TRecording_Observer observer;
  std::unique_ptr<TVirtual_Editor> editor;
};

// Bars of the host's own replace the form's; one that was replaced still calls the form, which
// ignores it and logs it; the new bar scrolls.
TEST_F(VirtualEditorForm, ABarTheFormNoLongerOwnsIsIgnoredAndLogged) {
  editor->Set_Data_Source(&source);
  const int32_t maximum = editor->Vertical_Scrollbar()->Max();
  auto first = std::make_unique<TControlScroller>();
  auto second = std::make_unique<TControlScroller>();
  editor->Set_Vertical_Scrollbar(first.get());
  EXPECT_EQ(editor->Vertical_Scrollbar(), first.get());
  EXPECT_EQ(first->Max(), maximum) << "the new bar takes the old one's range";
  EXPECT_EQ(first->parentWidget(), editor.get());
  editor->Set_Vertical_Scrollbar(second.get());
  struct Case {
    TControlScroller* bar;
    bool moves;
  };
  for (const Case& c : {Case{first.get(), false}, Case{second.get(), true}}) {
    const uint32_t top = Top_Key();
    const std::string report = editor->Last_Report();
    c.bar->Scroll(SB_PAGEDOWN);
    EXPECT_EQ(Top_Key() != top, c.moves);
    EXPECT_EQ(editor->Last_Report() != report, !c.moves);
  }
  EXPECT_EQ(editor->Last_Report(), "Scroll event from a vertical bar the virtual editor does not own");
  // Without a bar at all, every bar's event is ignored.
  editor->Set_Vertical_Scrollbar(nullptr);
  EXPECT_EQ(editor->Vertical_Scrollbar(), nullptr);
  const uint32_t top = Top_Key();
  second->Scroll(SB_LINEDOWN);
  EXPECT_EQ(Top_Key(), top);
  // The bars outlive the form without calling it.
  editor.reset();
  first->Scroll(SB_LINEDOWN);
  second->Scroll(SB_LINEDOWN);
}

// A host's bar that goes from one form to another (a grid's one bar driving the editor of the
// pane activated last) keeps scrolling the form that took it when the form that gave it up goes.
TEST_F(VirtualEditorForm, ABarTakenByAnotherFormScrollsItAfterTheFirstFormGoes) {
  editor->Set_Data_Source(&source);
  auto shared = std::make_unique<TControlScroller>();
  editor->Set_Vertical_Bar_Inside(false);
  editor->Set_Vertical_Scrollbar(shared.get());
  auto other = std::make_unique<TVirtual_Editor>();
  other->resize(300, 200);
  other->show();
  other->Keep_Count = 3;
  TCounted_Lines other_source{&lines};
  other->Set_Data_Source(&other_source);
  QApplication::processEvents();
  // The first form gives the bar up and the second takes it; then the first goes.
  editor->Set_Vertical_Scrollbar(nullptr);
  other->Set_Vertical_Bar_Inside(false);
  other->Set_Vertical_Scrollbar(shared.get());
  editor.reset();
  const uint32_t top = other->Paragraph_Position(other->Editor().Display().Top_Paragraph()).key;
  shared->Scroll(SB_PAGEDOWN);
  EXPECT_NE(other->Paragraph_Position(other->Editor().Display().Top_Paragraph()).key, top);
  EXPECT_EQ(shared->parentWidget(), nullptr) << "a bar kept outside the form stays where it was";
}

// A wheel notch down is one line step down through the vertical bar (the first brings the cut
// bottom line into view), with the end of the scroll; notches up come back to the start.
TEST_F(VirtualEditorForm, TheWheelScrollsByLines) {
  editor->Set_Data_Source(&source);
  observer.events.clear();
  // Where the view stands, growing downwards.
  auto view = [&] { return int64_t(Top_Key()) * 10000 + Display().Top_Line() * 100 + Display().Top_Pixel(); };
  auto wheel = [&](int32_t delta) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.get(), &event);
  };
  const int64_t start = view();
  struct Case {
    int32_t delta;
    int direction;  // 1 down, -1 up
  };
  for (const Case& c : {Case{-120, 1}, Case{-240, 1}, Case{120, -1}, Case{240, -1}}) {
    const int64_t before = view();
    wheel(c.delta);
    EXPECT_EQ(view() > before, c.direction > 0) << c.delta;
    EXPECT_NE(view(), before) << c.delta;
  }
  EXPECT_EQ(view(), start);
  EXPECT_EQ(observer.Count("end scroll"), 6u);
  EXPECT_GE(observer.Count("scroll"), 6u);
}

// The observer hears of the source, of a clear, and of nothing while the form is resized.
TEST_F(VirtualEditorForm, ObserverEvents) {
  editor->Set_Data_Source(&source);
  EXPECT_EQ(observer.Count("source"), 1u);
  editor->Set_Key(200, 0);
  observer.events.clear();
  editor->resize(320, 260);
  QApplication::processEvents();
  EXPECT_EQ(observer.Count("caret"), 0u) << "a resize moved the caret as the user's";
  editor->Clear_And_Notify();
  EXPECT_EQ(observer.Count("cleared"), 1u);
  EXPECT_EQ(Display().Plain_Text(), "");
  EXPECT_FALSE(editor->Window_Loaded());
}

// A line wider than the view without wrapping shows the horizontal bar; its position moves the
// editor left; text that fits hides it again.
TEST_F(VirtualEditorForm, TheHorizontalBarFollowsTheWidestLine) {
  editor->Editor().Interface()->Set_No_Wrap(true);
  lines.Clear();
  lines.Add("A short line");
  lines.Add(std::string(300, 'w'));
  editor->Set_Data_Source(&source);
  TControlScroller* bar = editor->Horizontal_Scrollbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->Max(), Display().Widest_Line());
  editor->Horizontal_Scroll(50);
  EXPECT_EQ(editor->Editor().x(), -50);
  lines.Clear();
  lines.Add("A short line");
  source.Set_Key(0);
  editor->Set_Data_Source(&source);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(editor->Editor().x(), 0);
}

// The horizontal bar reaches the widest line as the text is laid out: a verse longer than the view
// wraps and shows no bar (a bar there would only move the wrapped lines' left edges out of sight);
// a word longer than the view, or a line that is not wrapped, shows it up to its end.
TEST_F(VirtualEditorForm, TextThatWrapsShowsNoHorizontalBar) {
  const std::string verse =
      "In the beginning God created the heaven and the earth. And the earth was without form, and void; "
      "and darkness was upon the face of the deep.";
  const struct {
    const char* what;
    bool no_wrap;
    std::string line;
    bool bar;
  } cases[] = {
      {"a verse that wraps", false, verse, false},
      {"a word longer than the view", false, std::string(300, 'w'), true},
      {"a verse that is not wrapped", true, verse, true},
  };
  TControlScroller* bar = editor->Horizontal_Scrollbar();
  ASSERT_NE(bar, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    editor->Editor().Interface()->Set_No_Wrap(c.no_wrap);
    lines.Clear();
    lines.Add("A short line");
    lines.Add(c.line);
    source.Set_Key(0);
    editor->Set_Data_Source(&source);
    EXPECT_EQ(!bar->isHidden(), c.bar);
    EXPECT_EQ(Display().Widest_Line() > Display().Width(), c.bar) << Display().Widest_Line();
    if (c.bar) EXPECT_EQ(bar->Max(), Display().Widest_Line());
  }
}

// Resources that make the render interface are asked once, at the first source; their window
// becomes the host of a form set up through the interface.
TEST_F(VirtualEditorForm, ResourcesMakeTheRenderInterfaceAndHostTheForm) {
  class TResources : public TVirtual_Editor_Resources {
   public:
    TRender_Interface* Create_Render_Interface(TAbstract_Editor* editor, TGeneric_Iterator* source) override {
      ++made;
      auto* face = dynamic_cast<TEditor_Interface*>(editor);
      last = face ? new TVirtual_Editor_Render_Interface(face->Editor(), source) : nullptr;
      return last;
    }
    TRender_Interface* last = nullptr;
    QWidget* Parent_Window() override { return &host; }
    int made = 0;
    QWidget host;
  } resources;
  TVirtual_Editor_Interface face;
  face.Set_Resources(&resources);
  EXPECT_EQ(face.Get_Parent_Window(), &resources.host);
  EXPECT_EQ(face.Virtual_Editor()->parentWidget(), &resources.host);
  face.Set_Data_Source(&source);
  face.Set_Data_Source(&source);
  EXPECT_EQ(resources.made, 1);
  // The source renders through what the resources made.
  EXPECT_EQ(&face.Virtual_Editor()->Source_Render_Interface(), resources.last);
  EXPECT_NE(face.Get_Render_Interface(), nullptr);
  EXPECT_EQ(face.Get_Render_Interface()->Source(), &source);
  face.Set_Data_Source(nullptr);
}

// A form placed in a host window that goes first is freed with it, once: the interface does not
// free it again.
TEST_F(VirtualEditorForm, AHostWindowFreedFirstTakesTheFormWithIt) {
  auto host = std::make_unique<QWidget>();
  auto face = std::make_unique<TVirtual_Editor_Interface>();
  face->Set_Parent_Window(host.get());
  EXPECT_EQ(face->Get_Parent_Window(), host.get());
  EXPECT_EQ(face->Virtual_Editor()->parentWidget(), host.get());
  host.reset();
  face.reset();
}

// The read-only override holds whatever the source says.
TEST_F(VirtualEditorForm, ReadOnlyOverride) {
  source.Set_Read_Only(false);
  editor->Set_Data_Source(&source);
  EXPECT_FALSE(editor->Read_Only());
  editor->Set_Read_Only(true);
  editor->Set_Data_Source(&source);
  EXPECT_TRUE(editor->Read_Only());
  editor->Set_Read_Only(false);
  EXPECT_FALSE(editor->Read_Only());
  source.Set_Read_Only(true);
  editor->Set_Read_Only(false);
  EXPECT_TRUE(editor->Read_Only());
}

}  // namespace
