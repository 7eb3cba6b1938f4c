// The groups of command states a pane sets from its content, what an activation sets beyond the
// tools list (and the notices it sends), the pane's labels, and the pane's upkeep: works entered
// in the catalogue, the height its content asks for, the template's boxes taking the focus.
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <map>
#include <memory>

#include "app_core/section_text.h"
#include "app_core/validation_logger.h"
#include "app_core/engine_bridge.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_display/caption_button.h"
#include "app_display/program_message_delivery.h"
#include "app_display/program_messages.h"
#include "app_display/splitter.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/control_retirement.h"
#include "app_shell/document_window.h"
#include "catalogue_test_support.h"
#include "engine_api/creator.h"
#include "pane_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;
using pane_test::Trecording_pane;

class Groups : public pane_test::Panes {
 protected:
  Groups() {
    display::Register_Program_Messages();
    auto own = std::make_unique<TScript_Class>();
    own->Name = "Group Pane";
    own->Base_Code = 5000;
    Register_Class(std::move(own));
    saved_auto_tag = app_core::Preferences().Commentary_SN_Auto_Tag;
    saved_hide_search = app_core::Preferences().Hide_Search;
  }
  ~Groups() override {
    app_core::Preferences().Commentary_SN_Auto_Tag = saved_auto_tag;
    app_core::Preferences().Hide_Search = saved_hide_search;
    display::Unregister_Program_Messages();
  }
  static void writable(TVLDR_Control& pane) { pane.Ensure_Editor()->Virtual_Editor().Set_Read_Only(false); }
  bool saved_auto_tag = false;
  bool saved_hide_search = false;
};

using Tstates = std::map<int32_t, bool>;

Tstates enabled_states(const TVLDR_Control& pane, const Tstates& wanted) {
  Tstates found;
  for (const auto& [slot, on] : wanted) found[slot] = pane.Is_Command_Enabled(slot);
  return found;
}

// Every group sets its commands from what the content is; the states land in the tools list.
// Each case starts from a pane whose commands are all enabled.
TEST_F(Groups, EachGroupSetsItsCommandsFromTheContent) {
  const std::vector<int32_t> all = {27, 28, 45, 46, 47, 48, 49, 50, 52, 114, 115, 117, 118, 123, 124, 125, 126, 127,
                                    128, 129, 130, 131, 132, 133, 136, 137, 138, 119, 120, 140, 241, 249, 263};
  const struct Tcase {
    const char* name;
    std::function<void(TVLDR_Control&)> make, act;
    Tstates states;
  } cases[] = {
      {"content commands without content", [](TVLDR_Control&) {},
       [](TVLDR_Control& p) { p.Update_Content_Commands(); },
       {{140, false}, {117, false}, {118, false}, {52, false}, {249, false}}},
      {"content commands over an editor without data", [](TVLDR_Control& p) { p.Ensure_Editor(); },
       [](TVLDR_Control& p) { p.Update_Content_Commands(); },
       {{140, false}, {117, false}, {118, false}, {52, false}, {249, false}}},
      {"editing over a read-only editor", [](TVLDR_Control& p) { p.Ensure_Editor(); },
       [](TVLDR_Control& p) { p.Update_Editing_Commands(true); },
       {{117, true}, {118, true}, {123, false}, {132, false}, {119, false}, {263, false}, {129, false}, {115, true}}},
      {"editing over a writable editor", writable, [](TVLDR_Control& p) { p.Update_Editing_Commands(false); },
       // Nothing selected: no Bible reference to insert.
       {{117, false}, {118, false}, {123, true}, {133, true}, {120, true}, {263, true}, {130, true}, {115, false}}},
      {"navigation without keeping it", [](TVLDR_Control&) {},
       [](TVLDR_Control& p) { p.Update_Navigation_Commands(true, false); }, {{27, false}, {28, false}, {117, true}}},
      {"navigation kept", [](TVLDR_Control&) {}, [](TVLDR_Control& p) { p.Update_Navigation_Commands(true, true); },
       {{27, true}, {28, true}}},
      {"auto-tag over a writable editor", writable, [](TVLDR_Control& p) { p.Update_Auto_Tag_Command(); },
       {{114, true}}},
      {"auto-tag without an editor", [](TVLDR_Control&) {}, [](TVLDR_Control& p) { p.Update_Auto_Tag_Command(); },
       {{114, false}}},
      {"embeddings of an editor without data", [](TVLDR_Control& p) { p.Ensure_Editor(); },
       [](TVLDR_Control& p) { p.Update_Embedding_Commands(p.Content()); },
       {{45, false}, {46, false}, {47, false}, {48, false}, {49, false}, {50, false}, {140, false}}},
      {"embeddings of another control", [](TVLDR_Control& p) { p.Insert_Content(new QLineEdit); },
       [](TVLDR_Control& p) { p.Update_Embedding_Commands(p.Content()); },
       {{45, true}, {50, true}, {140, false}}},
      {"a content's data change is the embedding update",
       [](TVLDR_Control& p) { p.Ensure_Editor(); },
       [](TVLDR_Control& p) { p.Child_Command(display::CBCOMMAND_Data_Source_Change, p.Content()); },
       {{45, false}, {49, false}, {52, false}}},
      {"bookmark without an editor", [](TVLDR_Control&) {}, [](TVLDR_Control& p) { p.Update_Bookmark_Command(); },
       {{241, false}}},
  };
  for (const Tcase& k : cases) {
    TVLDR_Control pane;
    pane.Set_Script_Name("Group Pane");
    k.make(pane);
    for (int32_t slot : all) pane.Enable_Command(Make_Script_Id(-1, slot), true);
    k.act(pane);
    EXPECT_EQ(enabled_states(pane, k.states), k.states) << k.name;
  }
}

