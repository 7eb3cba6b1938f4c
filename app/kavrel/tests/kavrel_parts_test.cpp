// The program's own parts in this process, on Qt's offscreen platform: the wait with a clock of
// the test's own, the command-line switches, the service file and the start-up status window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_core/status_window.h"
#include "app_kavrel/command_line_switch.h"
#include "app_kavrel/delay.h"
#include "app_kavrel/exception_handler.h"
#include "app_kavrel/plain_box.h"
#include "app_kavrel/service_file.h"
#include "app_kavrel/status_form.h"
#include "foundation/error_file.h"
#include "foundation/program_units.h"
#include "foundation/startup.h"
#include "platform/msgbox.h"
#include "platform/test_support.h"

namespace {

// The program's application object, with LARKMOOR_ROOT (where the error file and the log go) in a
// temporary folder of the test's own.
QApplication& App() {
  static platform::TempRoot root;
  static int argc = 1;
  static char name[] = "kavrel_parts_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new kavrel::TKavrel_Application(argc, argv);
  return *application;
}

// A clock that moves only when the wait sleeps.
class Tfake_clock final : public kavrel::TDelay_Clock {
 public:
  explicit Tfake_clock(int32_t start_second) : start_ms_(int64_t(start_second) * 1000) {}
  int32_t Seconds_Field() override {
    ++readings;
    return int32_t(((start_ms_ + elapsed_ms) / 1000) % 60);
  }
  void Sleep(int32_t milliseconds) override {
    ++sleeps;
    elapsed_ms += milliseconds;
  }
  int64_t elapsed_ms = 0;
  int64_t readings = 0;
  int64_t sleeps = 0;

 private:
  int64_t start_ms_;
};

}  // namespace

// The wait follows the seconds field in steps of at most 59 seconds, sleeping between readings.
TEST(Delay, WaitsWholeSecondsByTheSecondsField) {
  struct Case {
    int32_t start_second, seconds;
    int64_t elapsed_ms;
    int32_t end_second;
  } cases[] = {
      {58, 3, 3000, 1},      // across the minute
      {0, 59, 59000, 59},    // one whole step
      {30, 60, 60000, 30},   // 59 and then 1
      {5, 120, 120000, 5},   // 59, 59 and 2
      {12, 0, 0, 12},        // nothing to wait
      {12, -4, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start_second) + " + " + std::to_string(c.seconds));
    Tfake_clock clock(c.start_second);
    kavrel::Delay(c.seconds, clock);
    EXPECT_EQ(clock.elapsed_ms, c.elapsed_ms);
    // Each step reads the field once to begin and once more after every sleep: the wait never
    // reads without sleeping in between.
    const int64_t steps = c.seconds > 0 ? (c.seconds + 58) / 59 : 0;
    EXPECT_EQ(clock.readings, clock.sleeps + 2 * steps);
    EXPECT_EQ(clock.Seconds_Field(), c.end_second);
  }
}

TEST(CommandLineSwitch, ADashOrSlashAndAnyLetterCase) {
  struct Case {
    std::vector<std::string> words;
    bool found;
  } cases[] = {
      {{"/REGSERVER"}, true},   {{"-regserver"}, true},     {{"@x.mac", "/RegServer"}, true},
      {{"REGSERVER"}, false},   {{"/REGSERVERX"}, false},   {{"--regserver"}, false},
      {{"/UNREGSERVER"}, false}, {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "" : c.words.back());
    EXPECT_EQ(kavrel::Command_Line_Switch(c.words, "REGSERVER"), c.found);
  }
}

// The service file names this program by its absolute path, quoted as the bus reads Exec; a path
// that would add lines of its own is refused.
TEST(ServiceFile, TextAndRefusedPaths) {
  EXPECT_EQ(kavrel::Service_File_Text("/opt/veldaro/bin/kavrel"),
            "[D-BUS Service]\nName=com.larkmoor.Kavrel\nExec='/opt/veldaro/bin/kavrel'\n");
  EXPECT_EQ(kavrel::Service_File_Text("/home/o'neil/My Bible/kavrel"),
            "[D-BUS Service]\nName=com.larkmoor.Kavrel\nExec='/home/o'\\''neil/My Bible/kavrel'\n");
  for (const char* refused : {"", "bin/kavrel", "/tmp/x\nExec=/bin/sh", "/tmp/x\r", "/tmp/\x7f"})
    EXPECT_EQ(kavrel::Service_File_Text(refused), "") << refused;
}

