// The system-information dialog reached from the about box with the mouse, its figures from the
// platform, and its report file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_shell/small_dialogs.h"
#include "app_shell/system_info.h"
#include "current_pane_stub.h"
#include "dialog_fixture.h"
#include "modal_step.h"
#include "engine_api/creator.h"
#include "engine_api/tapi.h"
#include "foundation/startup.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/process.h"

namespace {

using app_shell::TSystem_Info;

// Record_Box fills this and the tests read it. SetUp empties it before each test, and the
// failed-report test empties it again for each case, so a count taken from it covers one press
// only.
std::vector<std::string> boxes;
// Stands in for the message box while a test runs: the text is kept and OK is answered at once, so
// nothing waits for a click.
int Record_Box(const char* text, const char*, uint32_t) {
  boxes.push_back(text);
  return platform::IDOK;
}


// The number in "1,234 bytes".
uint64_t Bytes(const QLabel* label) {
  // The shape is checked before the commas and the unit are removed, so "1,234 bytes" gives 1234.
  // Text that is not a number converts to 0, besides failing the expectation.
  QString digits = label->text();
  EXPECT_TRUE(QRegularExpression("^[0-9][0-9,]* bytes$").match(digits).hasMatch()) << digits.toStdString();
  digits.remove(',').remove(" bytes");
  return digits.toULongLong();
}

// Reads hours:minutes:seconds, so "1:02:03" gives 3723 seconds, or 3723000. The label holds whole
// seconds, so the result is always a multiple of 1000.
uint64_t Milliseconds(const QLabel* label) {
  const QStringList parts = label->text().split(':');
  EXPECT_EQ(parts.size(), 3) << label->text().toStdString();
  // EXPECT_EQ does not end the function, so this return keeps the indexing below within the list.
  if (parts.size() != 3) return 0;
  return (parts[0].toULongLong() * 3600 + parts[1].toULongLong() * 60 + parts[2].toULongLong()) * 1000;
}

std::vector<std::string> Lines(const std::string& path) {
  std::string text;
  EXPECT_TRUE(platform::read_whole_file(path, text)) << path;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // The loop collects only text closed by a line end, leaving start just past the last one. For
  // "a\nb" start is 2 while the size is 3, so an unfinished last line fails here instead of being
  // dropped unnoticed.
  EXPECT_EQ(start, text.size()) << "every line ends with a line end";
  return lines;
}


// The engine's root object, for its version.
class Test_Engine final : public Tcreator {};

class System_Info_Test : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    // The bridge is handed the address of a fixture member, so TearDown has to take it back before
    // the fixture is destroyed.
    app_core::Use_Engine(&engine_);
    platform::create_directories(root_.native("c"));
    before_ = platform::set_message_box_handler(Record_Box);
    boxes.clear();
    // These two are joined with a hyphen to "5.1A-4711", which the tests expect in Label2 and in
    // the report's heading.
    foundation::Version_Text = "5.1A";
    foundation::Build_Number = "4711";
  }
  void TearDown() override {
    platform::set_message_box_handler(before_);
    app_core::Use_Engine(nullptr);
    Store_Test::TearDown();
  }
  std::string Report() const { return root_.native("c/LARKHOLM.INF"); }

  Test_Engine engine_;
  pane_stub::Tcurrent_pane framework_;
  platform::MessageBoxHandler before_ = nullptr;
};

// The about box's button opens the dialog; its figures are the platform's: the available (not the
// total) physical memory, the available address space, the system's and the program's running
// times, the engine's version, the program file; the 16-bit resource labels are hidden.
TEST_F(System_Info_Test, TheAboutBoxButtonShowsThePlatformsFigures) {
  app_shell::TAbout_Box about;
  about.show();
  ASSERT_TRUE(about.System_Information_Button->isVisible());
  // The button's geometry is relative to Bottom_Panel, so it is shifted by the panel's position
  // before it is compared with the box's own rectangle.
  ASSERT_TRUE(about.rect().contains(
      about.System_Information_Button->geometry().translated(about.Bottom_Panel->pos())));
  modal_step::Save_Dialog_Picture(about, "sysinfo_about_box");
  bool ran = false;
  platform::MemoryStatus memory;
  // The checks are handed over before the click that opens the dialog, because they need it while
  // it is open. The flag ran, tested after the click, shows that they were really carried out.
  modal_step::On_Modal<TSystem_Info>(
      [&](TSystem_Info& info) {
        ASSERT_TRUE(platform::memory_status(memory));
        EXPECT_EQ(info.windowTitle(), "System Information");
        EXPECT_EQ(info.PM_Available_Label->text(), "Physical memory available: ");
        const uint64_t physical = Bytes(info.PM_Available);
        EXPECT_GT(physical, 0u);
        EXPECT_LT(physical, memory.physical_total);  // the available, not the total size
        // Free memory moves between the dialog's reading and this one, so a tenth of the total is
        // allowed either way: with 16 GB installed, 1.6 GB.
        EXPECT_NEAR(double(physical), double(memory.physical_available), double(memory.physical_total) / 10);
        const uint64_t address_space = Bytes(info.VM_Available);
        EXPECT_LT(address_space, memory.virtual_total);
        EXPECT_GT(address_space, memory.virtual_total / 2);
        EXPECT_NEAR(double(Milliseconds(info.Tick_Label)), double(platform::system_uptime_ms()), 5000.0);
        // The program cannot have run longer than the system; the extra second covers the rounding
        // of both labels to whole seconds.
        EXPECT_LE(Milliseconds(info.VLDR_Time), Milliseconds(info.Tick_Label) + 1000);
        EXPECT_EQ(info.Label2->text(), "5.1A-4711");
        const Tversion& v = EngineVersion;
        EXPECT_EQ(info.DLL_Ver->text(), QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.build));
        EXPECT_EQ(info.Application_Filename->text().toStdString(), root_.native("prog/bin/kavrel"));
        EXPECT_FALSE(info.System_Resources_Label->isVisible());
        EXPECT_FALSE(info.System_Resources_Percent_Label->isVisible());
        for (QLabel* value : {info.PM_Available, info.VM_Available, info.Tick_Label, info.VLDR_Time, info.Label2,
                              info.DLL_Ver, info.Application_Filename})
          EXPECT_TRUE(value->isVisible() && info.rect().contains(value->geometry())) << value->objectName().toStdString();
        modal_step::Save_Dialog_Picture(info, "sysinfo_dialog");
        QTest::mouseClick(info.System_Info_OK_Button, Qt::LeftButton);
        EXPECT_FALSE(info.isVisible());
        EXPECT_EQ(info.result(), app_shell::mrOk);
      },
      ran);
  QTest::mouseClick(about.System_Information_Button, Qt::LeftButton);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(about.isVisible());  // back in the about box
  EXPECT_FALSE(platform::file_exists(Report()));  // only the button writes the report
}

