// The help pages shown in the help window and as "What's This?" pop-ups.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>

#include "app_core/help.h"
#include "app_core/help_pages.h"
#include "pane_test_support.h"
#include "platform/test_support.h"

namespace {

// Follows a help context number to what the user sees: the map is read from a folder, a page file
// is chosen for the number, and the page appears in the help window or its text in a pop-up. Some
// tests use the real pages and one writes a small damaged folder of its own. The log is checked
// too, as skipped map lines and unknown contexts must each leave a line there.
class HelpPages : public pane_test::Tpane_world {};

TEST_F(HelpPages, ContextsMapToPagesAndTheRestToTheContents) {
  const std::string folder = HELP_PAGES_DIR;
  const std::map<int32_t, std::string> pages = app_core::Read_Help_Context_Map(folder);
  EXPECT_EQ(pages.at(5800), "system_resources.html");
  EXPECT_EQ(pages.at(26806), "macro_dialog.html");
  struct Tcase {
    int32_t context;
    const char* page;
    bool logged;
  } cases[] = {
      {5801, "system_resources.html", false},
      {26800, "macro_dialog.html", false},
      {29034, "sharing_study_notes.html", false},
      {4242, "contents.html", true},
  };
  for (const Tcase& k : cases) {
    // Emptied for each case so that the count belongs to one context. The unknown context comes
    // last, which leaves its line in place for the check after the loop.
    log.lines.clear();
    EXPECT_EQ(std::filesystem::path(app_core::Help_Page_File(folder, k.context)).filename(), k.page) << k.context;
    EXPECT_EQ(log.lines.size(), k.logged ? 1u : 0u) << k.context;
  }
  EXPECT_EQ(log.lines, std::vector<std::string>{"No help page for help context 4242; showing the contents"});
}

// A damaged map: lines of another form are skipped, one log line each; a page that is missing
// gives the contents.
TEST_F(HelpPages, DamagedMapLinesAreSkipped) {
  platform::TempRoot root;
  const std::string folder = root.native("help");
  std::filesystem::create_directories(folder);
  // Five lines are skipped and logged: "abc" is no number, "../secret.html" leads out of the
  // folder, 13 has a third field, 14 has no page, and 99999999999 exceeds 32 bits. The comment and
  // the blank line pass without a log line. A tab divides as well as a blank, and the carriage
  // return after "ten.html" is dropped.
  std::ofstream(folder + "/contexts.txt") << "# comment\n\n10 ten.html\r\nabc x.html\n12 ../secret.html\n"
                                             "13 a.html extra\n14\n99999999999 big.html\n15\tfifteen.html\n";
  std::ofstream(folder + "/ten.html") << "<p>Ten</p>";
  std::ofstream(folder + "/contents.html") << "<p>Contents</p>";
  const std::map<int32_t, std::string> pages = app_core::Read_Help_Context_Map(folder);
  EXPECT_EQ(pages, (std::map<int32_t, std::string>{{10, "ten.html"}, {15, "fifteen.html"}}));
  EXPECT_EQ(log.lines.size(), 5u);
  // 15 is in the map, but fifteen.html was never written.
  EXPECT_EQ(std::filesystem::path(app_core::Help_Page_File(folder, 15)).filename(), "contents.html");
  EXPECT_EQ(std::filesystem::path(app_core::Help_Page_File(folder, 10)).filename(), "ten.html");
  // A folder that doesn't exist gives an empty map.
  EXPECT_TRUE(app_core::Read_Help_Context_Map(root.native("none")).empty());
}

TEST_F(HelpPages, TheHelpWindowAndWhatsThis) {
  const std::string folder = HELP_PAGES_DIR;
  app_core::Install_Help_Pages(folder);
  app_core::Show_Help_Context(5800, false);
  QTextBrowser* browser = app_core::Help_Browser();
  EXPECT_TRUE(browser->isVisible());
  EXPECT_EQ(browser->source().fileName(), "system_resources.html");
  EXPECT_TRUE(browser->toPlainText().contains("Opening more windows"));

  QWidget* popup = app_core::Show_Help_Popup(folder, 26801, QPoint(40, 50));
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(popup->windowFlags() & Qt::ToolTip);
  // The cast holds only as long as the pop-up is itself a QLabel.
  EXPECT_EQ(static_cast<QLabel*>(popup)->text(),
            "Type a macro command and press Execute to run it against the current pane; the log shows each "
            "command and what it answered.");
  popup->grab().save(QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/whats_this_popup.png");
  browser->grab().save(QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/help_window.png");
  browser->close();
  popup->close();
  // Unregisters the viewer so that later tests start without one.
  app_core::Register_Help_Viewer({});
}

TEST(HelpPagesText, FirstParagraph) {
  pane_test::App();
  struct Tcase {
    const char* html;
    const char* text;
  } cases[] = {
      {"<h1>Title</h1><p class=\"x\">First <b>bold</b>\n line.</p><p>Second</p>", "First bold line."},
      {"<P>Upper &amp; case</P>", "Upper & case"},
      {"No paragraph at all", "No paragraph at all"},
  };
  // The heading is passed over, inner tags are dropped, and the line feed with its following blank
  // becomes one blank. Tags match in either case, entities are decoded, and a text without a
  // paragraph comes back whole.
  for (const Tcase& k : cases) EXPECT_EQ(app_core::First_Paragraph(k.html).toStdString(), k.text) << k.html;
}

}  // namespace
