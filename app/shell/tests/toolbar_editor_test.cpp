// The toolbar editor over a command frame built as the program builds its toolbars (the standard
// groups and the main toolbar's default buttons), a small main menu, a pool of buttons and a
// configuration store of the test's own: the commands listed per category, drag and drop between
// the command list, the toolbars and the dialog, customising on and off, Reset, and the ten main
// toolbars saved as "MAIN0" to "MAIN9" and read back on the next start.
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_core/children_of_type.h"
#include "app_core/bookshelf_load.h"
#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/open_requests.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/toolbar_groups.h"
#include "app_display/vldr_button.h"
#include "app_script/main_menus.h"
#include "app_script/main_toolbars.h"
#include "app_shell/command_frame.h"
#include "app_shell/menu_item.h"
#include "app_shell/speed_button.h"
#include "app_shell/tool_groups.h"
#include "app_shell/toolbar.h"
#include "app_shell/toolbar_editor.h"
#include "app_shell/toolbar_stream.h"
#include "dialog_fixture.h"
#include "foundation/message_accessors.h"
#include "platform/cp1252.h"
#include "platform/test_support.h"
#include "platform/test_sqlite_syncs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/toolkit_text.h"

namespace {

using app_core::TPersistent_Data_Manager;
using app_shell::TMain_Toolbar_Property_Dialog;
using app_shell::TVLDR_Speed_Button;
using app_shell::TVLDR_Toolbar;

constexpr int32_t GLOBAL = app_core::GLOBAL_COMMANDS;

// A catalogue entry that answers its full name without an engine.
class TNamed_Work final : public app_core::TReference_Work_Info {
 public:
  TNamed_Work(const std::string& full, const std::string& short_name) : TReference_Work_Info(0), full_(full) {
    Set_Short_Name(short_name);
  }
  std::string Full_Name() const override { return full_; }

