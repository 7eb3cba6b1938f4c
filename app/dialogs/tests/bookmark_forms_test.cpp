// The bookmark dialogs over a configuration store of their own, on Qt's offscreen platform: the
// name check of the add form, adding and replacing, the list's incremental selection, renaming
// (refused for a name taken in another case), deleting the last bookmark; the stored value
// "Bookmarks" byte for byte, after a restart and after the process was killed.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app_core/bookmarks.h"
#include "app_core/message_boxes.h"
#include "app_dialogs/bookmark_forms.h"
#include "app_shell/global_actions.h"
#include "dialog_fixture.h"
#include "foundation/message_log.h"

namespace {

using app_dialogs::TAdd_Bookmark_Form;
using app_dialogs::TBookmark_Form;

constexpr char L = '\xFF';

std::string entry(const std::string& name, const std::string& work, int kind, int key, int position = 0, int offset = 0) {
  app_core::TBookmark b{name, work, kind, key, position, offset};
  return app_core::Bookmark_Entry(b);
}

class Recorded_Boxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&, bool,
                           int32_t kind, bool&, int32_t) override {
    shown.push_back(text + " #" + std::to_string(help_context));
    return kind;
  }
  std::vector<std::string> shown;
};

class Bookmark_Forms_Test : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    before_ = app_core::Set_Message_Box_Face(&boxes);
    app_core::Bookmark_List() = std::string(1, L) + entry("John 3:16", "King James Version", 3, 43016) + L +
                                entry("Grace", "Scofield Notes", 9, 120, 4, 17);
  }
  void TearDown() override {
    app_core::Set_Message_Box_Face(before_);
    app_core::Bookmark_List().assign(1, L);
    Store_Test::TearDown();
  }
  std::string stored() {
    int32_t type = 0;
    std::string bytes;
    if (!store_->Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, "Bookmarks", type, bytes))
      return "(absent)";
    return type == app_core::STORED_TEXT ? bytes : "(type " + std::to_string(type) + ")";
  }
  static std::vector<std::string> lines(const TBookmark_Form& form) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < form.List_Box->count(); ++i) out.push_back(form.Item_Text(i));
    return out;
  }
  Recorded_Boxes boxes;
  app_core::TMessage_Box_Face* before_ = nullptr;
};

// Every change of the name is checked: blank or unstorable names disable OK with message 377, a
// name already in the list (any case) turns OK into "Rename" with message 118.
TEST_F(Bookmark_Forms_Test, TheAddFormChecksEachName) {
  TAdd_Bookmark_Form form;
  EXPECT_FALSE(form.OK_Button->isEnabled()) << "disabled at first";
  const struct {
    const char* typed;
    bool ok;
    const char* button;
    const char* error;
  } cases[] = {
      {"Bookmark 3", true, "Add", ""},
      {"", false, "Add", "Enter a name for your new bookmark"},
      {"   ", false, "Add", "Enter a name for your new bookmark"},
      {"tab\there", false, "Add", "Enter a name for your new bookmark"},
      {"  john 3:16 ", true, "Rename", "Bookmark already exists"},
      {"GRACE", true, "Rename", "Bookmark already exists"},
      {"Grace notes", true, "Add", ""},
  };
  for (const auto& c : cases) {
    form.New_Name->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(form.OK_Button->isEnabled(), c.ok) << c.typed;
    if (c.ok) EXPECT_EQ(form.OK_Button->text().toStdString(), c.button) << c.typed;
    EXPECT_EQ(form.Error_Panel->text().toStdString(), c.error) << c.typed;
  }
  // A delimiter cannot be typed into a name either.
  form.New_Name->setText(QString::fromLatin1("a\xFE" "b", 3));
  EXPECT_FALSE(form.OK_Button->isEnabled());
}