TEST(ServiceFile, WrittenAndRemovedUnderTheDataHome) {
  platform::TempRoot root;
  const std::string home = root.native("data");
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  const std::string file = home + "/dbus-1/services/com.larkmoor.Kavrel.service";
  EXPECT_EQ(kavrel::Service_File_Name(), file);
  ASSERT_TRUE(kavrel::Register_Service_File("/opt/veldaro/bin/kavrel"));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), kavrel::Service_File_Text("/opt/veldaro/bin/kavrel"));
  EXPECT_FALSE(std::filesystem::exists(file + ".new"));
  EXPECT_FALSE(kavrel::Register_Service_File("relative/kavrel"));
  EXPECT_TRUE(kavrel::Unregister_Service_File());
  EXPECT_FALSE(std::filesystem::exists(file));
  // Removing what is not there is no failure.
  EXPECT_TRUE(kavrel::Unregister_Service_File());
  // A relative data home is not taken: the default below HOME is.
  ::setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(kavrel::Service_File_Name().rfind(std::string(::getenv("HOME")) + "/.local/share/dbus-1/services/", 0), 0u);
  ::unsetenv("XDG_DATA_HOME");
}

// The program's units started, as in the program.
class ProgramUnits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    App();
    ASSERT_TRUE(foundation::Program_Units_Start());
  }
  static void TearDownTestSuite() { foundation::Program_Units_Stop(); }
};

