// The start-up hints over hint files the test writes from the texts below (rich text by hand,
// pictures drawn in plain colours): where the hints folder is found, browsing with the stored
// next hint, the tutorial mode, the offer after the start, the pictures round the text, the check
// box and the reading of the rich text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <filesystem>
#include <fstream>

#include "app_core/help.h"
#include "app_core/preferences.h"
#include "app_dialogs/rich_text_reader.h"
#include "app_dialogs/startup_hint_dialog.h"
#include "app_script/global_commands.h"
#include "app_shell/pane_parts.h"
#include "dialog_fixture.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHint_Path = "Software\\Larkmoor\\Veldaro\\Hint Path";
constexpr const char* kWork_Path = "Software\\Larkmoor\\Veldaro\\Reference Work Path";

// The document as text: paragraphs joined by "|", bold runs in "*", italic in "/", underlined in
// "_", a line break as "^", a run with a point size as "(size:text)".
std::string Described(const QTextDocument& document) {
  std::string text;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) text += "|";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      std::string run = fragment.text().replace(QChar(QChar::LineSeparator), "^").toStdString();
      const QTextCharFormat format = fragment.charFormat();
      if (format.fontUnderline()) run = "_" + run + "_";
      if (format.fontItalic()) run = "/" + run + "/";
      if (format.fontWeight() == QFont::Bold) run = "*" + run + "*";
      if (format.hasProperty(QTextFormat::FontPointSize))
        run = "(" + std::to_string(int(format.fontPointSize())) + ":" + run + ")";
      text += run;
    }
  }
  return text;
}

class Startup_Hints : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    app_shell::Start_Pane_Parts();  // a modal dialog asks for the current pane
    hints_ = root_.native("hints") + "/";
    fs::create_directories(hints_);
    foundation::VAK_Write_String(kHint_Path, hints_);
    foundation::VAK_Write_String(kWork_Path, root_.native("nowhere/works"));
    app_core::Preferences().Show_Startup_Hints = true;
    app_core::Preferences().Show_Tutorial_Hint = true;
  }
  void TearDown() override {
    app_dialogs::Set_Startup_Hint_Watcher({});
    app_shell::Finish_Pane_Parts();
    Store_Test::TearDown();
  }
  // Hint n: one paragraph "Hint n." with the number in bold.
  void Write_Hint(const std::string& folder, int n) {
    std::ofstream(folder + std::to_string(n) + ".RTF")
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hint {\\b " << n << "}.\\par}";
  }
  void Write_Hints(int count) {
    for (int n = 1; n <= count; ++n) Write_Hint(hints_, n);
  }
  int32_t Stored_Next() {
    int32_t type = 0;
    std::string bytes;
    if (!store_->Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, "Next Startup Hint", type, bytes))
      return 0;
    return int32_t(uint8_t(bytes[0])) | int32_t(uint8_t(bytes[1])) << 8;
  }
  void Store_Next(int32_t number) {
    store_->Write_Integer(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, "Next Startup Hint", number);
  }
  static std::string Shown(app_dialogs::TStartup_Hint_Dialog& dialog) { return Described(*dialog.RichEdit1->document()); }

  std::string hints_;
};

// The first folder of the hint path that holds hint 1; else the first parent folder of a folder
// of the works path that holds it; else the program folder's "Hints".
TEST_F(Startup_Hints, TheHintsFolder) {
  const std::string empty = root_.native("empty") + "/", full = root_.native("full") + "/",
                    works_parent = root_.native("lib") + "/";
  for (const std::string& folder : {empty, full, works_parent + "works/"}) fs::create_directories(folder);
  Write_Hint(full, 1);
  Write_Hint(works_parent, 1);
  struct Tcase {
    std::string hint_path, work_path, folder;
  } cases[] = {
      {empty + ";" + full, works_parent + "works", full},
      {root_.native("full"), works_parent + "works", root_.native("full") + "\\"},
      {empty, empty + ";" + works_parent + "works", works_parent},
      {empty, empty, foundation::Program_Directory() + "Hints/"},
  };
  for (const Tcase& c : cases) {
    foundation::VAK_Write_String(kHint_Path, c.hint_path);
    foundation::VAK_Write_String(kWork_Path, c.work_path);
    EXPECT_EQ(app_dialogs::Find_Startup_Hint_Folder(), c.folder) << c.hint_path << " / " << c.work_path;
  }
}