// OK appends a new name, replaces the entry of a taken name in place (with the name as typed),
// and each time writes the whole list as the text value "Bookmarks".
TEST_F(Bookmark_Forms_Test, AddingAppendsOrReplacesAndStoresTheList) {
  {
    TAdd_Bookmark_Form form;
    form.RW_Name->setText("Strong's Hebrew");
    form.Kind = 17;
    form.Key = 430;
    form.Position = 2;
    form.Offset = 65535;
    form.New_Name->setText(" Elohim ");
    form.OK_Button->click();
    EXPECT_EQ(form.result(), app_shell::mrOk);
  }
  const std::string after_add = std::string(1, L) + entry("John 3:16", "King James Version", 3, 43016) + L +
                                entry("Grace", "Scofield Notes", 9, 120, 4, 17) + L +
                                entry("Elohim", "Strong's Hebrew", 17, 430, 2, 65535);
  EXPECT_EQ(app_core::Bookmark_List(), after_add);
  // The golden bytes of the stored value.
  EXPECT_EQ(dialog_test::Hex_Dump(stored()),
            "ff fe 4a 6f 68 6e 20 33 3a 31 36 fe 4b 69 6e 67 20 4a 61 6d 65 73 20 56 65 72 73 69 6f 6e fe 33 fe 34 "
            "33 30 31 36 fe 30 fe 30 ff fe 47 72 61 63 65 fe 53 63 6f 66 69 65 6c 64 20 4e 6f 74 65 73 fe 39 fe 31 "
            "32 30 fe 34 fe 31 37 ff fe 45 6c 6f 68 69 6d fe 53 74 72 6f 6e 67 27 73 20 48 65 62 72 65 77 fe 31 37 "
            "fe 34 33 30 fe 32 fe 36 35 35 33 35");

  TAdd_Bookmark_Form again;
  again.RW_Name->setText("King James Version");
  again.Kind = 3;
  again.Key = 1;
  again.New_Name->setText("grace");
  ASSERT_EQ(again.OK_Button->text().toStdString(), "Rename");
  again.OK_Button->click();
  const std::string replaced = std::string(1, L) + entry("John 3:16", "King James Version", 3, 43016) + L +
                               entry("grace", "King James Version", 3, 1) + L +
                               entry("Elohim", "Strong's Hebrew", 17, 430, 2, 65535);
  EXPECT_EQ(app_core::Bookmark_List(), replaced);
  EXPECT_EQ(stored(), replaced);
}

// The add-bookmark command's place fills the dialog: its default name is checked at once (a new
// name offers "Add", one taken in another case "Rename"), and OK stores the place's numbers with
// the caret's position and offset.
TEST_F(Bookmark_Forms_Test, TheAddCommandsPlaceFillsTheDialogAndIsStored) {
  app_shell::TBookmark_Place place;
  place.Work_Name = "Scofield Notes";
  place.Key_Text = "John 3:16";
  place.Default_Name = "Bookmark 3";
  place.Kind = 9;
  place.Key = 130;
  place.Position = 57;
  place.Offset = 12;
  {
    TAdd_Bookmark_Form form;
    app_dialogs::Fill_Add_Bookmark_Form(form, place);
    EXPECT_EQ(form.RW_Name->text().toStdString(), "Scofield Notes");
    EXPECT_EQ(form.RW_Key->text().toStdString(), "John 3:16");
    EXPECT_EQ(form.New_Name->text().toStdString(), "Bookmark 3");
    EXPECT_EQ(form.OK_Button->text().toStdString(), "Add");
    form.OK_Button->click();
  }
  app_core::TBookmark stored_place;
  ASSERT_TRUE(app_core::Parse_Bookmark(app_core::Bookmark_Entry_At(2), stored_place));
  EXPECT_EQ(stored_place.Name, "Bookmark 3");
  EXPECT_EQ(stored_place.Work_Name, "Scofield Notes");
  EXPECT_EQ(std::vector<int32_t>({stored_place.Kind, stored_place.Key, stored_place.Position, stored_place.Offset}),
            std::vector<int32_t>({9, 130, 57, 12}));
  EXPECT_NE(stored().find(app_core::Bookmark_Entry_At(2)), std::string::npos);

  place.Default_Name = "GRACE";
  TAdd_Bookmark_Form taken;
  app_dialogs::Fill_Add_Bookmark_Form(taken, place);
  EXPECT_EQ(taken.OK_Button->text().toStdString(), "Rename");

  app_dialogs::Start_Bookmark_Dialog();
  EXPECT_TRUE(static_cast<bool>(app_shell::Global_Action_Hooks().Add_Bookmark));
  app_dialogs::Finish_Bookmark_Dialog();
  EXPECT_FALSE(static_cast<bool>(app_shell::Global_Action_Hooks().Add_Bookmark));
}

