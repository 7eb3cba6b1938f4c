// The shell's global command actions that stand on their own: the window list of the Window
// menu, the watch of the reference-work folders, bookmarks that cannot be opened, and the mail
// address handed to the desktop's mail program, and the commands turned off without windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <set>
#include <utility>

#include "empty_option_store.h"
#include "app_core/bookmarks.h"
#include "app_core/command_state.h"
#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_core/open_reference_work.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/program_launch.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/macro_dialog.h"
#include "app_shell/global_actions.h"
#include "current_pane_stub.h"
#include "app_shell/small_dialogs.h"
#include "foundation/error_file.h"
#include "app_shell/reference_folder_watch.h"
#include "app_shell/window_menu_list.h"
#include "pane_test_support.h"

#include "offscreen_application.h"
namespace {

QApplication& App() { return shell_test::Offscreen_Application(); }

// The Window menu's texts as "text [checked] #command", separators as "-" (with their command
// property when they belong to the window list).
std::vector<std::string> menu_lines(QMenu& menu) {
  std::vector<std::string> lines;
  for (QAction* action : menu.actions()) {
    const QVariant command = action->property(app_shell::WINDOW_LIST_COMMAND_PROPERTY);
    std::string line = action->isSeparator() ? "-" : action->text().toStdString();
    if (action->isChecked()) line += " [checked]";
    if (command.isValid() && !action->isSeparator()) line += " #" + std::to_string(command.toInt());
    lines.push_back(line);
  }
  return lines;
}

TEST(WindowList, NineNumberedEntriesThenMoreAndNoSeparatorWithoutWindows) {
  App();
  QMenu menu;
  menu.addAction("&Cascade");
  menu.addAction("&Tile");
  std::vector<int32_t> ran;
  auto run = [&ran](int32_t number) { ran.push_back(number); };
  std::vector<QString> eleven;
  for (int i = 1; i <= 11; ++i) eleven.push_back(QStringLiteral("KJV %1").arg(i));
  app_shell::Rebuild_Window_List(menu, eleven, 2, run);
  std::vector<std::string> expected = {"&Cascade", "&Tile", "-"};
  for (int i = 1; i <= 9; ++i)
    expected.push_back("&" + std::to_string(i) + " KJV " + std::to_string(i) + (i == 3 ? " [checked]" : "") + " #" +
                       std::to_string(192 + i));
  expected.push_back("&More Windows... #192");
  EXPECT_EQ(menu_lines(menu), expected);
  EXPECT_EQ(menu.actions()[3]->statusTip(), "Go to KJV 1");
  EXPECT_EQ(menu.actions()[3]->property("HelpContext").toInt(), 1651);
  EXPECT_EQ(menu.actions().back()->property("HelpContext").toInt(), 1650);
  menu.actions()[4]->trigger();
  menu.actions().back()->trigger();
  EXPECT_EQ(ran, (std::vector<int32_t>{194, 192}));

  // Command 12 moves the check; a rebuild replaces the list instead of adding to it.
  app_shell::Check_Window_List(menu, 0);
  EXPECT_TRUE(menu.actions()[3]->isChecked());
  EXPECT_FALSE(menu.actions()[5]->isChecked());
  app_shell::Rebuild_Window_List(menu, {QStringLiteral("Scofield")}, -1, run);
  EXPECT_EQ(menu_lines(menu), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 Scofield #193"}));
  app_shell::Rebuild_Window_List(menu, {}, -1, run);
  EXPECT_EQ(menu_lines(menu), (std::vector<std::string>{"&Cascade", "&Tile"}));
}

void write_file(const QString& path, const std::string& bytes) { std::ofstream(path.toStdString(), std::ios::binary) << bytes; }

class FolderWatch : public ::testing::Test {
 protected:
  FolderWatch() {
    App();
    first = dir.path() + "/works";
    second = dir.path() + "/more";
    QDir().mkpath(first);
    QDir().mkpath(second);
    // The list read whole, however long: empty parts and a long tail of blanks around it.
    list = std::string(300, ';') + first.toStdString() + ";;" + second.toStdString() + ";" + dir.path().toStdString() +
           "/missing" + std::string(2000, ';');
    watch.Folder_List = [this] { return list; };
    watch.Key_Waiting = [this] { return keys > 0 && keys-- > 0; };
    watch.Catalogued = [this](const std::string& base) { return catalogued.count(base) != 0; };
    watch.Catalogue = [this](const std::string& file) {
      added.push_back(QFileInfo(QString::fromStdString(file)).fileName().toStdString());
      // The try reads the file as it is when it starts.
      const qint64 size = QFileInfo(QString::fromStdString(file)).size();
      if (during_try) std::exchange(during_try, nullptr)();
      if (size < whole_size) return;
      catalogued.insert(QFileInfo(QString::fromStdString(file)).completeBaseName().toUpper().toStdString());
    };
  }
  // Polls as the idle pass does until the folder is marked changed (the watcher's report comes
  // through the event loop).
  void Wait_For_Change(size_t folder) {
    for (int i = 0; i < 100 && !watch.Changed(folder); ++i) QTest::qWait(20);
    ASSERT_TRUE(watch.Changed(folder));
  }
  QTemporaryDir dir;
  QString first, second;
  std::string list;
  int keys = 0;
  std::set<std::string> catalogued = {"KJV"};
  std::vector<std::string> added;
  // Files shorter than this are refused as damaged; a step run inside the next try.
  qint64 whole_size = 0;
  std::function<void()> during_try;
  app_shell::TReference_Folder_Watch watch;
};

TEST_F(FolderWatch, AWorkFileThatAppearsIsCataloguedOnALaterPoll) {
  write_file(first + "/KJV.KSR", "x");
  watch.Poll();
  ASSERT_EQ(watch.Folders().size(), 3u);
  EXPECT_TRUE(added.empty());
  for (const char* name : {"notes.ksr", "Lexicon.KDR", "Atlas.kvl", "readme.txt", "KJV.KIX", "kjv.kdr"})
    write_file(first + "/" + name, "x");
  Wait_For_Change(0);
  EXPECT_FALSE(watch.Changed(1));
  watch.Poll();
  std::sort(added.begin(), added.end());
  // kjv.kdr has the name of a catalogued work's file.
  EXPECT_EQ(added, (std::vector<std::string>{"Atlas.kvl", "Lexicon.KDR", "notes.ksr"}));
  EXPECT_FALSE(watch.Changed(0));
  // Nothing changed since: nothing is looked at again.
  added.clear();
  watch.Poll();
  EXPECT_TRUE(added.empty());
}

TEST_F(FolderWatch, AChangeDuringTypingIsPickedUpLater) {
  watch.Poll();
  write_file(second + "/Psalms.KSR", "x");
  Wait_For_Change(1);
  keys = 2;  // two polls meet a waiting key press
  watch.Poll();
  EXPECT_TRUE(added.empty());
  EXPECT_TRUE(watch.Changed(1));
  watch.Poll();
  EXPECT_TRUE(added.empty());
  watch.Poll();
  EXPECT_EQ(added, std::vector<std::string>{"Psalms.KSR"});
  EXPECT_FALSE(watch.Changed(1));
}

// A work caught while it is still being copied is refused; it is tried again once its copy ends,
// also when the copy ends while the first try runs.
TEST_F(FolderWatch, AWorkCaughtHalfCopiedIsCataloguedOnceItsCopyEnds) {
  struct Tcase {
    const char* name;
    bool ends_during_try;
  } cases[] = {{"the copy ends after the try", false}, {"the copy ends during the try", true}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString work = first + "/Psalter" + QString::number(c.ends_during_try) + ".KDR";
    const auto copy_ends = [work] { std::ofstream(work.toStdString(), std::ios::binary | std::ios::app) << "rk"; };
    whole_size = 4;
    added.clear();
    watch.Poll();
    write_file(work, "wo");
    if (c.ends_during_try) during_try = copy_ends;
    Wait_For_Change(0);
    watch.Poll();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(catalogued.count(QFileInfo(work).completeBaseName().toUpper().toStdString()), 0u);
    if (!c.ends_during_try) copy_ends();
    Wait_For_Change(0);
    watch.Poll();
    EXPECT_EQ(added.size(), 2u);
    EXPECT_EQ(catalogued.count(QFileInfo(work).completeBaseName().toUpper().toStdString()), 1u);
  }
}

TEST_F(FolderWatch, AFolderMadeLaterIsWatchedFromThen) {
  watch.Poll();
  const QString missing = dir.path() + "/missing";
  QDir().mkpath(missing);
  watch.Poll();  // watched from now on
  write_file(missing + "/Late.KDR", "x");
  Wait_For_Change(2);
  watch.Poll();
  EXPECT_EQ(added, std::vector<std::string>{"Late.KDR"});
}

// A catalogue entry that answers its full name without an engine.
class TNamed_Work final : public app_core::TReference_Work_Info {
 public:
  explicit TNamed_Work(const std::string& full) : TReference_Work_Info(0), full_(full) { Set_Short_Name(full); }
  std::string Full_Name() const override { return full_; }

 private:
  std::string full_;
};

// One entry of the packed list: the list's delimiter, then the entry's fields each after the
// entry's own delimiter.
std::string entry(const std::vector<std::string>& fields) {
  std::string text(1, app_core::BOOKMARK_LIST_DELIMITER);
  for (const std::string& field : fields) text += app_core::BOOKMARK_ENTRY_DELIMITER + field;
  return text;
}

TEST(Bookmarks, EntriesThatCannotBeOpenedSayWhyAndOpenNothing) {
  App();
  pane_test::Trecorded_boxes box;
  app_core::Reference_Work_List().Clear();
  app_core::Reference_Work_List().Add(new TNamed_Work("Scofield"));
  app_core::Bookmark_List() = entry({"Zero", "Scofield", "0", "12", "John 3:16", "0"}) +
                              entry({"Gone", "Lost Work", "1", "5", "Gen 1:1", "0"}) +
                              entry({"Garbled", "Scofield", "x", "", "", ""});
  const auto entries = app_shell::Bookmark_Entries(app_core::Bookmark_List());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], (std::vector<std::string>{"Zero", "Scofield", "0", "12", "John 3:16", "0"}));
  struct Tcase {
    const char* name;
    std::vector<std::string> shown;
  } cases[] = {
      {"zero", {"This bookmark is invalid #3982"}},
      {"Gone", {"Reference Work is not available! #3980"}},
      {"Garbled", {"This bookmark is invalid #3982"}},
      {"Nobody", {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    box.shown.clear();
    EXPECT_FALSE(app_shell::Open_Bookmark(c.name));
    EXPECT_EQ(box.shown, c.shown);
  }
  app_core::Reference_Work_List().Clear();
  app_core::Bookmark_List() = std::string(1, app_core::BOOKMARK_LIST_DELIMITER);
}

// Writes down the open commands run and the caret places asked for.
class Trecording_opens final : public app_core::TOpen_Command_Host {
 public:
  bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& request) override {
    ran.push_back(std::to_string(number) + " key " + std::to_string(request.Key));
    return true;
  }
  void Place_Caret(int32_t position, int32_t offset) override {
    carets.push_back(std::to_string(position) + "/" + std::to_string(offset));
  }
  std::vector<std::string> ran, carets;
};

// An opened bookmark opens its work at its key in a new window and puts the caret back at its
// position and offset (fields 4 and 5); a bookmark without a caret place asks for none.
TEST(Bookmarks, AnOpenedBookmarkPutsTheCaretBackAtItsPlace) {
  App();
  Trecording_opens opens;
  app_core::TOpen_Command_Host* before = app_core::Set_Open_Command_Host(&opens);
  app_core::Reference_Work_List().Clear();
  app_core::Reference_Work_List().Add(new TNamed_Work("Sermons"));
  app_core::Bookmark_List() = entry({"Deep", "Sermons", "5", "12", "40", "7"}) +
                              entry({"Top", "Sermons", "5", "3", "0", "0"}) +
                              entry({"Short", "Sermons", "5", "4"});
  struct Tcase {
    const char* name;
    std::string ran;
    std::vector<std::string> carets;
  } cases[] = {
      {"Deep", "key 12", {"40/7"}},
      {"top", "key 3", {}},
      {"Short", "key 4", {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    opens.ran.clear();
    opens.carets.clear();
    EXPECT_TRUE(app_shell::Open_Bookmark(c.name));
    ASSERT_EQ(opens.ran.size(), 1u);
    EXPECT_NE(opens.ran[0].find(c.ran), std::string::npos) << opens.ran[0];
    EXPECT_EQ(opens.carets, c.carets);
  }
  app_core::Set_Open_Command_Host(before);
  app_core::Reference_Work_List().Clear();
  app_core::Bookmark_List() = std::string(1, app_core::BOOKMARK_LIST_DELIMITER);
}

TEST(Mail, TheSelectedTextIsTheBodyOfAMailtoAddress) {
  EXPECT_EQ(app_shell::Mail_Address(QStringLiteral("For God so loved the world & me?")).toStdString(),
            "mailto:?body=For%20God%20so%20loved%20the%20world%20%26%20me%3F");
  EXPECT_EQ(app_shell::Mail_Address(QString::fromUtf8("caf\u00e9\r\nnext")).toStdString(),
            "mailto:?body=caf%C3%A9%0D%0Anext");
}

TEST(Mail, XdgEmailGetsTheAddressAndAFailureIsReported) {
  App();
  QTemporaryDir bin;
  const QString record = bin.path() + "/called.txt";
  const QString stub = bin.path() + "/xdg-email";
  const QByteArray old_path = qgetenv("PATH");
  struct Tcase {
    const char* name;
    int exit_code;  // -1: no xdg-email on the path
    bool sent;
  } cases[] = {{"stub answers 0", 0, true}, {"stub fails", 3, false}, {"missing", -1, false}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(stub);
    QFile::remove(record);
    if (c.exit_code >= 0) {
      write_file(stub, "#!/bin/sh\nprintf '%s' \"$*\" > '" + record.toStdString() + "'\nexit " +
                           std::to_string(c.exit_code) + "\n");
      QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", bin.path().toUtf8());
    EXPECT_EQ(app_shell::Send_Mail_Text("In the beginning \xe9"), c.sent);
    qputenv("PATH", old_path);
    if (c.exit_code >= 0) {
      QFile file(record);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll().toStdString(), "mailto:?body=In%20the%20beginning%20%C3%A9");
    }
  }
}

// Without a document window the commands that act on a window's pane are off on every program
// control and every tool set: print article (87), print selection (88), add bookmark (241); the
// selection commands go off with print selection. Nothing else is touched.
TEST(WindowCommands, PrintArticleSelectionAndBookmarkAreOffWithoutWindows) {
  App();
  struct Tcontrols final : app_core::TCommand_Controls {
    void Set_Enabled(app_core::TCommand_Id command, bool enabled) override {
      if (!enabled) off.insert(command.Number);
      else on.insert(command.Number);
    }
    void Set_Checked(app_core::TCommand_Id, bool) override {}
    void Set_Visible(app_core::TCommand_Id, bool) override {}
    std::set<int32_t> off, on;
  } controls;
  struct Ttools final : app_core::TTool_Button_Set {
    void Enable_Command_Buttons(app_core::TCommand_Id command, bool enabled) override {
      if (!enabled) off.insert(command.Number);
    }
    std::set<int32_t> off;
  } tools;
  app_core::TCommand_Controls* before = app_core::Set_Command_Controls(&controls);
  app_core::Add_Tool_Button_Set(&tools);
  app_shell::Disable_Window_Commands();
  app_core::Remove_Tool_Button_Set(&tools);
  app_core::Set_Command_Controls(before);
  EXPECT_EQ(controls.off, (std::set<int32_t>{87, 88, 241}));
  EXPECT_EQ(controls.on, std::set<int32_t>{});
  EXPECT_EQ(tools.off, (std::set<int32_t>{87, 88, 241}));
}

// The commands that follow the number of open windows, as at start-up (no window yet) and after
// windows open: the window commands go off only without a window, and nothing turns them on (a
// window's pane does that when it is activated).
TEST(WindowCommands, TheWindowCountCommandsFollowTheNumberOfWindows) {
  App();
  struct Tcontrols final : app_core::TCommand_Controls {
    void Set_Enabled(app_core::TCommand_Id command, bool enabled) override {
      (enabled ? on : off).insert(command.Number);
    }
    void Set_Checked(app_core::TCommand_Id, bool) override {}
    void Set_Visible(app_core::TCommand_Id, bool) override {}
    std::set<int32_t> off, on;
  };
  struct Tcase {
    int32_t count;
    bool mdi;
    std::set<int32_t> on, off;
  };
  const Tcase cases[] = {
      {0, true, {159, 160}, {11, 172, 173, 181, 182, 52, 87, 88, 241, 168, 169, 152, 250}},
      {0, false, {}, {11, 172, 173, 181, 182, 52, 87, 88, 241, 159, 160, 168, 169, 152, 250}},
      {1, true, {11, 172, 159, 160, 152, 250}, {168, 169}},
      {2, false, {11, 172, 168, 169, 152, 250}, {159, 160}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE("windows " + std::to_string(c.count) + (c.mdi ? ", MDI" : ", tabbed"));
    Tcontrols controls;
    app_core::TCommand_Controls* before = app_core::Set_Command_Controls(&controls);
    app_shell::Set_Window_Count_Commands(c.count, c.mdi);
    app_core::Set_Command_Controls(before);
    EXPECT_EQ(controls.on, c.on);
    EXPECT_EQ(controls.off, c.off);
  }
}

}  // namespace

namespace {

using Trecording_store = command_frame_test::TBoolean_Recording_Option_Store;

class Trecording_controls final : public app_core::TCommand_Controls {
 public:
  Trecording_controls() : before_(app_core::Set_Command_Controls(this)) {}
  ~Trecording_controls() { app_core::Set_Command_Controls(before_); }
  void Set_Enabled(app_core::TCommand_Id, bool) override {}
  void Set_Checked(app_core::TCommand_Id command, bool checked) override {
    checks.push_back(std::to_string(command.Number) + (checked ? " checked" : " unchecked"));
  }
  void Set_Visible(app_core::TCommand_Id, bool) override {}
  std::vector<std::string> checks;

 private:
  app_core::TCommand_Controls* before_;
};

// Explore mode set, focus mode set, and the toggle between them: each saves "Rabbit Trail" and
// checks the toggle command while explore mode is on; another number changes nothing.
TEST(ExploreMode, EachCommandSetsSavesAndChecksTheMode) {
  Trecording_store store;
  Trecording_controls controls;
  const bool before = app_core::Preferences().Rabbit_Trail;
  struct Case {
    bool start;
    int32_t number;
    bool explore;
    bool saved;
  };
  for (const Case& c : std::vector<Case>{{false, 146, true, true},
                                         {true, 146, true, true},
                                         {true, 147, false, true},
                                         {false, 151, true, true},
                                         {true, 151, false, true},
                                         {true, 150, true, false}}) {
    app_core::Preferences().Rabbit_Trail = c.start;
    store.written.clear();
    controls.checks.clear();
    app_shell::Set_Explore_Mode(c.number);
    EXPECT_EQ(app_core::Preferences().Rabbit_Trail, c.explore) << c.number;
    EXPECT_EQ(store.written, c.saved ? std::vector<std::string>{std::string("Rabbit Trail=") + (c.explore ? "1" : "0")}
                                     : std::vector<std::string>{})
        << c.number;
    EXPECT_EQ(controls.checks, c.saved ? std::vector<std::string>{c.explore ? "151 checked" : "151 unchecked"}
                                       : std::vector<std::string>{})
        << c.number;
  }
  app_core::Preferences().Rabbit_Trail = before;
}

// Append mode (239), the confirmation of a multiple clear (244) and automatic highlighting (251):
// each turns its option over from where it stands, saves it under its own name and checks its
// command as the option now is; another number changes nothing.
TEST(OptionCommands, EachTurnsItsOptionOverSavesItAndChecksItsCommand) {
  App();
  Trecording_store store;
  Trecording_controls controls;
  app_core::TPreferences& preferences = app_core::Preferences();
  const bool kept[] = {preferences.Clipboard_Append, preferences.Clipboard_Confirm_Multiple_Clear, preferences.ZereRuzod};
  struct Case {
    int32_t number;
    bool app_core::TPreferences::*option;
    bool start;
    const char* saved;
  };
  const Case cases[] = {
      {239, &app_core::TPreferences::Clipboard_Append, false, "Clipboard\\Append=1"},
      {239, &app_core::TPreferences::Clipboard_Append, true, "Clipboard\\Append=0"},
      {244, &app_core::TPreferences::Clipboard_Confirm_Multiple_Clear, true, "Clipboard\\Confirm multiple clear=0"},
      {244, &app_core::TPreferences::Clipboard_Confirm_Multiple_Clear, false, "Clipboard\\Confirm multiple clear=1"},
      {251, &app_core::TPreferences::ZereRuzod, false, "ZereRuzod=1"},
      {251, &app_core::TPreferences::ZereRuzod, true, "ZereRuzod=0"},
      {250, &app_core::TPreferences::ZereRuzod, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + (c.start ? " from on" : " from off"));
    preferences.*c.option = c.start;
    store.written.clear();
    controls.checks.clear();
    app_shell::Toggle_Option_Command(c.number);
    if (!c.saved) {
      EXPECT_EQ(preferences.*c.option, c.start);
      EXPECT_EQ(store.written, std::vector<std::string>{});
      EXPECT_EQ(controls.checks, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(preferences.*c.option, !c.start);
    EXPECT_EQ(store.written, std::vector<std::string>{c.saved});
    EXPECT_EQ(controls.checks,
              std::vector<std::string>{std::to_string(c.number) + (c.start ? " unchecked" : " checked")});
  }
  preferences.Clipboard_Append = kept[0];
  preferences.Clipboard_Confirm_Multiple_Clear = kept[1];
  preferences.ZereRuzod = kept[2];
}

// Cascade (159) steps each window down and right from the one before; tile (160) lays them side by
// side without overlap inside the area; arrange (161) lines the minimised windows up along the
// bottom edge in the order they were made and leaves the others where they are.
TEST(WindowArrangement, CascadeTileAndTheRowOfMinimisedWindows) {
  App();
  QMdiArea area;
  area.resize(800, 600);
  std::vector<QMdiSubWindow*> subs;
  for (int i = 0; i < 3; ++i) {
    auto* sub = area.addSubWindow(new QWidget);
    sub->resize(240, 160);
    sub->move(10, 10);
    sub->show();
    subs.push_back(sub);
  }
  area.show();
  QCoreApplication::processEvents();

  app_shell::Arrange_Document_Windows(area, 159);
  for (size_t i = 1; i < subs.size(); ++i) {
    EXPECT_GT(subs[i]->x(), subs[i - 1]->x()) << i;
    EXPECT_GT(subs[i]->y(), subs[i - 1]->y()) << i;
  }

  app_shell::Arrange_Document_Windows(area, 160);
  const QRect inside = area.viewport()->rect();
  for (size_t i = 0; i < subs.size(); ++i) {
    EXPECT_TRUE(inside.contains(subs[i]->geometry())) << i;
    for (size_t j = i + 1; j < subs.size(); ++j) EXPECT_FALSE(subs[i]->geometry().intersects(subs[j]->geometry())) << i << j;
  }

  subs[2]->showMinimized();
  subs[0]->showMinimized();
  QCoreApplication::processEvents();
  const QRect open = subs[1]->geometry();
  app_shell::Arrange_Document_Windows(area, 161);
  EXPECT_EQ(subs[0]->pos(), QPoint(0, inside.height() - subs[0]->height()));
  EXPECT_EQ(subs[2]->pos(), QPoint(subs[0]->width(), inside.height() - subs[2]->height()));
  EXPECT_EQ(subs[1]->geometry(), open);

  const QPoint before = subs[0]->pos();
  app_shell::Arrange_Document_Windows(area, 162);
  EXPECT_EQ(subs[0]->pos(), before);
}

// Tiling follows the tile mode: side by side (vertical) or one above the other, rows of a grid
// for more windows, a last row that is not full shared out over the width; the whole area is
// covered without overlaps; minimised windows stay out, a maximised one is restored.
TEST(WindowArrangement, TilingSideBySideOrOneAboveTheOther) {
  App();
  struct Case {
    int windows;
    bool vertical;
    std::vector<QRect> places;  // on an area of 600 x 300
  } cases[] = {
      {3, true, {{0, 0, 200, 300}, {200, 0, 200, 300}, {400, 0, 200, 300}}},
      {3, false, {{0, 0, 600, 100}, {0, 100, 600, 100}, {0, 200, 600, 100}}},
      {5, true, {{0, 0, 200, 150}, {200, 0, 200, 150}, {400, 0, 200, 150}, {0, 150, 300, 150}, {300, 150, 300, 150}}},
      {5, false, {{0, 0, 300, 100}, {300, 0, 300, 100}, {0, 100, 300, 100}, {300, 100, 300, 100}, {0, 200, 600, 100}}},
      {1, false, {{0, 0, 600, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windows << (c.vertical ? " side by side" : " one above the other"));
    QMdiArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.resize(600, 300);
    std::vector<QMdiSubWindow*> subs;
    for (int i = 0; i < c.windows; ++i) {
      auto* sub = area.addSubWindow(new QWidget);
      sub->resize(120, 80);
      sub->show();
      subs.push_back(sub);
    }
    // A minimised window takes no place; a maximised one is restored into its own.
    auto* minimised = area.addSubWindow(new QWidget);
    minimised->showMinimized();
    area.show();
    subs.front()->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_EQ(area.viewport()->size(), QSize(600, 300));
    const QRect icon = minimised->geometry();
    app_shell::Arrange_Document_Windows(area, 160, c.vertical);
    std::vector<QRect> places;
    for (QMdiSubWindow* sub : subs) places.push_back(sub->geometry());
    EXPECT_EQ(places, c.places);
    EXPECT_FALSE(subs.front()->isMaximized());
    EXPECT_EQ(minimised->geometry(), icon);
  }
}

// The error file's lines, line ends taken off, in a list captioned "Startup Error Log"; without a
// readable file message 177 with help context 3903 and no list.
TEST(ErrorLog, TheFilesLinesInAListAndAFileThatCannotBeReadSaysSo) {
  App();
  pane_test::Trecorded_boxes box;
  QTemporaryDir folder;
  const std::string file = folder.filePath("VLDR.ERR").toStdString();
  std::ofstream(file, std::ios::binary) << "2026-12-13 13:07:05 Unable to open KJV.KSR\r\n2026-12-13 13:07:06 Caf\xe9 work skipped\r\n";
  const std::string kept = foundation::Error_Log_Name;
  QWidget owner;
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {file, {"2026-12-13 13:07:05 Unable to open KJV.KSR", "2026-12-13 13:07:06 Caf\u00e9 work skipped"}, {}},
      {folder.filePath("missing.ERR").toStdString(), {}, {"Cannot open startup error log file #3903"}},
      {"", {}, {"Cannot open startup error log file #3903"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.shown.clear();
    foundation::Error_Log_Name = c.name;
    QDialog* dialog = app_shell::Show_Error_Log(&owner);
    EXPECT_EQ(box.shown, c.shown);
    if (c.lines.empty()) {
      EXPECT_EQ(dialog, nullptr);
      continue;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Startup Error Log");
    EXPECT_TRUE(dialog->isVisible());
    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    EXPECT_EQ(lines, c.lines);
    delete dialog;
  }
  foundation::Error_Log_Name = kept;
}

// The maker's web site (261) and its exchange site (267) go to the program starter, to be opened
// in the program's folder; another number starts nothing.
TEST(MakerSites, EachCommandHandsItsAddressToTheStarter) {
  App();
  struct Tstarter final : app_core::TProgram_Starter {
    void Open(const std::string& file, const std::string& parameters, const std::string& folder) override {
      opened.push_back(file + "|" + parameters + "|" + (folder.empty() ? "no folder" : "folder"));
    }
    std::vector<std::string> opened;
  } starter;
  app_core::TProgram_Starter* before = app_core::Set_Program_Starter(&starter);
  const std::pair<int32_t, std::vector<std::string>> cases[] = {
      {261, {"https://www.larkmoor.com/||folder"}},
      {267, {"https://exchange.larkmoor.com/||folder"}},
      {262, {}},
  };
  for (const auto& [number, opened] : cases) {
    starter.opened.clear();
    app_shell::Open_Maker_Site(number);
    EXPECT_EQ(starter.opened, opened) << number;
  }
  app_core::Set_Program_Starter(before);
}

// The "Execute macro commands" dialog (260) is made on the first call, shown modeless and kept:
// the next call shows the same dialog again; it goes with the global actions.
TEST(MacroCommands, TheDialogIsMadeOnceShownModelessAndKept) {
  App();
  app_script::TMacro_Dialog& first = app_shell::Show_Macro_Commands_Dialog(nullptr);
  EXPECT_TRUE(first.isVisible());
  EXPECT_FALSE(first.isModal());
  first.hide();
  app_script::TMacro_Dialog& second = app_shell::Show_Macro_Commands_Dialog(nullptr);
  EXPECT_EQ(&second, &first);
  EXPECT_TRUE(second.isVisible());
  QPointer<QWidget> kept(&second);
  app_shell::Remove_Global_Actions();
  EXPECT_TRUE(kept.isNull());
}

// The help context asked for by 212 and 266: a speed button's own (not the property its widget
// may carry), a widget's or a menu item's help-context property, nothing for no control.
TEST(ControlHelp, ASpeedButtonsOwnContextElseTheControlsProperty) {
  App();
  struct Tbutton final : QToolButton, app_core::TProgram_Speed_Button {
    QAbstractButton* Button() override { return this; }
    int32_t Margin() const override { return 0; }
    void Set_Glyph(const QImage&, int32_t) override {}
    bool Has_Glyph() const override { return false; }
    void Set_Down(bool) override {}
    bool Down() const override { return false; }
    void Set_Caption_Below(const std::string&, const std::string&, int32_t) override {}
  } button;
  button.Help_Context = 3200;
  button.setProperty(app_core::HELP_CONTEXT_PROPERTY, 99);
  QWidget widget;
  widget.setProperty(app_core::HELP_CONTEXT_PROPERTY, 4711);
  QAction item(nullptr);
  item.setProperty(app_core::HELP_CONTEXT_PROPERTY, 1650);
  QWidget plain;
  const std::pair<QObject*, int32_t> cases[] = {{&button, 3200}, {&widget, 4711}, {&item, 1650}, {&plain, 0}, {nullptr, 0}};
  for (const auto& [control, context] : cases)
    EXPECT_EQ(app_shell::Control_Help_Context(control), context) << (control ? control->metaObject()->className() : "null");
}

// The about box (158) is shown modally with the product's title; OK closes it.
TEST(AboutBox, ShownModallyWithTheProductTitleAndClosedWithOK) {
  App();
  std::string heading;
  bool modal = false;
  app_shell::Global_Action_Hooks().About_Box_Shown = [&](app_shell::TAbout_Box& box) {
    modal = box.isModal() && box.isVisible();
    for (QLabel* label : box.findChildren<QLabel*>()) heading += label->text().toStdString() + "|";
    QTest::mouseClick(box.OK_Button, Qt::LeftButton);
  };
  {
    pane_stub::Tcurrent_pane no_pane;  // a modal box asks for the current pane
    EXPECT_TRUE(app_shell::Show_About_Box(nullptr));
  }
  app_shell::Global_Action_Hooks().About_Box_Shown = nullptr;
  EXPECT_TRUE(modal);
  EXPECT_NE(heading.find(app_shell::Product_Title()), std::string::npos) << heading;
}

}  // namespace