// An exception that leaves an event handler reaches the program's handler: its text (the engine
// state's text, a line break, the message) goes to the error file, and the run is marked as ended
// by it, to end with status 1 through the ordinary close.
class ExceptionHandler : public ProgramUnits {};
TEST_F(ExceptionHandler, AnExceptionFromAnEventGoesToTheErrorFile) {
  ASSERT_FALSE(kavrel::Ended_By_Exception());
  QTimer::singleShot(0, [] { throw std::runtime_error("A handler broke"); });
  QElapsedTimer waited;
  waited.start();
  while (!kavrel::Ended_By_Exception() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  EXPECT_TRUE(kavrel::Ended_By_Exception());
  std::ifstream in(foundation::Error_Log_Name);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(kavrel::Exception_Text("A handler broke")), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\r\nA handler broke"), std::string::npos) << text.str();
}

class StatusForm : public ProgramUnits {
 protected:
  void TearDown() override {
    kavrel::Free_Status_Window();
    foundation::Not_Silent = true;
  }
};

// A silent start makes no window, and the start-up steps then do nothing.
TEST_F(StatusForm, ASilentStartHasNone) {
  foundation::Not_Silent = false;
  kavrel::Create_Status_Window();
  EXPECT_EQ(kavrel::Program_Status_Form(), nullptr);
  EXPECT_EQ(app_core::Status_Window(), nullptr);
  app_core::Set_Status("Configuring application", 1);
  app_core::Show_Rebuild_Notice(true, true);
  foundation::Not_Silent = true;
  kavrel::Create_Status_Window();
  ASSERT_NE(kavrel::Program_Status_Form(), nullptr);
  EXPECT_EQ(app_core::Status_Window(), kavrel::Program_Status_Form());
  EXPECT_TRUE(kavrel::Program_Status_Form()->isVisible());
  EXPECT_TRUE(kavrel::Program_Status_Form()->Blink);
  kavrel::Free_Status_Window();
  EXPECT_EQ(app_core::Status_Window(), nullptr);
}

// The window's size comes from the logo and the progress bar; the steps set the caption and move
// the bar; the rebuild notice adds 41 pixels once and takes them away once, and blinks meanwhile.
TEST_F(StatusForm, StepsAndTheRebuildNotice) {
  kavrel::Create_Status_Window();
  kavrel::TStatus_Form& form = *kavrel::Program_Status_Form();
  const QSize design(kavrel::TStatus_Form::LOGO_WIDTH, kavrel::TStatus_Form::LOGO_HEIGHT + kavrel::TStatus_Form::PROGRESS_HEIGHT);
  EXPECT_EQ(form.size(), design);
  EXPECT_EQ(form.Caption(), "Loading EXE...");
  EXPECT_EQ(form.Legal_Label->text().toStdString(), "Copyright \u00a9 2026 Larkmoor.  All rights reserved.");
  EXPECT_EQ(form.Progress_Bar->geometry(), QRect(0, 0, design.width(), 24));
  EXPECT_EQ(form.Panel1->geometry(), QRect(0, 24, design.width(), kavrel::TStatus_Form::LOGO_HEIGHT));

  app_core::Set_Status("Configuring application", 1);
  app_core::Set_Status("", 0);
  EXPECT_EQ(form.Caption(), "Configuring application...");
  EXPECT_EQ(form.Progress_Bar->value(), 1);
  app_core::Set_Status("Loading Preferences", 1);
  app_core::Set_Status("Final initialization", 100);
  EXPECT_EQ(form.Caption(), "Final initialization...");
  EXPECT_EQ(form.Progress_Bar->value(), 100);

  struct Step {
    bool show, unclean;
    int height;
    const char* text;
  } steps[] = {
      {true, true, design.height() + 41,
       "Veldaro did not shut down correctly last time - rebuilding topic database (this may take a few minutes)"},
      {true, false, design.height() + 41,
       "Veldaro did not shut down correctly last time - rebuilding topic database (this may take a few minutes)"},
      {false, false, design.height(), nullptr},
      {false, false, design.height(), nullptr},
      {true, false, design.height() + 41, "Building new topic database (this may take a few minutes)"},
      {false, false, design.height(), nullptr},
  };
  for (const Step& s : steps) {
    app_core::Show_Rebuild_Notice(s.show, s.unclean);
    EXPECT_EQ(form.height(), s.height);
    EXPECT_EQ(form.Notice_Shown(), s.show);
    EXPECT_EQ(form.Blink_Timer_Active(), s.show);
    EXPECT_EQ(form.Panel1->y(), s.show ? 24 + 41 : 24);
    if (s.text) EXPECT_EQ(form.Rebuild_Text->text().toStdString(), s.text);
  }
}

// The start-up steps are stored text (the message table's code page): the caption shows their
// characters and gives the stored bytes back.
TEST_F(StatusForm, TheCaptionShowsTheCharactersOfItsStoredText) {
  kavrel::Create_Status_Window();
  kavrel::TStatus_Form& form = *kavrel::Program_Status_Form();
  const struct {
    const char* stored;
    const char16_t* shown;
  } cases[] = {{"\xB6 Loading verses", u"\u00B6 Loading verses"},
               {"\x93" "Ephrath\x94 notes", u"\u201CEphrath\u201D notes"},
               {"Caf\xE9 topics", u"Caf\u00E9 topics"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    app_core::Set_Status(c.stored, 1);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf16(c.shown) + "...");
    EXPECT_EQ(form.Caption(), std::string(c.stored) + "...");
  }
}

// The notice's text blinks: each tick of its timer greys or restores the label.
TEST_F(StatusForm, TheNoticeBlinks) {
  kavrel::Create_Status_Window();
  kavrel::TStatus_Form& form = *kavrel::Program_Status_Form();
  app_core::Show_Rebuild_Notice(true, false);
  ASSERT_TRUE(form.Rebuild_Text->isEnabled());
  QElapsedTimer waited;
  waited.start();
  while (form.Rebuild_Text->isEnabled() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  EXPECT_FALSE(form.Rebuild_Text->isEnabled());
}

// Esc among the key presses that wait during the start hides the status window; every waiting
// key press is taken out (none reaches its window); the start-up window stays registered. A
// silent start polls nothing: the keys stay for their window.
TEST_F(StatusForm, EscDuringTheStartHidesTheWindowAndTakesTheKeysOut) {
  class Tkey_counter final : public QWidget {
   public:
    int presses = 0;

   protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
  };
  struct Tcase {
    bool silent;
    std::vector<Qt::Key> keys;
    bool hidden;
    int reached;
  } cases[] = {
      {false, {}, false, 0},
      {false, {Qt::Key_A, Qt::Key_Down}, false, 0},
      {false, {Qt::Key_A, Qt::Key_Escape, Qt::Key_B}, true, 0},
      {true, {Qt::Key_Escape, Qt::Key_A}, false, 2},
  };
  for (const Tcase& c : cases) {
    kavrel::Create_Status_Window();
    kavrel::TStatus_Form* form = kavrel::Program_Status_Form();
    ASSERT_NE(form, nullptr);
    Tkey_counter receiver;
    receiver.show();
    for (Qt::Key key : c.keys) QCoreApplication::postEvent(&receiver, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    foundation::Not_Silent = !c.silent;
    app_core::Poll_Status_Escape();
    foundation::Not_Silent = true;
    EXPECT_EQ(form->isVisible(), !c.hidden) << c.keys.size();
    EXPECT_EQ(app_core::Status_Window(), form);
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.presses, c.reached) << c.keys.size();
    kavrel::Free_Status_Window();
  }
}


// The program's message box offers the buttons of the flags' set and answers the one pressed:
// a Yes/No/Cancel question answered Yes gives IDYES (a box with OK alone used to answer every
// question as if the user had said no); the default button follows MB_DEFBUTTON2/3; Escape
// answers Cancel where the box has one.
TEST(PlainBox, OffersTheFlagsButtonsAndAnswersThePressedOne) {
  App();
  using B = QMessageBox;
  struct Case {
    uint32_t flags;
    B::StandardButtons buttons;
    B::StandardButton press;  // NoButton: Escape
    int answer;
    B::StandardButton preset;
  } cases[] = {
      {platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION, B::Yes | B::No | B::Cancel, B::Yes, platform::IDYES, B::Yes},
      {platform::MB_YESNOCANCEL, B::Yes | B::No | B::Cancel, B::No, platform::IDNO, B::Yes},
      {platform::MB_YESNOCANCEL | platform::MB_DEFBUTTON3, B::Yes | B::No | B::Cancel, B::NoButton, platform::IDCANCEL,
       B::Cancel},
      {platform::MB_YESNO | platform::MB_DEFBUTTON2, B::Yes | B::No, B::Yes, platform::IDYES, B::No},
      {platform::MB_OKCANCEL, B::Ok | B::Cancel, B::NoButton, platform::IDCANCEL, B::Ok},
      {platform::MB_ABORTRETRYIGNORE, B::Abort | B::Retry | B::Ignore, B::Retry, platform::IDRETRY, B::Abort},
      {platform::MB_RETRYCANCEL | platform::MB_DEFBUTTON2, B::Retry | B::Cancel, B::Cancel, platform::IDCANCEL, B::Cancel},
      {platform::MB_OK | platform::MB_DEFBUTTON3, B::Ok, B::Ok, platform::IDOK, B::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    B::StandardButtons seen;
    B::StandardButton preset = B::NoButton;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = box->standardButtons();
      if (box->defaultButton()) preset = box->standardButton(box->defaultButton());
      if (c.press == B::NoButton) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
      } else if (QAbstractButton* b = box->button(c.press)) {
        b->click();
      } else {
        box->reject();
      }
    });
    EXPECT_EQ(kavrel::Shown_Box("Do you want to save your changes?", "Confirm", c.flags), c.answer);
    EXPECT_EQ(seen, c.buttons);
    EXPECT_EQ(preset, c.preset);
  }
}

// The box's texts come from the message table, in its code page: the box shows their characters.
TEST(PlainBox, ShowsTheCharactersOfItsStoredTexts) {
  App();
  const struct {
    const char* stored;
    const char16_t* shown;
  } cases[] = {{"\xB6 12 is not a verse", u"\u00B6 12 is not a verse"},
               {"\x93" "Ephrath\x94 is not found", u"\u201CEphrath\u201D is not found"},
               {"Caf\xE9", u"Caf\u00E9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    QString text, caption;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      caption = box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    });
    kavrel::Shown_Box(c.stored, c.stored, platform::MB_OK);
    EXPECT_EQ(text, QString::fromUtf16(c.shown));
    EXPECT_EQ(caption, QString::fromUtf16(c.shown));
  }
}