// "Update Information" writes the report; a second press replaces it and its running times grow.
TEST_F(System_Info_Test, UpdateWritesTheReportAndReplacesIt) {
  TSystem_Info info;
  info.show();
  QTest::mouseClick(info.Update_Information_Button, Qt::LeftButton);
  std::vector<std::string> first = Lines(Report());
  // One heading line and the seven rows listed below.
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[0].rfind("Veldaro Version 5.1A-4711 technical support information on ", 0), 0u) << first[0];
  EXPECT_GT(first[0].size(), std::string("Veldaro Version 5.1A-4711 technical support information on ").size() + 8);
  // Row i is expected in line i + 1, after the heading. A row without a label is compared as it
  // stands, the first being the blank line under the heading.
  const std::vector<std::pair<std::string, QLabel*>> rows = {
      {"", nullptr},
      {"Available virtual memory: ", info.VM_Available},
      {"Physical memory: ", info.PM_Available},
      {"Windows has been running for ", info.Tick_Label},
      {"Veldaro has been running for ", info.VLDR_Time},
      {"DLL Version: ", info.DLL_Ver},
      {"Child window count: 0", nullptr},
  };
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(first[i + 1], rows[i].first + (rows[i].second ? rows[i].second->text().toStdString() : ""));
  // Press again once a second has passed on the program's clock.
  const QString started = info.VLDR_Time->text();
  // Waits in steps of 50 ms, collecting the figures anew each time, until the running time shows
  // another second. The limit of 60000 ends the wait after 1200 steps, so a clock that stands
  // still fails the comparison below instead of hanging the test.
  for (int waited = 0; waited < 60000 && info.VLDR_Time->text() == started; waited += 50) {
    QTest::qWait(50);
    info.Collect_Information();
  }
  QTest::mouseClick(info.Update_Information_Button, Qt::LeftButton);
  std::vector<std::string> second = Lines(Report());
  ASSERT_EQ(second.size(), 8u);
  EXPECT_GT(Milliseconds(info.VLDR_Time), 0u);
  EXPECT_EQ(second[5], "Veldaro has been running for " + info.VLDR_Time->text().toStdString());
  EXPECT_NE(second[5], first[5]);
  EXPECT_TRUE(boxes.empty());
}

// A report that cannot be written is said once, with the error number; the labels are refreshed.
TEST_F(System_Info_Test, AFailedReportIsSaidOnce) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> block;
  } cases[] = {
      {"folder in the way", [](const std::string& path) { platform::create_directory(path); }},
      {"symbolic link", [&](const std::string& path) {
         // Nothing exists at the link's target, so a write that followed the link would create
         // "elsewhere"; the last expectation of the loop looks for that file.
         ASSERT_EQ(::symlink(root_.native("elsewhere").c_str(), path.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    // The case before leaves its obstacle at the report's path, a folder or a link, so both kinds
    // of removal are tried before the next one is put there.
    platform::delete_file(Report());
    platform::remove_directory(Report());
    c.block(Report());
    boxes.clear();
    TSystem_Info info;
    info.show();
    // Emptied after the dialog is shown, so that text found here later can only come from the
    // press.
    info.VLDR_Time->clear();
    QTest::mouseClick(info.Update_Information_Button, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    // The number must begin with a digit from 1 to 9, so an error reported as 0 does not pass.
    EXPECT_TRUE(QRegularExpression("^Error writing to file: [1-9][0-9]*$").match(QString::fromStdString(boxes[0])).hasMatch())
        << boxes[0];
    EXPECT_FALSE(info.VLDR_Time->text().isEmpty()) << c.name;
    EXPECT_FALSE(platform::file_exists(root_.native("elsewhere"))) << c.name;
  }
}

}  // namespace