// The auto-tag command's check mark follows the preference.
TEST_F(Groups, TheAutoTagCheckFollowsThePreference) {
  for (bool on : {true, false}) {
    app_core::Preferences().Commentary_SN_Auto_Tag = on;
    TVLDR_Control pane;
    pane.Update_Auto_Tag_Command();
    EXPECT_EQ(pane.Is_Command_Checked(114), on);
  }
}

// The test-compile logger notes an error for severities 1 and 2 only and then asks the engine to
// stop; an empty text is never a Bible reference.
TEST_F(Groups, TheValidationLoggerNotesErrorsOnly) {
  const struct {
    uint32_t severity;
    bool error;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {5, false}};
  for (const auto& k : cases) {
    for (int way = 0; way < 3; ++way) {
      app_core::TValidation_Logger logger;
      bool abort = false;
      if (way == 0) logger.Log_Message("x", k.severity, &abort);
      if (way == 1) logger.Log_Nested_Message("x", k.severity, &abort);
      if (way == 2) logger.Unnest_Message(k.severity, &abort);
      EXPECT_EQ(logger.Error_Reported(), k.error) << k.severity << " " << way;
      EXPECT_EQ(abort, k.error) << k.severity << " " << way;
      EXPECT_FALSE(logger.Check_Terminate());
    }
  }
  EXPECT_FALSE(app_core::Is_Valid_Bible_Tag(""));
}

