// What reaches a pane from its content and from outside beyond the command road: the background
// jobs held while a content holds them, a clicked reference opened, keys of 128 and up and keys
// no translator of the pane binds, the commands of questions and answers on activation, the
// active role passed between a popup panel's content and its owner, the focus handed back as a
// pane is hidden, and the kinds of child pane.
#include <QApplication>
#include <QListWidget>
#include <memory>
#include <string>
#include <vector>

#include "app_core/background_jobs.h"
#include "app_core/category_pane.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/key_translator.h"
#include "app_display/program_message_delivery.h"
#include "app_display/clicked_reference.h"
#include "app_display/program_messages.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/dispatcher.h"
#include "app_shell/document_window.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using pane_test::Trecording_pane;
namespace message = display::vldr_message;

constexpr int32_t CHILD_RW_CHANGE_NOTICE = 44;

// A catalogue entry whose reference texts "Gen 1:1" and "Gen 1:2" are keys 1001 and 1002.
class Tkeyed_work final : public app_core::TReference_Work_Info {
 public:
  Tkeyed_work() : TReference_Work_Info(-1) {}
  int32_t Key_Of_Text(const std::string& text, uint8_t) const override {
    return text == "Gen 1:1" ? 1001 : text == "Gen 1:2" ? 1002 : -1;
  }
};

class ChildEvents : public pane_test::Panes {
 protected:
  ChildEvents() {
    display::Register_Program_Messages();
    Create_Dispatcher();
    for (int32_t i = 0; i < 3; ++i) app_core::Reference_Work_List().Add(new Tkeyed_work);
    Give("Event Pane", 5000, 0);
    Give("Bible Event Pane", 5500, foundation::DK_Bible);
  }
  ~ChildEvents() override {
    while (app_core::Background_Job_Hold_Count() > 0) app_core::Release_Background_Jobs();
    Free_Dispatcher();
    app_core::Reference_Work_List().Clear();
    display::Unregister_Program_Messages();
  }
  static void Give(const std::string& name, int32_t base, uint8_t kind) {
    auto made = std::make_unique<TScript_Class>();
    made->Name = name;
    made->Base_Code = base;
    made->Data_Kind = kind;
    Register_Class(std::move(made));
  }
  static intptr_t Send(QWidget* to, int32_t index, intptr_t word, intptr_t parameter) {
    return display::Perform_Program_Message(to, index, word, parameter);
  }
};

// The content holds the background jobs while it makes a selection: the first hold stops them,
// the release that matches it lets them go on; a release without a hold changes nothing.
TEST_F(ChildEvents, AContentHoldsTheBackgroundJobsUntilItReleasesThem) {
  TVLDR_Control pane;
  QWidget content(&pane);
  struct Tstep {
    int32_t code;
    int32_t count;
    bool held;
  };
  const Tstep steps[] = {
      {65532, 1, true}, {65532, 2, true}, {65531, 1, true}, {65531, 0, false}, {65531, 0, false}, {65532, 1, true},
      {65531, 0, false},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    Send(&pane, message::Child_Command_Notification, steps[i].code, reinterpret_cast<intptr_t>(&content));
    EXPECT_EQ(app_core::Background_Job_Hold_Count(), steps[i].count);
    EXPECT_EQ(app_core::Thread_Manager().Hold, steps[i].held);
  }
}