// Hints 1 to 3 with the next hint 2: the dialog shows 2 and stores 3; Next shows 3, stores 4 and
// is disabled; nothing is offered any more; Previous shows 2 again and enables Next, the stored
// value stays; a new dialog shows hint 1 and stores nothing. Enter in the text closes it.
TEST_F(Startup_Hints, BrowsingRemembersTheNextHintAndWrapsAround) {
  Write_Hints(3);
  Store_Next(2);
  EXPECT_TRUE(app_dialogs::Startup_Hint_Available());
  {
    app_dialogs::TStartup_Hint_Dialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Hints");
    EXPECT_EQ(dialog.Show_Next_Button->text(), "See next hint");
    EXPECT_EQ(dialog.Dont_Show_Again->text(), "Don't show this again");
    struct Tstep {
      const char* action;
      std::string text;
      int32_t stored;
      bool next, previous;
    } steps[] = {
        {"show", "Hint *2*.|", 3, true, true},
        {"next", "Hint *3*.|", 4, false, true},
        {"previous", "Hint *2*.|", 4, true, true},
    };
    for (const Tstep& s : steps) {
      if (std::string(s.action) == "next") QTest::mouseClick(dialog.Show_Next_Button, Qt::LeftButton);
      if (std::string(s.action) == "previous") QTest::mouseClick(dialog.Previous_Hint, Qt::LeftButton);
      EXPECT_EQ(Shown(dialog), s.text) << s.action;
      EXPECT_EQ(Stored_Next(), s.stored) << s.action;
      EXPECT_EQ(dialog.Show_Next_Button->isEnabled(), s.next) << s.action;
      EXPECT_EQ(dialog.Previous_Hint->isEnabled(), s.previous) << s.action;
    }
    dialog_test::Save_Picture(dialog, "startup_hint");
  }
  EXPECT_FALSE(app_dialogs::Startup_Hint_Available());
  app_dialogs::TStartup_Hint_Dialog again;
  again.show();
  EXPECT_EQ(Shown(again), "Hint *1*.|");
  EXPECT_FALSE(again.Previous_Hint->isEnabled());
  EXPECT_EQ(Stored_Next(), 4);
  QTest::keyClick(again.RichEdit1, Qt::Key_Return);
  EXPECT_FALSE(again.isVisible());
}

// The tutorial mode shows hint 1 whatever the stored next hint, stores nothing and hides the
// next and previous buttons; a hint file that is gone raises when it is to be shown.
TEST_F(Startup_Hints, TheTutorialShowsHintOneAndStoresNothing) {
  Write_Hints(2);
  Store_Next(2);
  app_dialogs::TStartup_Hint_Dialog dialog;
  dialog.Set_Fixed(1);
  dialog.show();
  EXPECT_EQ(Shown(dialog), "Hint *1*.|");
  EXPECT_EQ(Stored_Next(), 2);
  EXPECT_FALSE(dialog.Show_Next_Button->isVisible());
  EXPECT_FALSE(dialog.Previous_Hint->isVisible());
  EXPECT_EQ(dialog.property(app_core::HELP_CONTEXT_PROPERTY).toInt(), 26006);
  EXPECT_EQ(dialog.Dont_Show_Again->property(app_core::HELP_CONTEXT_PROPERTY).toInt(), 26007);
  fs::remove(hints_ + "1.RTF");
  EXPECT_THROW(dialog.Show_Hint(), std::runtime_error);
}