// What an activation sets beyond the tools list, by the pane, its content and its template; the
// window's root pane hears which pane became active.
TEST_F(Groups, ActivationSetsTheCommandsOfThePanesSituation) {
  std::vector<std::string> root_heard;
  const struct Tcase {
    const char* name;
    std::function<void(TScript_Class&)> shape;
    bool editor;
    const char* parent_name;
    bool hide_search;
    Tstates states;
  } cases[] = {
      {"an editor pane", [](TScript_Class&) {}, true, "", false,
       {{110, false}, {181, true}, {211, true}, {87, true}, {247, true}, {88, false}, {56, true}, {58, true},
        {59, true}, {45, false}, {49, false}}},
      {"no content", [](TScript_Class&) {}, false, "", false, {{87, false}, {247, false}, {181, true}, {47, false}}},
      {"a template without search", [](TScript_Class& c) { c.No_Search = true; }, true, "", false, {{181, false}}},
      {"a template that forbids display navigation", [](TScript_Class& c) { c.No_Display_Navigation = true; }, true,
       "", false, {{58, false}, {59, false}}},
      {"under a combination pane with the search pane hidden", [](TScript_Class&) {}, true, "Combination Pane", true,
       {{211, false}}},
      {"under a combination pane with the search pane shown", [](TScript_Class&) {}, true, "Combination Pane", false,
       {{211, true}}},
  };
  for (const Tcase& k : cases) {
    auto own = std::make_unique<TScript_Class>();
    own->Name = std::string("Activated ") + k.name;
    own->Base_Code = 6000;
    k.shape(*own);
    Register_Class(std::move(own));
    app_core::Preferences().Hide_Search = k.hide_search;
    app_shell::TVLDR_Window window;
    TVLDR_Control& root = window.Root_Pane();
    TVLDR_Control* parent = root.Add_Blank_Child(false, false);
    parent->Set_Script_Name(k.parent_name);
    auto* pane = new Trecording_pane(root_heard, parent);
    pane->Set_Script_Name(std::string("Activated ") + k.name);
    if (k.editor) pane->Ensure_Editor();
    for (const auto& [slot, on] : k.states) pane->Enable_Command(Make_Script_Id(-1, slot), !on);
    pane->Send_Focus();
    EXPECT_EQ(enabled_states(*pane, k.states), k.states) << k.name;
    EXPECT_TRUE(pane->First_Activation());
    pane->Send_Defocus();
    pane->Send_Focus();
    EXPECT_FALSE(pane->First_Activation()) << k.name;
  }
}

// The window's root pane hears Script_Window_Child_Focus_Notification with the pane that became
// active; a focus destination inside a pane is cancelled when the pane stops being active.
TEST_F(Groups, ActivationTellsTheRootPaneAndDeactivationCancelsTheFocusDestination) {
  app_shell::TVLDR_Window window;
  std::vector<std::string> root_heard;
  auto* root = new Trecording_pane(root_heard, &window.Root_Pane());
  TVLDR_Control* pane = root->Add_Editor_Child(-1, "John 3");
  pane->Set_Script_Name("Group Pane");
  // The window's own root pane hears it first and hands it down to the recording pane.
  root_heard.clear();
  pane->Send_Focus();
  ASSERT_FALSE(root_heard.empty());
  EXPECT_EQ(root_heard.front(), "pane 112");
  EXPECT_EQ(root->last_cell, reinterpret_cast<TScript_Cell>(pane));

  Set_Focus_Destination(pane->Content());
  pane->Send_Defocus();
  EXPECT_EQ(Current_Control(), nullptr);
  QLineEdit elsewhere;
  Set_Focus_Destination(&elsewhere);
  pane->Send_Focus();
  pane->Send_Defocus();
  EXPECT_EQ(Current_Control(), &elsewhere);
  Set_Focus_Destination(nullptr);
}

// A label's text waits in the pane's list until the pane is applied; an applied pane sets it at
// once; a label that went away is passed over.
TEST_F(Groups, LabelsTakeTheirTextsWhenThePaneIsApplied) {
  TVLDR_Control pane;
  pane.Set_Script_Name("Group Pane");
  QLabel kept("before");
  auto* gone = new QLabel("before");
  pane.Set_Label_Text(&kept, "Gen 1:1");
  pane.Set_Label_Text(gone, "Exo 1:1");
  pane.Set_Label_Text(&kept, "John 3:16");
  EXPECT_EQ(kept.text(), "before");
  EXPECT_EQ(pane.Label_List.size(), 2u);
  delete gone;
  pane.Send_Focus();
  EXPECT_EQ(kept.text(), "John 3:16");
  pane.Set_Label_Text(&kept, "Rom 8:28");
  EXPECT_EQ(kept.text(), "Rom 8:28");
  pane.Send_Defocus();
  pane.Set_Label_Text(&kept, "Psa 23:1");
  EXPECT_EQ(kept.text(), "Rom 8:28");
}