// The list is sorted without regard to case; typing selects the first line that begins with the
// text (none: nothing selected, buttons off); an empty text selects the first line.
TEST_F(Bookmark_Forms_Test, TheListSelectsAsTheNameIsTyped) {
  app_core::Add_Bookmark_Entry(entry("abba", "King James Version", 3, 1));
  app_core::Add_Bookmark_Entry("");  // an empty entry is not shown
  TBookmark_Form form;
  EXPECT_EQ(lines(form), (std::vector<std::string>{"abba\tKing James Version", "Grace\tScofield Notes",
                                                   "John 3:16\tKing James Version"}));
  EXPECT_FALSE(form.Open_Button->isEnabled());
  const struct {
    const char* typed;
    int32_t row;
  } cases[] = {{"jo", 2}, {"GR", 1}, {"zz", -1}, {"", 0}, {"John 3:16\tK", 2}};
  for (const auto& c : cases) {
    form.Edit->setText(c.typed);
    EXPECT_EQ(form.Selected_Index(), c.row) << c.typed;
    EXPECT_EQ(form.Open_Button->isEnabled(), c.row >= 0) << c.typed;
    EXPECT_EQ(form.Rename_Button->isEnabled(), c.row >= 0) << c.typed;
  }
  EXPECT_EQ(form.Item_Text(3), "");
  // Down and Up in the edit move the selection and put the name into the edit.
  form.Edit->setText("ab");
  form.Move_Selection(false);
  EXPECT_EQ(form.Edit->text().toStdString(), "Grace");
  EXPECT_EQ(form.Selected_Index(), 1);
  form.Move_Selection(true);
  form.Move_Selection(true);
  EXPECT_EQ(form.Selected_Index(), 0);
}

// The list dialog answers the global Bookmarks command: the selected line's name after Open,
// nothing after Close or without a selection; the hook is set while the dialog is started.
TEST_F(Bookmark_Forms_Test, TheListAnswersTheBookmarksCommand) {
  TBookmark_Form form;
  const struct {
    int32_t row;
    int32_t result;
    bool chosen;
    const char* name;
  } cases[] = {{1, app_shell::mrOk, true, "John 3:16"},
               {0, app_shell::mrOk, true, "Grace"},
               {1, app_shell::mrCancel, false, ""},
               {-1, app_shell::mrOk, false, ""}};
  for (const auto& c : cases) {
    form.List_Box->setCurrentRow(c.row);
    std::string name;
    EXPECT_EQ(app_dialogs::Chosen_Bookmark(form, c.result, name), c.chosen) << c.row << " " << c.result;
    EXPECT_EQ(name, c.name) << c.row << " " << c.result;
  }
  app_dialogs::Start_Bookmark_Dialog();
  EXPECT_TRUE(static_cast<bool>(app_shell::Global_Action_Hooks().Choose_Bookmark));
  app_dialogs::Finish_Bookmark_Dialog();
  EXPECT_FALSE(static_cast<bool>(app_shell::Global_Action_Hooks().Choose_Bookmark));
}

// Renaming: the same text does nothing, the own name in another case is refused with message 1094,
// a new name replaces the entry's first field in place.
TEST_F(Bookmark_Forms_Test, RenamingKeepsNamesUnique) {
  TBookmark_Form form;
  std::string answer;
  form.Run_Prompt = [&answer](TAdd_Bookmark_Form& prompt) {
    EXPECT_TRUE(prompt.Rename_Mode());
    EXPECT_EQ(prompt.windowTitle().toStdString(), "Rename bookmark");
    prompt.New_Name->setText(QString::fromStdString(answer));
    return int32_t(app_shell::mrOk);
  };
  const std::string list = app_core::Bookmark_List();
  form.Edit->setText("Grace");
  answer = "Grace";
  form.Rename_Click();
  EXPECT_EQ(app_core::Bookmark_List(), list);
  EXPECT_TRUE(boxes.shown.empty());
  answer = "GRACE";
  form.Rename_Click();
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"\"GRACE\" is already defined #3981"});
  EXPECT_EQ(app_core::Bookmark_List(), list);

  answer = "  Amazing grace ";
  form.Rename_Click();
  const std::string renamed = std::string(1, L) + entry("John 3:16", "King James Version", 3, 43016) + L +
                              entry("Amazing grace", "Scofield Notes", 9, 120, 4, 17);
  EXPECT_EQ(app_core::Bookmark_List(), renamed);
  EXPECT_EQ(stored(), renamed);
  EXPECT_EQ(lines(form), (std::vector<std::string>{"Amazing grace\tScofield Notes", "John 3:16\tKing James Version"}));
  EXPECT_EQ(form.Edit->text().toStdString(), "") << "the edit is emptied, which selects the first line";
  EXPECT_EQ(form.Selected_Index(), 0);
}