// The offer after the start: after an unclean end the tutorial when "Show tutorial hint" is on
// and hint 1 exists (a ticked box switches the preference off), else browsing when the next hint
// exists, else nothing.
TEST_F(Startup_Hints, TheOfferAfterTheStart) {
  Write_Hints(2);
  using app_dialogs::TStartup_Hint_Offer;
  struct Tcase {
    bool unclean, tutorial_on;
    int32_t next;
    bool tick;
    TStartup_Hint_Offer offer;
    std::string text;
    bool tutorial_after;
  } cases[] = {
      {true, true, 2, false, TStartup_Hint_Offer::Tutorial, "Hint *1*.|", true},
      {true, true, 2, true, TStartup_Hint_Offer::Tutorial, "Hint *1*.|", false},
      {true, false, 2, false, TStartup_Hint_Offer::Browsing, "Hint *2*.|", false},
      {false, true, 2, false, TStartup_Hint_Offer::Browsing, "Hint *2*.|", true},
      {false, true, 3, false, TStartup_Hint_Offer::None, "", true},
  };
  for (const Tcase& c : cases) {
    app_core::Preferences().Show_Tutorial_Hint = c.tutorial_on;
    Store_Next(c.next);
    std::string text;
    app_dialogs::Set_Startup_Hint_Watcher([&](app_dialogs::TStartup_Hint_Dialog& dialog) {
      text = Shown(dialog);
      if (c.tick) dialog.Dont_Show_Again->setChecked(true);
      QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(app_dialogs::Offer_Startup_Hints(c.unclean, "Veldaro v4"), c.offer) << c.unclean << c.tutorial_on << c.next;
    EXPECT_EQ(text, c.text) << c.unclean << c.tutorial_on << c.next;
    EXPECT_EQ(app_core::Preferences().Show_Tutorial_Hint, c.tutorial_after) << c.unclean << c.tutorial_on << c.next;
  }
}

// Global command 265 opens the hints by hand, in browsing mode: from hint 1 even after every hint
// was seen once (the offer after the start would show none then); the command is gone once taken
// back.
TEST_F(Startup_Hints, TheViewCommandShowsTheHintsByHand) {
  Write_Hints(2);
  Store_Next(3);
  app_dialogs::Start_Startup_Hints_Command();
  int32_t shown = 0;
  std::string text;
  app_dialogs::Set_Startup_Hint_Watcher([&](app_dialogs::TStartup_Hint_Dialog& dialog) {
    ++shown;
    text = Shown(dialog);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  app_script::TScript_Cell data = 0;
  app_script::Execute_Global_Script(265, nullptr, data);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(text, "Hint *1*.|");
  app_dialogs::Finish_Startup_Hints_Command();
  EXPECT_FALSE(app_script::Has_Global_Command_Handler(265));
}

// Pictures beside the text: a "Top" bitmap and a "BOTTOM" JPEG set the heights of their images,
// "LEFT" the width of its; a side without a picture is hidden. The next hint hides them again.
TEST_F(Startup_Hints, PicturesRoundTheText) {
  Write_Hints(2);
  Store_Next(1);
  const auto picture = [&](const std::string& name, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(hints_ + name), format));
  };
  picture("1Top.BMP", 40, 20, "BMP");
  picture("1BOTTOM.JPG", 30, 25, "JPG");
  picture("1LEFT.BMP", 15, 50, "BMP");
  app_dialogs::TStartup_Hint_Dialog dialog;
  dialog.show();
  EXPECT_TRUE(dialog.Top_Image->isVisible());
  EXPECT_EQ(dialog.Top_Image->height(), 20);
  EXPECT_TRUE(dialog.Bottom_Image->isVisible());
  EXPECT_EQ(dialog.Bottom_Image->height(), 25);
  EXPECT_TRUE(dialog.Left_Image->isVisible());
  EXPECT_EQ(dialog.Left_Image->width(), 15);
  EXPECT_FALSE(dialog.Right_Image->isVisible());
  dialog_test::Save_Picture(dialog, "startup_hint_pictures");
  QTest::mouseClick(dialog.Show_Next_Button, Qt::LeftButton);
  EXPECT_FALSE(dialog.Top_Image->isVisible());
  EXPECT_FALSE(dialog.Left_Image->isVisible());
}

// A click on "Don't show this again" in browsing mode sets "Show Startup Hints" to the opposite
// of the box when the two agreed; in tutorial mode it changes nothing.
TEST_F(Startup_Hints, TheCheckBoxSwitchesTheStartUpHints) {
  Write_Hints(1);
  struct Tcase {
    bool tutorial, before, tick, after;
  } cases[] = {
      {false, true, true, false},
      {false, false, false, true},
      {false, false, true, false},
      {true, true, true, true},
  };
  for (const Tcase& c : cases) {
    app_core::Preferences().Show_Startup_Hints = c.before;
    app_dialogs::TStartup_Hint_Dialog dialog;
    if (c.tutorial) dialog.Set_Fixed(1);
    dialog.show();
    dialog.Dont_Show_Again->setChecked(!c.tick);
    QTest::mouseClick(dialog.Dont_Show_Again, Qt::LeftButton, {}, QPoint(6, dialog.Dont_Show_Again->height() / 2));
    EXPECT_EQ(dialog.Dont_Show_Again->isChecked(), c.tick);
    EXPECT_EQ(app_core::Preferences().Show_Startup_Hints, c.after) << c.tutorial << c.before << c.tick;
  }
}

// The text of rich-text documents, with their formatting.
TEST(Rich_Text, TextAndFormattingOfADocument) {
  dialog_test::Application();
  struct Tcase {
    const char* rtf;
    const char* text;
  } cases[] = {
      {"{\\rtf1 Plain text.}", "Plain text."},
      {"{\\rtf1 One\\par Two\\line three\\tab four}", "One|Two^three\tfour"},
      {"{\\rtf1 a {\\b bold} \\i slant\\i0  {\\ul under\\ulnone d}}", "a *bold* /slant/ _under_d"},
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}{\\*\\generator x;}{\\info{\\title t}}Body}", "Body"},
      {"{\\rtf1 caf\\'e9 \\{x\\} a\\\\b}", "caf\xc3\xa9 {x} a\\b"},
      {"{\\rtf1\\uc1 \\u8364?5 and \\u-3?}", "\xe2\x82\xac" "5 and \xef\xbf\xbd"},
      {"{\\rtf1 \\fs32 big\\plain  small}", "(16:big) small"},
      {"{\\rtf1 cut short {\\b unclosed", "cut short *unclosed*"},
      {"{\\rtf1 end} ignored", "end"},
      {"{\\rtf1 bad \\'g", "bad "},
  };
  for (const Tcase& c : cases) {
    QTextDocument document;
    app_dialogs::Read_Rich_Text(c.rtf, document);
    EXPECT_EQ(Described(document), c.text) << c.rtf;
  }
}

}  // namespace