 private:
  std::string full_;
};

std::string lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

class Toolbar_Editor_Test : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    data = std::make_unique<TPersistent_Data_Manager>(*manager_);
    Start({"Alpha Bible", "Beta Notes"});
  }
  void TearDown() override {
    Stop();
    data.reset();
    Store_Test::TearDown();
  }

  // One start of the program's toolbars: the catalogue with these works (full name; the short
  // name is the initials), the frame, the menus, the pool buttons, the standard groups and the
  // main toolbar's default buttons.
  void Start(const std::vector<std::string>& works) {
    app_core::Reference_Work_List().Clear();
    for (const std::string& work : works) {
      std::string initials;
      for (size_t i = 0; i < work.size(); ++i)
        if (i == 0 || work[i - 1] == ' ') initials += work[i];
      app_core::Reference_Work_List().Add(new TNamed_Work(work, initials));
    }
    frame = std::make_unique<app_shell::TCommand_Frame>();
    QMenuBar* bar = frame->Main_Menu();
    auto* file = menu(nullptr, "&File", {GLOBAL, -1});
    menu(file, "E&xit", {GLOBAL, 157});
    bar->addAction(file);
    auto* edit = menu(nullptr, "&Edit", {GLOBAL, -1});
    menu(edit, "&Copy\tCtrl+C", {GLOBAL, 173});  // its button is on the main toolbar
    menu(edit, "&Tiny", {GLOBAL, 300});          // its glyph is 16 pixels high
    menu(edit, "No &Button", {GLOBAL, 301});     // no button has its command
    auto* print = menu(edit, "&Print", {GLOBAL, -1});
    menu(print, "&Selection...\tCtrl+P", {GLOBAL, 88});
    menu(edit, "&Bookmarks...", {GLOBAL, 240});
    menu(edit, "Open &Alpha", {GLOBAL, 7});        // its button opens a work: not here
    menu(edit, "&Interlinear", {GLOBAL, 1007});    // an open command without a work
    if (works.size() > 1) menu(edit, "Beta &Tool", {work_index("Beta Notes"), 20});
    bar->addAction(edit);
    auto* reference_works = menu(nullptr, foundation::Msg_Reference_Works_887(), {GLOBAL, -1});
    menu(reference_works, "Alpha Bible", {GLOBAL, 7});
    menu(reference_works, "Interlinear", {GLOBAL, 1007});  // no work: not here
    bar->addAction(reference_works);

    for (int32_t number : {156, 173, 162, 87}) button(number, 20, "Button_" + std::to_string(number));
    button(88, 20, "Print_Selection");
    button(240, 20, "Bookmarks");
    button(300, 16, "Tiny");
    button(1007, 20, "Interlinear");
    button(7, 20, "Open_Alpha")->Enabled_Hint = "Open Alpha";
    app_core::Set_Open_Request(pool_button("Open_Alpha"), {work_index("Alpha Bible"), 0, -1});
    TVLDR_Speed_Button* unlinked = button(241, 20, "Add_Bookmark");
    unlinked->Unlinked = true;
    unlinked->Enabled_Hint = "Add a bookmark";
    unlinked->setEnabled(false);
    unlinked->hide();
    if (works.size() > 1) button(20, 20, "Beta_Tool")->Command.Category = work_index("Beta Notes");

    app_core::Build_Toolbar_Groups();
    app_core::Group_Main_Toolbar_Buttons();
  }
  void Stop() {
    editor.reset();
    frame.reset();
    app_shell::Set_Toolbar_Customising(false);
    app_core::Reference_Work_List().Clear();
  }

  static int32_t work_index(const std::string& full) {
    for (int32_t i = 0; i < app_core::Reference_Work_List().Count(); ++i)
      if (app_core::Reference_Work_List().Get_Item(i)->Full_Name() == full) return i;
    return -1;
  }

  QAction* menu(QAction* parent, const std::string& caption, app_core::TCommand_Id command) {
    auto* item = new app_shell::TVLDR_Menu_Item(frame->Main_Window());
    item->setText(platform::ui::toolkit_text(caption));
    app_core::Set_Menu_Item_Command(*item, command);
    if (parent != nullptr) dynamic_cast<app_shell::TVLDR_Menu_Item*>(parent)->Add_Item(item);
    return item;
  }

  TVLDR_Speed_Button* button(int32_t number, int32_t glyph_height, const std::string& name) {
    auto* b = new TVLDR_Speed_Button(frame->Tool_Panel());
    b->setObjectName(QString::fromStdString(name));
    b->Command = {GLOBAL, number};
    QImage glyph(2 * glyph_height, glyph_height, QImage::Format_RGB32);
    glyph.fill(Qt::darkGreen);
    b->Set_Glyph(glyph, 2);
    b->resize(glyph_height + 4, glyph_height + 4);
    return b;
  }

  TVLDR_Speed_Button* pool_button(const std::string& name) const {
    return app_core::Child_Of_Type<TVLDR_Speed_Button>(*frame->Main_Window(), QString::fromStdString(name));
  }
  TVLDR_Toolbar* main_toolbar(int32_t n) const { return frame->Toolbar(true, n); }
  TVLDR_Toolbar* local_toolbar(int32_t n) const { return frame->Toolbar(false, n); }

  TMain_Toolbar_Property_Dialog& Open_Editor() {
    editor = std::make_unique<TMain_Toolbar_Property_Dialog>();
    editor->Data = data.get();
    editor->show();
    return *editor;
  }

  // Selects the entry of the editor's command list with that text.
  void Select(const std::string& text) {
    const std::vector<std::string> texts = editor->Entry_Texts();
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == text) {
        editor->Command_ListBox->setCurrentRow(int(i));
        return;
      }
    ADD_FAILURE() << "no entry " << text;
  }

  // What the toolbar holds, group by group: "group: control name" or "group: spacer W".
  static std::vector<std::string> Layout(const TVLDR_Toolbar* toolbar) {
    std::vector<std::string> out;
    std::function<void(const app_shell::TTool_Group_List*, const std::string&)> walk =
        [&](const app_shell::TTool_Group_List* group, const std::string& path) {
          for (const auto& item : group->Items()) {
            if (item.Group != nullptr) walk(item.Group, path.empty() ? item.Group->Group_Name : path + "\\" + item.Group->Group_Name);
            else if (item.Spacer != nullptr) out.push_back(path + ": spacer " + std::to_string(item.Spacer->Width));
            else if (item.Control != nullptr) out.push_back(path + ": " + platform::ui::stored_text(item.Control->objectName()));
          }
        };
    walk(toolbar->Root_Group(), "");
    return out;
  }

  std::unique_ptr<TPersistent_Data_Manager> data;
  std::unique_ptr<app_shell::TCommand_Frame> frame;
  std::unique_ptr<TMain_Toolbar_Property_Dialog> editor;
};