// Deleting removes the line and the entry; deleting the last closes the dialog with Cancel and
// stores the empty list.
TEST_F(Bookmark_Forms_Test, DeletingTheLastClosesTheList) {
  TBookmark_Form form;
  form.Edit->setText("john");
  form.Delete_Click();
  EXPECT_EQ(lines(form), std::vector<std::string>{"Grace\tScofield Notes"});
  EXPECT_FALSE(form.Delete_Button->isEnabled()) << "off until the next selection change";
  EXPECT_EQ(app_core::Bookmark_List(), std::string(1, L) + entry("Grace", "Scofield Notes", 9, 120, 4, 17));
  form.Edit->setText("g");
  form.Delete_Click();
  EXPECT_EQ(form.result(), app_shell::mrCancel);
  EXPECT_EQ(stored(), std::string(1, L));
  EXPECT_FALSE(app_core::Has_Bookmarks());
}

// The stored list is read back by a new manager over the same file, also when the process that
// saved it was killed right after the save; a damaged or absent value gives the empty list.
TEST_F(Bookmark_Forms_Test, TheStoredListSurvivesARestartAndAKill) {
  const std::string path = root_.native("prog/OPTIONS.DAT");
  const std::string saved = app_core::Bookmark_List();
  const std::string marker = root_.native("saved.txt");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Tpersistent_data_manager_base* own = create_pdm(&directory_, "");
    own->chapter_count();
    own->set_path(path.c_str());
    std::unique_ptr<app_core::TOption_Store> store = app_core::Option_Store_Over(*own);
    app_core::Save_Bookmarks(*store);
    std::ofstream(marker) << "saved";
    for (;;) pause();
  }
  for (int i = 0; i < 2000 && !std::ifstream(marker).good(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::ifstream(marker).good()) << "the child did not save";
  ::kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);

  Tpersistent_data_manager_base* fresh = create_pdm(&directory_, "");
  fresh->chapter_count();
  fresh->set_path(path.c_str());
  {
    std::unique_ptr<app_core::TOption_Store> store = app_core::Option_Store_Over(*fresh);
    app_core::Bookmark_List().assign(1, L);
    app_core::Load_Bookmarks(*store);
    EXPECT_EQ(app_core::Bookmark_List(), saved);
    // An entry whose numbers do not parse is kept but logged under Errors when the list is read.
    struct Lines final : foundation::TMessage_Window {
      void Add_Line(const std::string& line) override { lines.push_back(line); }
      std::vector<std::string> lines;
    } window;
    foundation::Set_Message_Window(&window);
    const std::string bad = saved + L + "\xFE" "Broken\xFE" "King James Version\xFE" "x\xFE" "1\xFE" "0\xFE" "0";
    store->Write_String(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, "Bookmarks", bad);
    app_core::Load_Bookmarks(*store);
    foundation::Forget_Message_Window();
    EXPECT_EQ(app_core::Bookmark_List(), bad);
    int logged = 0;
    for (const std::string& text : window.lines) logged += text.find("Bookmark skipped") != std::string::npos;
    EXPECT_EQ(logged, 1);
    for (const std::string& damaged : {std::string(), std::string("no delimiter")}) {
      store->Write_String(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, "Bookmarks", damaged);
      app_core::Load_Bookmarks(*store);
      EXPECT_EQ(app_core::Bookmark_List(), std::string(1, L)) << damaged;
    }
  }
  fresh->DestroySelf();
}

}  // namespace