// The pane's height for a content height: the content's top and bottom margins and the visible
// caption are added.
TEST_F(Groups, ContentHeightAddsMarginsAndCaption) {
  std::unique_ptr<TVLDR_Control> pane(TVLDR_Control::Create_For_Work(nullptr, false, true, -1));
  pane->Set_Caption_Height(20);
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  editor->Virtual_Editor().Set_Margins(3, 4, 5, 6);
  pane->Set_Content_Height(100);
  EXPECT_EQ(pane->height(), 100 + 4 + 6 + 20);
  pane->Set_Caption_Visible(false);
  pane->Set_Content_Height(100);
  EXPECT_EQ(pane->height(), 110);
}

// The template's key box takes the focus when it can (or in the tabbed arrangement), its work box
// always; a pane without a script name leaves both.
TEST_F(Groups, TheTemplatesBoxesTakeTheFocus) {
  auto own = std::make_unique<TScript_Class>();
  own->Name = "Boxed Pane";
  own->Base_Code = 7000;
  QWidget top;
  auto* key_box = new QLineEdit(&top);
  auto* work_box = new QLineEdit(&top);
  own->Key_Box = key_box;
  own->Work_Box = work_box;
  Register_Class(std::move(own));
  auto* elsewhere = new QLineEdit(&top);
  top.show();
  top.activateWindow();
  road_test::App().processEvents();
  TVLDR_Control pane(&top);
  elsewhere->setFocus();
  pane.Send_Focus_Reference();
  EXPECT_EQ(QApplication::focusWidget(), elsewhere);
  pane.Set_Script_Name("Boxed Pane");
  // The classic arrangement: a key box that cannot take the focus is left alone.
  app_core::Preferences().UI_Classic = true;
  key_box->hide();
  elsewhere->setFocus();
  pane.Send_Focus_Reference();
  EXPECT_EQ(QApplication::focusWidget(), elsewhere);
  key_box->show();
  pane.Send_Focus_Reference();
  EXPECT_EQ(QApplication::focusWidget(), key_box);
  pane.Send_Focus_Reference_Work();
  EXPECT_EQ(QApplication::focusWidget(), work_box);
  app_core::Preferences().UI_Classic = false;
}

// Hiding the linked pane hides it and the parent's first splitter, and the parent lays itself out
// again; a pane without a linked pane changes nothing.
TEST_F(Groups, HidingTheLinkedPane) {
  std::vector<std::string> parent_heard;
  Trecording_pane parent(parent_heard);
  parent.show();
  TVLDR_Control* pane = parent.Add_Editor_Child(-1, "Book");
  TVLDR_Control* linked = parent.Add_Editor_Child(-1, "Bible");
  auto* splitter = new display::TVLDR_Splitter(&parent);
  splitter->show();
  parent_heard.clear();
  linked->Hide_Linked_Pane();
  EXPECT_TRUE(parent_heard.empty());
  pane->Linked_Pane = linked;
  pane->Hide_Linked_Pane();
  EXPECT_FALSE(linked->isVisibleTo(&parent));
  EXPECT_FALSE(splitter->isVisibleTo(&parent));
  EXPECT_TRUE(pane->isVisibleTo(&parent));
  EXPECT_EQ(parent_heard, std::vector<std::string>{"pane 10"});
}

// A change of the system's settings is logged with the script name and centres the close button
// on the caption again.
TEST_F(Groups, ASettingsChangeIsLoggedAndTheCloseButtonCentred) {
  std::unique_ptr<TVLDR_Control> pane(TVLDR_Control::Create_For_Work(nullptr, false, true, -1));
  pane->Set_Script_Name("Group Pane");
  pane->resize(300, 200);
  pane->Set_Caption_Height(20);
  pane->Close_Button().move(0, 0);
  log.lines.clear();
  QEvent change(QEvent::StyleChange);
  QApplication::sendEvent(pane.get(), &change);
  bool logged = false;
  for (const std::string& line : log.lines) logged |= line.find("WM_WinIniChange in Group Pane") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(pane->Close_Button().y(), 1);
  EXPECT_EQ(pane->Close_Button().x() + pane->Close_Button().width() + 1, pane->Caption().width());
}