// The form: its caption, texts, places, help contexts; the first category chosen. A picture of it
// is left in the build folder.
TEST_F(Toolbar_Editor_Test, FormShowsItsTextsAndFirstCategory) {
  TMain_Toolbar_Property_Dialog& form = Open_Editor();
  EXPECT_EQ(platform::ui::stored_text(form.windowTitle()), foundation::Msg_Toolbar_Editor_228());
  EXPECT_EQ(form.size(), QSize(526, 332));
  EXPECT_EQ(platform::ui::stored_text(form.Category_Label->text()), foundation::Msg_Categories_510());
  EXPECT_EQ(platform::ui::stored_text(form.Command_Label->text()), foundation::Msg_Commands_511());
  EXPECT_EQ(platform::ui::stored_text(form.Instruction_Label1->text()), foundation::Msg_To_Add_Command_Buttons_Drag_509());
  EXPECT_TRUE(form.Instruction_Label1->wordWrap());
  struct Button_Case {
    display::TVLDR_Button* button;
    std::string caption;
    QRect place;
    int32_t help;
  } buttons[] = {
      {form.Toolbar_Reset_Button, foundation::Msg_Reset_150(), QRect(7, 295, 93, 31), 802},
      {form.Toolbar_Close_Button, foundation::Msg_Close_130(), QRect(321, 295, 93, 31), 803},
      {form.Toolbar_Help_Button, foundation::Msg_Help_138(), QRect(422, 295, 92, 31), 804},
  };
  for (const Button_Case& b : buttons) {
    EXPECT_EQ(platform::ui::stored_text(b.button->text()), b.caption);
    EXPECT_EQ(b.button->geometry(), b.place) << b.caption;
    EXPECT_EQ(b.button->Enabled_Help_Context, b.help) << b.caption;
  }
  EXPECT_EQ(form.Category_ListBox->geometry(), QRect(7, 34, 197, 197));
  EXPECT_EQ(form.Command_ListBox->geometry(), QRect(220, 34, 280, 197));
  EXPECT_FALSE(form.Toolbar_Help_Button->icon().isNull());
  EXPECT_EQ(form.Category_ListBox->currentRow(), 0);
  EXPECT_EQ(form.Entry_Texts().back(), "(spacer)");
  int32_t shown = -1;
  app_core::Register_Help_Viewer([&](int32_t context, bool) { shown = context; });
  form.Toolbar_Help_Button->click();
  app_core::Register_Help_Viewer({});
  EXPECT_EQ(shown, 20);
  dialog_test::Save_Picture(form, "toolbar_editor");
}