// A clicked Bible reference of a pane with a linked pane goes to the linked panes as a search-hit
// move, its key read from the text in the work's terms; without a work nothing is dispatched.
// Any other reference is opened in a category pane, unless the pane's window shows its kind.
TEST_F(ChildEvents, AClickedReferenceOpensThroughTheLinkedPaneOrACategoryPane) {
  struct Tcase {
    const char* what;
    display::TClicked_Reference clicked;
    int32_t linked_key;
  };
  const Tcase cases[] = {
      {"a verse in work 2", {2, foundation::DK_Bible, "Gen 1:1", -1}, 1001},
      {"the next verse", {1, foundation::DK_Bible, "Gen 1:2", 77}, 1002},
      {"no work: the key stands, nothing is dispatched", {-1, foundation::DK_Bible, "Gen 1:1", 55}, 9},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    TVLDR_Control pane, linked;
    pane.Set_Script_Name("Event Pane");
    linked.Set_Script_Name("Bible Event Pane");
    linked.Stored_Key = 9;
    pane.Linked_Pane = &linked;
    Dispatcher().Add_Link(&pane, &linked, 0);
    Send(&pane, CHILD_RW_CHANGE_NOTICE, 0, reinterpret_cast<intptr_t>(&c.clicked));
    EXPECT_EQ(linked.Key_Value(), c.linked_key);
    Dispatcher().Clear();
  }
  // Without a linked pane, or for another kind, the reference is opened in a pane of its
  // category (here no window shell answers for categories).
  TVLDR_Control pane;
  const display::TClicked_Reference topic{2, foundation::DK_Encyclopedia, "Grace", -1};
  EXPECT_THROW(pane.Open_Clicked_Reference(topic), app_core::ENo_Category_Pane_Host);
  const display::TClicked_Reference verse{2, foundation::DK_Bible, "Gen 1:1", -1};
  EXPECT_THROW(pane.Open_Clicked_Reference(verse), app_core::ENo_Category_Pane_Host);
  // A window whose template marked the kind opens the reference in place: no category pane. A
  // pane of the kind in a window marks nothing by being there.
  app_shell::TVLDR_Window window;
  auto* encyclopedia = new TVLDR_Control(&window);
  encyclopedia->Data_Kind = foundation::DK_Encyclopedia;
  auto* asking = new TVLDR_Control(&window);
  EXPECT_THROW(asking->Open_Clicked_Reference(topic), app_core::ENo_Category_Pane_Host);
  window.Mark_Window_Kind(foundation::DK_Encyclopedia);
  EXPECT_NO_THROW(asking->Open_Clicked_Reference(topic));
  EXPECT_THROW(asking->Open_Clicked_Reference(verse), app_core::ENo_Category_Pane_Host);
}

// A key code of 128 to 255 is a virtual key: the translator is asked for the character its key
// types; a code that types none stays as it is.
TEST_F(ChildEvents, KeyCodesFrom128AreTranslatedAsTheCharactersOfTheirKeys) {
  QWidget parent;
  auto* pane = new Trecording_pane(heard, &parent);
  pane->Set_Script_Name("Event Pane");
  pane->Key_Translator = std::make_unique<display::TKey_Translator>();
  struct Tcase {
    uint16_t code;
    uint16_t bound;
    int32_t command;
  };
  const Tcase cases[] = {
      {0xBC, ',', 54}, {0xBE, '.', 140}, {0xBA, ';', 56}, {0xDB, '[', 58}, {0xDE, '\'', 59}, {0xE9, 0xE9, 27},
  };
  for (const Tcase& c : cases) pane->Key_Translator->Define_Key(c.bound, display::SHIFT_Ctrl, 1, &c.command, 0);
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.code);
    heard.clear();
    Send(pane, message::Key_Down, display::SHIFT_Ctrl, c.code);
    EXPECT_EQ(heard, std::vector<std::string>{"pane " + std::to_string(c.command)});
  }
}