// Works entered in or changed in the catalogue: a listed work with data of the template's kind
// joins a works list that is not empty (once), another work leaves it; a work entered at the
// pane's own index moves the pane's work one on.
class Upkeep : public Groups {
 protected:
  Upkeep() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    kjv = road_test::Catalogue_Work(works, "King James Version", "KJV", {SECTION_BIBLE_TEXT});
    asv = road_test::Catalogue_Work(works, "American Standard Version", "ASV", {SECTION_BIBLE_TEXT});
    notes = road_test::Catalogue_Work(works, "Scofield Reference Notes", "Scofield", {SECTION_CHAPTER_COMMENTARY});
    auto bible = std::make_unique<TScript_Class>();
    bible->Name = "Bible Group Pane";
    bible->Base_Code = 8000;
    bible->Data_Kind = 3;
    Register_Class(std::move(bible));
  }
  ~Upkeep() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
  Tfixture_works works;
  int32_t kjv = -1, asv = -1, notes = -1;
};

TEST_F(Upkeep, ReferenceWorksChangedKeepsTheWorksList) {
  TVLDR_Control pane;
  pane.Set_Script_Name("Bible Group Pane");
  pane.Send_Reference_Works_Change(asv);
  EXPECT_TRUE(pane.Works_List.empty()) << "an empty list stands for the whole category";
  pane.Works_List = {kjv};
  const struct {
    int32_t work;
    std::vector<int32_t> list;
  } steps[] = {{asv, {kjv, asv}}, {asv, {kjv, asv}}, {notes, {kjv, asv}}};
  for (const auto& s : steps) {
    pane.Send_Reference_Works_Change(s.work);
    EXPECT_EQ(pane.Works_List, s.list) << s.work;
  }
  pane.Works_List.push_back(notes);
  pane.Send_Reference_Works_Change(notes);
  EXPECT_EQ(pane.Works_List, (std::vector<int32_t>{kjv, asv}));
  app_core::Reference_Work_List().Get_Item(asv)->Set_Hidden(true);
  pane.Send_Reference_Works_Change(asv);
  EXPECT_EQ(pane.Works_List, std::vector<int32_t>{kjv});

  // (The last work of the catalogue, so that the index moved past it names no entry.)
  std::unique_ptr<TVLDR_Control> on_notes(TVLDR_Control::Create_For_Work(nullptr, false, false, notes));
  on_notes->Send_Reference_Works_Change(notes);
  EXPECT_EQ(on_notes->Work_Index(), notes + 1);
}

// A popup's content, activated again, enables the previous and next reference commands by whether
// its work has a key before and after the key it stands at.
TEST_F(Upkeep, APopupsContentStepsItsOwnKeys) {
  const uint32_t id = works.add("NT.KDR", "New Testament", "NT");
  for (uint32_t key = 0; key < 3; ++key) works.work(id)->put(SECTION_BIBLE_TEXT, key, "x");
  const int32_t nt = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
  TVLDR_Control owner;
  std::unique_ptr<TVLDR_Control> content(TVLDR_Control::Create_For_Work(nullptr, false, false, nt));
  content->Popup_Owner = &owner;
  content->Data_Kind = foundation::DK_Bible;
  const struct {
    int32_t key;
    bool previous, next;
  } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
  content->Send_Focus();  // the first activation leaves them alone
  content->Send_Defocus();
  for (const auto& k : cases) {
    content->Stored_Key = k.key;
    content->Send_Focus();
    EXPECT_EQ(content->Is_Command_Enabled(28), k.previous) << k.key;
    EXPECT_EQ(content->Is_Command_Enabled(27), k.next) << k.key;
    content->Send_Defocus();
  }
}

}  // namespace