// The categories are the top-level menus from the second on and "other operations"; each lists
// the commands whose button waits in the pool, glyph at least 20 high, open commands by whether
// the button names a work, captions without "&", shortcut and "...", and "(spacer)" last.
TEST_F(Toolbar_Editor_Test, CommandsListedPerCategory) {
  TMain_Toolbar_Property_Dialog& form = Open_Editor();
  std::vector<std::string> categories;
  for (int i = 0; i < form.Category_ListBox->count(); ++i) categories.push_back(platform::ui::stored_text(form.Category_ListBox->item(i)->text()));
  EXPECT_EQ(categories, (std::vector<std::string>{"Edit", foundation::Msg_Reference_Works_887(),
                                                  foundation::Msg_Other_Operations_401()}));
  struct Case {
    int32_t category;
    std::vector<std::string> entries;
    std::vector<std::string> buttons;
  } cases[] = {
      {0,
       {"Print Selection", "Bookmarks", "Interlinear", "Beta Tool", "(spacer)"},
       {"Print_Selection", "Bookmarks", "Interlinear", "Beta_Tool"}},
      {1, {"Alpha Bible", "(spacer)"}, {"Open_Alpha"}},
      {2, {"Add a bookmark", "(spacer)"}, {"Add_Bookmark"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    form.Category_ListBox->setCurrentRow(c.category);
    EXPECT_EQ(form.Entry_Texts(), c.entries);
    std::vector<std::string> buttons;
    for (const auto& b : form.Command_Buttons()) buttons.push_back(platform::ui::stored_text(b->objectName()));
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(form.Command_ListBox->count(), int(c.entries.size()));
  }
}

// Top-level menus of one caption (each commentary pane template adds its own hidden "Commentary
// Pane" menu) are one category: listed once, in the place of the first, listing the buttons of
// all of them, each once; the categories after it keep their commands.
TEST_F(Toolbar_Editor_Test, MenusOfOneCaptionAreOneCategory) {
  QMenuBar* bar = frame->Main_Menu();
  button(5168, 20, "Show_Strongs");
  button(140, 20, "Edit_Note");
  for (int copy = 0; copy < 3; ++copy) {
    auto* pane = menu(nullptr, "Commentary &Pane", {GLOBAL, -1});
    menu(pane, "&Show Strong's", {GLOBAL, 5168});
    if (copy == 1) menu(pane, "&Edit the study note\tCtrl+E", {GLOBAL, 140});
    bar->insertAction(bar->actions()[2], pane);
    pane->setVisible(false);
  }
  TMain_Toolbar_Property_Dialog& form = Open_Editor();
  std::vector<std::string> categories;
  for (int i = 0; i < form.Category_ListBox->count(); ++i)
    categories.push_back(platform::ui::stored_text(form.Category_ListBox->item(i)->text()));
  EXPECT_EQ(categories, (std::vector<std::string>{"Edit", "Commentary Pane", foundation::Msg_Reference_Works_887(),
                                                  foundation::Msg_Other_Operations_401()}));
  const struct {
    int32_t category;
    std::vector<std::string> entries;
  } cases[] = {
      {1, {"Show Strong's", "Edit the study note", "(spacer)"}},
      {2, {"Alpha Bible", "(spacer)"}},
      {3, {"Add a bookmark", "(spacer)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    form.Category_ListBox->setCurrentRow(c.category);
    EXPECT_EQ(form.Entry_Texts(), c.entries);
    EXPECT_EQ(form.Command_Buttons().size(), c.entries.size() - 1);
  }
  // A button taken from the category leaves it, whichever of the menus listed it.
  form.Category_ListBox->setCurrentRow(1);
  Select("Show Strong's");
  ASSERT_TRUE(main_toolbar(0)->Drop(form.Command_ListBox, 5000, 1));
  EXPECT_EQ(form.Entry_Texts(), (std::vector<std::string>{"Edit the study note", "(spacer)"}));
}

// Drawing an entry: its picture two pixels down, the black line under it up to the text start
// (the first image's width, or 8 for the spacer) and up the text start, the background right of
// it, and the text vertically centred by the height of "W".
TEST_F(Toolbar_Editor_Test, EntriesAreDrawnAsListed) {
  TMain_Toolbar_Property_Dialog& form = Open_Editor();
  form.Category_ListBox->setCurrentRow(0);
  struct Case {
    int32_t index;
    bool selected;
    std::vector<std::string> calls;
  } cases[] = {
      {0, true,
       {"bitmap 40x20 0,0,40,20 -> 0,26,40,46", "line 0,46 20,46 #00000000", "line 20,46 20,25 #00000000",
        "fill 21,24,280,48 #8000000D", "text 23,28 \"Print Selection\" -/8 #8000000E"}},
      {4, false,
       {"bitmap 8x8 0,0,8,8 -> 0,26,8,34", "line 0,34 8,34 #00000000", "line 8,34 8,25 #00000000",
        "fill 9,24,280,48 #80000005", "text 11,28 \"(spacer)\" -/8 #80000008"}},
  };
  for (const Case& c : cases) {
    platform::ui::RecordingCanvas canvas;
    form.Draw_Entry(canvas, c.index, {0, 24, 280, 48}, c.selected);
    EXPECT_EQ(canvas.calls(), c.calls) << c.index;
  }
}

// The command list's rows are 24 pixels high; the entry under a point is y / 24 + the top entry,
// none past the last; a left press there selects it.
TEST_F(Toolbar_Editor_Test, RowUnderThePointer) {
  TMain_Toolbar_Property_Dialog& form = Open_Editor();
  app_shell::TToolbar_Command_List* list = form.Command_ListBox;
  ASSERT_EQ(list->count(), 5);
  EXPECT_EQ(list->visualItemRect(list->item(1)).top(), 24);
  struct Case {
    int32_t y;
    int32_t row;
  } cases[] = {{0, 0}, {23, 0}, {24, 1}, {119, 4}, {120, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(list->Row_At(c.y), c.row) << c.y;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(30, 60));
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(form.Entry_Texts()[2], "Interlinear");
}

// While the editor is shown every toolbar customises, the main ones take drops and the local ones
// do not, a hidden disabled pool button is enabled and the main window has no popup menu; closing
// puts all of it back.
TEST_F(Toolbar_Editor_Test, CustomisingWhileShown) {
  frame->Main_Window()->setContextMenuPolicy(Qt::ActionsContextMenu);
  TVLDR_Speed_Button* hidden = pool_button("Add_Bookmark");
  Open_Editor();
  EXPECT_TRUE(app_shell::Toolbar_Customising());
  EXPECT_EQ(TMain_Toolbar_Property_Dialog::Shown_Editor(), editor.get());
  EXPECT_TRUE(hidden->isEnabled());
  EXPECT_EQ(frame->Main_Window()->contextMenuPolicy(), Qt::NoContextMenu);
  for (int32_t n = 0; n < 10; ++n) {
    auto* main = dynamic_cast<app_shell::TTool_Panel*>(main_toolbar(n));
    auto* local = dynamic_cast<app_shell::TTool_Panel*>(local_toolbar(n));
    EXPECT_TRUE(main->Customising() && main->Accept_A_Drop()) << n;
    EXPECT_TRUE(local->Customising() && !local->Accept_A_Drop()) << n;
  }
  editor->close();
  EXPECT_FALSE(app_shell::Toolbar_Customising());
  EXPECT_EQ(TMain_Toolbar_Property_Dialog::Shown_Editor(), nullptr);
  EXPECT_FALSE(hidden->isEnabled());
  EXPECT_EQ(frame->Main_Window()->contextMenuPolicy(), Qt::ActionsContextMenu);
  for (int32_t n = 0; n < 10; ++n) {
    auto* main = dynamic_cast<app_shell::TTool_Panel*>(main_toolbar(n));
    auto* local = dynamic_cast<app_shell::TTool_Panel*>(local_toolbar(n));
    EXPECT_TRUE(!main->Customising() && !main->Accept_A_Drop()) << n;
    EXPECT_FALSE(local->Customising()) << n;
  }
}

// An editor still shown when the main window's frame has gone ends customising without it.
TEST_F(Toolbar_Editor_Test, ShownEditorOutlivingTheFrame) {
  Open_Editor();
  frame.reset();
  editor.reset();
  EXPECT_FALSE(app_shell::Toolbar_Customising());
  EXPECT_EQ(TMain_Toolbar_Property_Dialog::Shown_Editor(), nullptr);
}

// An entry dropped on a toolbar places its button and leaves the list; the spacer entry makes a
// new spacer each time and stays; nothing selected places nothing; a button dragged back onto the
// dialog returns to the pool and is listed again.
TEST_F(Toolbar_Editor_Test, EntriesDraggedOntoAToolbarAndBack) {
  TMain_Toolbar_Property_Dialog& form = Open_Editor();
  TVLDR_Toolbar* toolbar = main_toolbar(0);
  toolbar->Relayout();
  const std::string fresh = lower(foundation::Msg_New_730());
  const std::vector<std::string> before = Layout(toolbar);

  form.Command_ListBox->clearSelection();
  EXPECT_FALSE(toolbar->Drop(form.Command_ListBox, 5000, 1));
  EXPECT_EQ(Layout(toolbar), before);

  Select("Bookmarks");
  ASSERT_TRUE(toolbar->Drop(form.Command_ListBox, 5000, 1));
  EXPECT_EQ(pool_button("Bookmarks")->parentWidget(), toolbar);
  EXPECT_EQ(form.Entry_Texts(), (std::vector<std::string>{"Print Selection", "Interlinear", "Beta Tool", "(spacer)"}));
  EXPECT_EQ(form.Command_ListBox->currentRow(), -1);

  for (int i = 0; i < 2; ++i) {
    Select("(spacer)");
    ASSERT_TRUE(toolbar->Drop(form.Command_ListBox, 5000, 1));
  }
  EXPECT_EQ(form.Entry_Texts().back(), "(spacer)");
  const int32_t spacing = app_core::Preferences().Group_Spacing;
  const std::string spacer = "spacer " + std::to_string(spacing == 0 ? 1 : spacing);
  std::vector<std::string> after = before;
  for (const std::string& added : {std::string("Bookmarks"), spacer, spacer}) after.push_back(fresh + ": " + added);
  EXPECT_EQ(Layout(toolbar), after);

  EXPECT_TRUE(form.Accepts_Drag(pool_button("Bookmarks")));
  EXPECT_FALSE(form.Accepts_Drag(form.Command_ListBox));
  ASSERT_TRUE(form.Drop_On_Form(pool_button("Bookmarks")));
  EXPECT_EQ(pool_button("Bookmarks")->parentWidget(), frame->Tool_Panel());
  EXPECT_EQ(form.Entry_Texts(),
            (std::vector<std::string>{"Print Selection", "Bookmarks", "Interlinear", "Beta Tool", "(spacer)"}));
}

// Only the Close button saves the ten main toolbars; closing through the system menu or Escape
// saves nothing.
TEST_F(Toolbar_Editor_Test, OnlyCloseSaves) {
  struct Case {
    const char* how;
    std::function<void(TMain_Toolbar_Property_Dialog&)> close;
    bool saved;
  } cases[] = {
      {"Close button", [](TMain_Toolbar_Property_Dialog& form) { form.Toolbar_Close_Button->click(); }, true},
      {"system menu", [](TMain_Toolbar_Property_Dialog& form) { form.close(); }, false},
      {"Escape", [](TMain_Toolbar_Property_Dialog& form) { form.reject(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    for (int32_t n = 0; n < 10; ++n) data->Write_Toolbar_Values(app_shell::Main_Toolbar_Value_Name(n), "", 0);
    c.close(Open_Editor());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(app_shell::Toolbar_Customising());
    for (int32_t n = 0; n < 10; ++n) {
      const std::string stored = app_shell::Read_Main_Toolbar_Value(*data, n);
      EXPECT_EQ(!stored.empty(), c.saved) << n;
      if (c.saved) EXPECT_EQ(stored, app_shell::Write_Toolbar_Stream(*main_toolbar(n))) << n;
    }
  }
}

// Reset empties the ten main toolbars, hides all but the first, puts the default buttons back on
// the first (which keeps its visibility) and lists the returned buttons again.
TEST_F(Toolbar_Editor_Test, ResetPutsTheDefaultButtonsBack) {
  TMain_Toolbar_Property_Dialog& form = Open_Editor();
  std::vector<std::string> defaults;
  for (const std::string& line : Layout(main_toolbar(0)))
    if (line.find(": spacer") == std::string::npos) defaults.push_back(line);
  Select("Bookmarks");
  ASSERT_TRUE(main_toolbar(3)->Drop(form.Command_ListBox, 5000, 1));
  main_toolbar(3)->show();
  ASSERT_TRUE(main_toolbar(0)->Drop(pool_button("Print_Selection"), 5000, 1));
  main_toolbar(0)->hide();
  form.Toolbar_Reset_Button->click();
  EXPECT_EQ(Layout(main_toolbar(0)), defaults);
  EXPECT_TRUE(main_toolbar(0)->isHidden());
  for (int32_t n = 1; n < 10; ++n) {
    EXPECT_TRUE(Layout(main_toolbar(n)).empty()) << n;
    EXPECT_TRUE(main_toolbar(n)->isHidden()) << n;
    EXPECT_FALSE(main_toolbar(n)->Visible_Flag()) << n;
  }
  EXPECT_EQ(pool_button("Bookmarks")->parentWidget(), frame->Tool_Panel());
  EXPECT_EQ(form.Entry_Texts()[1], "Bookmarks");
}

// The saved toolbars come back on the next start, buttons found by command and their works by
// name (the catalogue's order changed in between); the write reached the disk before Close
// returned, and a second connection to the store reads the same bytes.
TEST_F(Toolbar_Editor_Test, SavedToolbarsComeBackOnTheNextStart) {
  platform::SqliteSyncCounter syncs;
  Tpersistent_data_manager_base* writer_manager = create_pdm(&directory_, "");
  writer_manager->chapter_count();
  writer_manager->set_path(root_.native("prog/OPTIONS.DAT").c_str());
  TPersistent_Data_Manager writer(*writer_manager);

  TMain_Toolbar_Property_Dialog& form = Open_Editor();
  form.Data = &writer;
  main_toolbar(0)->Relayout();
  Select("Bookmarks");
  ASSERT_TRUE(main_toolbar(0)->Drop(form.Command_ListBox, 0, 1));
  Select("(spacer)");
  ASSERT_TRUE(main_toolbar(0)->Drop(form.Command_ListBox, 5000, 1));
  Select("Beta Tool");
  ASSERT_TRUE(main_toolbar(0)->Drop(form.Command_ListBox, 5000, 1));
  form.Category_ListBox->setCurrentRow(1);
  Select("Alpha Bible");
  ASSERT_TRUE(main_toolbar(2)->Drop(form.Command_ListBox, 0, 1));
  ASSERT_TRUE(main_toolbar(2)->Drop(pool_button("Button_173"), 5000, 1));
  const int before = syncs.syncs();
  form.Toolbar_Close_Button->click();
  EXPECT_GT(syncs.syncs(), before);
  std::vector<std::vector<std::string>> saved;
  for (int32_t n = 0; n < 10; ++n) saved.push_back(Layout(main_toolbar(n)));
  writer_manager->DestroySelf();

  Stop();
  Start({"Gamma Lexicon", "Beta Notes", "Alpha Bible"});
  EXPECT_NE(Layout(main_toolbar(0)), saved[0]);
  Tpersistent_data_manager_base* reader_manager = create_pdm(&directory_, "");
  reader_manager->chapter_count();
  reader_manager->set_path(root_.native("prog/OPTIONS.DAT").c_str());
  TPersistent_Data_Manager reader(*reader_manager);
  EXPECT_EQ(app_shell::Restore_Main_Toolbars(reader), 10);
  reader_manager->DestroySelf();
  for (int32_t n = 0; n < 10; ++n) EXPECT_EQ(Layout(main_toolbar(n)), saved[size_t(n)]) << n;
  EXPECT_EQ(pool_button("Beta_Tool")->parentWidget(), main_toolbar(0));
  EXPECT_EQ(pool_button("Open_Alpha")->parentWidget(), main_toolbar(2));
}

// Main toolbar 1 was once the Bible toolbar: a "MAIN1" stored then (Bible buttons in their group)
// puts the Bible buttons back in their stored order on the Bible toolbar and leaves main toolbar
// 1 its own buttons; a "MAIN1" of main toolbar 1 puts back its own large button, not a pool
// button of the same command.
TEST_F(Toolbar_Editor_Test, MainToolbar1AndTheBibleToolbarComeBackFromMain1) {
  TVLDR_Toolbar* bibles = frame->Bible_Toolbar();
  ASSERT_NE(bibles, nullptr);
  app_core::Set_Bible_Toolbar(bibles);
  struct Tcleanup {
    ~Tcleanup() { app_core::Set_Bible_Toolbar(nullptr); }
  } cleanup;
  TVLDR_Speed_Button* alpha = pool_button("Open_Alpha");
  TVLDR_Speed_Button* beta = button(7, 20, "Open_Beta");
  app_core::Set_Open_Request(beta, {work_index("Beta Notes"), 0, -1});
  // The earlier layout: Beta before Alpha on main toolbar 1, saved as MAIN1.
  const std::string bible_group = app_core::BIBLE_BUTTON_GROUP;
  for (TVLDR_Speed_Button* b : {beta, alpha}) app_shell::Add_Toolbar_Control(bibles, b, bible_group);
  const std::string earlier = app_shell::Write_Toolbar_Stream(*bibles);
  bibles->Clear();
  for (TVLDR_Speed_Button* b : {alpha, beta}) app_shell::Add_Toolbar_Control(bibles, b, bible_group);
  // Main toolbar 1's own large button shares command 240 with the pool's "Bookmarks".
  TVLDR_Speed_Button* large = button(240, 32, "main_bookmarks");
  large->Toolbar_Group_Name = app_script::MAIN_GROUP;
  app_shell::Add_Toolbar_Control(main_toolbar(1), large, app_script::MAIN_GROUP);
  const std::string own = app_shell::Write_Toolbar_Stream(*main_toolbar(1));
  EXPECT_TRUE(app_shell::Toolbar_Stream_Holds_Group(earlier, bible_group));
  EXPECT_FALSE(app_shell::Toolbar_Stream_Holds_Group(own, bible_group));

  const std::vector<std::string> main_1 = {lower(app_script::MAIN_GROUP) + ": main_bookmarks"};
  const std::string in_bibles = lower(bible_group) + ": ";
  struct {
    const char* what;
    const std::string& stored;
    std::vector<std::string> bible_toolbar;
  } cases[] = {
      {"stored while main toolbar 1 held the Bibles", earlier, {in_bibles + "Open_Beta", in_bibles + "Open_Alpha"}},
      {"stored from main toolbar 1", own, {in_bibles + "Open_Alpha", in_bibles + "Open_Beta"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bibles->Clear();
    for (TVLDR_Speed_Button* b : {alpha, beta}) app_shell::Add_Toolbar_Control(bibles, b, bible_group);
    data->Write_Toolbar_Values("MAIN1", c.stored.data(), int32_t(c.stored.size()));
    EXPECT_EQ(app_shell::Restore_Main_Toolbars(*data), 1);
    EXPECT_EQ(Layout(bibles), c.bible_toolbar);
    EXPECT_EQ(Layout(main_toolbar(1)), main_1);
    EXPECT_EQ(large->parentWidget(), main_toolbar(1));
    EXPECT_EQ(pool_button("Bookmarks")->parentWidget(), frame->Tool_Panel());
  }
}

// Readable bytes of a toolbar stream, for the cases that a real toolbar never writes.
class Stream_Bytes {
 public:
  Stream_Bytes& u8(int v) {
    bytes_ += char(v);
    return *this;
  }
  Stream_Bytes& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  Stream_Bytes& i32(int32_t v) { return u16(v & 0xFFFF).u16((uint32_t(v) >> 16) & 0xFFFF); }
  Stream_Bytes& text(const std::string& t) {
    u16(int(t.size()));
    bytes_ += t;
    return *this;
  }
  Stream_Bytes& list(const std::string& name, const std::vector<int32_t>& values) {
    text(name).u8(5).u16(int(values.size()));
    for (int32_t v : values) i32(v);
    return *this;
  }
  // Signature and size in front.
  std::string done() const {
    Stream_Bytes whole;
    whole.bytes_ = "VTBS";
    whole.i32(int32_t(bytes_.size() + 8));
    return whole.bytes_ + bytes_;
  }

 private:
  std::string bytes_;
};

// A toolbar "TTool_Panel" with the eight integers and these children.
std::string panel_stream(const std::vector<int32_t>& data, int children, const std::string& child_bytes) {
  Stream_Bytes s;
  s.text("TTool_Panel").text("Main_Toolbar_0").u16(1).list("TToolBar_Data", data).u16(children);
  return s.done() + child_bytes;
}

std::string fix_size(std::string bytes) {
  const uint32_t size = uint32_t(bytes.size());
  for (int i = 0; i < 4; ++i) bytes[size_t(4 + i)] = char(size >> (8 * i));
  return bytes;
}

// A speed button child of the group with the command and work text.
std::string button_child(const std::string& group, int32_t category, int32_t number, const std::string& work) {
  Stream_Bytes s;
  s.text("TVLDR_Speed_Button").text("x").u16(3).text("Group").u8(4).text(group);
  s.list("Command", {category, number}).text("TVLDR_Speed_Button_Data").u8(4).text(work).u16(0);
  const std::string whole = s.done();
  return whole.substr(8);
}

// Values that do not parse leave the toolbar at its default; a parsed value leaves out the
// buttons whose command or work no longer exists and places the rest.
TEST_F(Toolbar_Editor_Test, DamagedOrStaleValuesLeaveTheDefaults) {
  const std::vector<std::string> defaults = Layout(main_toolbar(0));
  const std::string real = app_shell::Write_Toolbar_Stream(*main_toolbar(0));
  const std::vector<int32_t> eight = {10, 20, 1, 2, 3, 4, 0, 0};
  auto with = [&](size_t at, char byte) {
    std::string b = real;
    b[at] = byte;
    return b;
  };
  struct Case {
    const char* what;
    std::string stored;
  } damaged[] = {
      {"no value", ""},
      {"another signature", with(0, 'X')},
      {"size beyond the bytes", with(4, char(real.size() + 1))},
      {"cut in the middle", fix_size(real.substr(0, real.size() / 2))},
      {"class name running past the end", fix_size(real.substr(0, 8) + "\xff\xff" + real.substr(10))},
      // header 8, "TTool_Panel" 2 + 11, "Main_Toolbar_0" 2 + 14, count 2, "Accept_A_Drop" 2 + 13
      {"unknown value kind", with(54, '\x09')},
      {"seven integers", fix_size(panel_stream({1, 2, 3, 4, 5, 6, 7}, 0, ""))},
      {"a child with a child", fix_size(panel_stream(eight, 1, Stream_Bytes().text("TSpacer").text("").u16(0).u16(1).done().substr(8)))},
      {"a class that is no toolbar", fix_size(Stream_Bytes().text("TLabel").text("x").u16(1).list("TToolBar_Data", eight).u16(0).done())},
      {"size above the limit", std::string("VTBS") + std::string("\x00\x00\x20\x00", 4) + std::string(32, '\0')},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.what);
    data->Write_Toolbar_Values("MAIN0", c.stored.data(), int32_t(c.stored.size()));
    EXPECT_FALSE(app_shell::Toolbar_Stream_Parses(c.stored));
    EXPECT_EQ(app_shell::Restore_Main_Toolbars(*data), 0);
    EXPECT_EQ(Layout(main_toolbar(0)), defaults);
  }

  // Button 173 exists; 999 does not; work "Delta Psalms" is not in the catalogue; "Beta Notes" is.
  const std::string stale = fix_size(panel_stream(eight, 4,
                                                  button_child(foundation::Msg_Clipboard_725(), GLOBAL, 999, " ") +
                                                      button_child(foundation::Msg_Clipboard_725(), GLOBAL, 173, " ") +
                                                      button_child("Own\\Tools", 1, 20, "Delta PsalmsDP") +
                                                      button_child("Own\\Tools", 0, 20, "Beta NotesBN")));
  ASSERT_TRUE(app_shell::Toolbar_Stream_Parses(stale));
  data->Write_Toolbar_Values("MAIN0", stale.data(), int32_t(stale.size()));
  EXPECT_EQ(app_shell::Restore_Main_Toolbars(*data), 1);
  std::vector<std::string> placed;
  for (const std::string& line : Layout(main_toolbar(0)))
    if (line.find(": spacer") == std::string::npos) placed.push_back(line);
  EXPECT_EQ(placed, (std::vector<std::string>{lower(foundation::Msg_Clipboard_725()) + ": Button_173",
                                              "own\\tools: Beta_Tool"}));
  EXPECT_EQ(main_toolbar(0)->Margin_Left, 1);
  EXPECT_EQ(main_toolbar(0)->Margin_Bottom, 4);
  EXPECT_EQ(pool_button("Button_162")->parentWidget(), frame->Tool_Panel());
}

}  // namespace

namespace {

// The editor over the program's own menus and command buttons, as the start makes them: pool
// buttons are listed under their menu items (a submenu's items after its caption), a command
// without a pool button is not, "(spacer)" is last; a button dragged onto a toolbar leaves the
// list and comes back when dragged onto the dialog. A picture of the editor is left in the build
// folder.
TEST_F(Toolbar_Editor_Test, TheProgramsOwnMenusAndButtons) {
  Stop();
  frame = std::make_unique<app_shell::TCommand_Frame>();
  QMenuBar* bar = frame->Main_Menu();
  app_core::TProgram_Menu_Item* file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
  bar->addAction(file->Action());
  app_script::Build_Main_Menus(*bar, *file);
  app_core::Build_Toolbar_Groups();
  app_script::Build_Command_Buttons();
  app_core::Group_Main_Toolbar_Buttons();
  TMain_Toolbar_Property_Dialog& form = Open_Editor();

  struct {
    const char* category;
    std::vector<std::string> listed, not_listed;
  } cases[] = {
      // Clear's button is on main toolbar 0, Exit without saving has no pool button.
      {"Edit", {"Restore", "Copy Q/A Questions and answers", "Copy Q/A Answers", "Word count"},
       {"Clear", "Exit without saving changes", "Copy Q/A"}},
      {"Options", {"Preferences"}, {"Setup helper", "Text Styles"}},
      {"Window", {"Cascade", "Tile", "Close All"}, {"Previous window", "Toggle pop-up"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    const QList<QListWidgetItem*> found = form.Category_ListBox->findItems(c.category, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    form.Category_ListBox->setCurrentItem(found[0]);
    const std::vector<std::string> texts = form.Entry_Texts();
    for (const std::string& text : c.listed) EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    for (const std::string& text : c.not_listed)
      EXPECT_EQ(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    EXPECT_EQ(texts.back(), "(spacer)");
  }
  form.Category_ListBox->setCurrentItem(form.Category_ListBox->findItems("Edit", Qt::MatchExactly)[0]);
  const std::vector<std::string> before = form.Entry_Texts();
  Select("Word count");
  ASSERT_TRUE(main_toolbar(0)->Drop(form.Command_ListBox, 5000, 1));
  TVLDR_Speed_Button* placed = pool_button("WORD_COUNT_BUTTON");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->parentWidget(), main_toolbar(0));
  std::vector<std::string> without = before;
  without.erase(std::find(without.begin(), without.end(), "Word count"));
  EXPECT_EQ(form.Entry_Texts(), without);
  ASSERT_TRUE(form.Drop_On_Form(placed));
  EXPECT_EQ(form.Entry_Texts(), before);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(platform::build_dir() + "/tests/toolbar_editor_program.png")));
}

}  // namespace