// A pane without a translator of its own or of its template uses the global one: Ctrl+J toggles
// the footnotes, Ctrl+D steps to the next reference; a key it does not bind goes to the parent.
TEST_F(ChildEvents, APaneWithoutTranslatorsUsesTheGlobalOne) {
  QWidget parent;
  auto* pane = new Trecording_pane(heard, &parent);
  pane->Set_Script_Name("Event Pane");
  const struct {
    uint16_t code;
    uint8_t shift;
    std::vector<std::string> heard;
  } cases[] = {
      {10, display::SHIFT_Ctrl, {"pane 110"}},
      {'D', display::SHIFT_Ctrl, {"pane 27"}},
      {'w', 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    heard.clear();
    Send(pane, message::Key_Down, c.shift, c.code);
    EXPECT_EQ(heard, c.heard);
  }
}

// The copy and print commands of questions and answers (253 to 258) follow whether the pane shows
// an editor over a work that counts questions and answers; these works count none.
TEST_F(ChildEvents, QuestionAndAnswerCommandsNeedAWorkWithAnswers) {
  for (bool with_editor : {false, true}) {
    SCOPED_TRACE(with_editor);
    TVLDR_Control* pane = TVLDR_Control::Create_For_Work(nullptr, false, false, 1);
    pane->Set_Script_Name("Event Pane");
    if (with_editor) pane->Ensure_Editor();
    pane->Send_Focus();
    for (int32_t number = 253; number <= 258; ++number) {
      EXPECT_TRUE(pane->Tools_List().Test(number, app_core::TTools_List::IN_USE)) << number;
      EXPECT_FALSE(pane->Is_Command_Enabled(number)) << number;
    }
    pane->Send_Defocus();
    delete pane;
  }
}

// The content of a popup panel takes the active role from the panel's owner and gives it back
// when it is left; an owner that was not active is not deactivated.
TEST_F(ChildEvents, APopupsContentAndItsOwnerPassTheActiveRole) {
  app_shell::TVLDR_Window window;
  window.resize(400, 300);
  window.show();
  auto* owner = new TVLDR_Control;
  window.Root_Pane().Place_Child(owner);
  owner->Set_Script_Name("Event Pane");
  owner->Ensure_Editor();
  owner->Show_Popup_Panel(true);
  ASSERT_NE(owner->Popup_Panel(), nullptr);
  auto* content = dynamic_cast<TVLDR_Control*>(owner->Popup_Panel()->Content());
  ASSERT_NE(content, nullptr);
  content->Set_Script_Name("Event Pane");
  EXPECT_EQ(content->Popup_Ancestor(), owner);
  EXPECT_EQ(owner->Popup_Panel()->Popup_Ancestor(), owner);
  EXPECT_EQ(owner->Popup_Ancestor(), nullptr);

  owner->Send_Focus();
  ASSERT_TRUE(owner->Active_Mark());
  content->Send_Focus();
  EXPECT_FALSE(owner->Active_Mark());
  EXPECT_TRUE(content->Active_Mark());
  EXPECT_EQ(Last_Active_Pane(), content);
  content->Send_Defocus();
  EXPECT_FALSE(content->Active_Mark());
  EXPECT_TRUE(owner->Active_Mark());
  EXPECT_EQ(Last_Active_Pane(), owner);
}

// A pane hidden while the focus lies in it hands the focus back to the control of its window that
// had it before; a pane that does not hold the focus leaves it where it is.
TEST_F(ChildEvents, AHiddenPaneHandsTheFocusBack) {
  QWidget window;
  window.resize(400, 300);
  auto* first = new TVLDR_Control(&window);
  auto* second = new TVLDR_Control(&window);
  first->setGeometry(0, 0, 400, 150);
  second->setGeometry(0, 150, 400, 150);
  QWidget* first_editor = first->Ensure_Editor();
  QWidget* second_editor = second->Ensure_Editor();
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  first_editor->setFocus();
  second_editor->setFocus();
  QApplication::processEvents();
  // A program editor hands the focus on to its inner editor: the focus lies in the editor.
  auto lies_in = [](QWidget* control, QWidget* editor) {
    return control == editor || (control && editor->isAncestorOf(control));
  };
  auto focus_in = [&](QWidget* editor) { return lies_in(QApplication::focusWidget(), editor); };
  ASSERT_TRUE(focus_in(second_editor));
  EXPECT_TRUE(lies_in(second->Remembered_Focus(), first_editor));

  first->hide();  // holds no focus: nothing moves
  EXPECT_TRUE(focus_in(second_editor));
  first->show();
  second->hide();
  EXPECT_TRUE(focus_in(first_editor));
}

// A work child is an editor child captioned "Gen 1:1"; the combination kind is not made while its
// template is not registered (as here). A list child shows a list box as its content, enabled and
// taking the focus by Tab.
TEST_F(ChildEvents, WorkAndListChildren) {
  TVLDR_Control parent;
  TVLDR_Control* work = parent.Add_Work_Child(2, false);
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->Parent_Pane(), &parent);
  EXPECT_EQ(work->Work_Index(), 2);
  EXPECT_EQ(work->Caption_Title(), "Gen 1:1");
  EXPECT_NE(work->Editor(), nullptr);
  EXPECT_TRUE(work->Caption_Visible());
  EXPECT_TRUE(work->Border());
  EXPECT_EQ(parent.Add_Work_Child(2, true), nullptr);

  for (bool caption : {false, true}) {
    TVLDR_Control* list = parent.Add_List_Child(1, caption);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Work_Index(), 1);
    EXPECT_EQ(list->Caption_Visible(), caption);
    EXPECT_FALSE(list->Border());
    auto* box = dynamic_cast<QListWidget*>(list->Content());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
  }
  EXPECT_EQ(parent.Child_Pane_Count(), 3);
}

}  // namespace
