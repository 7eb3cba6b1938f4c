// The guided-help work, compiled from its readable source when the suite starts: Navigate (global
// command 144) runs a stored macro by name as a work's macro, says when the work or the macro is
// missing and ignores texts that name files or hold "/"; the set-up helper (global command 274)
// shows the work's first page, modally, once at a time, and does nothing without the work; its
// pages' controls bound to the settings by name, their commands, and the settings written back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QTest>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_dialogs/guided_help.h"
#include "app_display/program_message_delivery.h"
#include "app_script/global_commands.h"
#include "app_script/macro_language.h"
#include "app_shell/example_display.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "canon_fixture.h"
#include "foundation/startup.h"
#include "current_pane_stub.h"
#include "platform/paths.h"
#include "probe_run.h"

namespace {

namespace fs = std::filesystem;

std::string build() { return std::getenv("VELDARO_BUILD_DIR"); }

struct Recording_Box final : app_core::TMessage_Box_Face {
  std::vector<std::string> shown;
  int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help, const std::string&, bool,
                           int32_t, bool&, int32_t) override {
    shown.push_back(caption + "|" + text + "|" + std::to_string(help));
    return app_core::RESULT_OK;
  }
};

struct Recording_Host final : app_script::TMacro_Host {
  std::vector<int32_t> helps;
  void Show_Help(int32_t context) override { helps.push_back(context); }
};

class Guided_Help : public canon_test::Canon_Test {
 protected:
  static void SetUpTestSuite() {
    shipped = new std::string(platform::resolve_path("C:\\Larkmoor\\Works"));
    top = new platform::TempRoot;
    const std::string dir = top->path();
    fs::create_directories(dir + "/compile");
    int status = 0;
    compiled = new std::string(probe_run::Shell_Output(
        "LARKMOOR_ROOT=" + dir + "/compile bash " + FIXTURE_COMPILER + " " + build() + " " + dir + "/works " + GUIDEWELL_FIXTURES_DIR +
            " >/dev/null && echo ready",
        status));
  }
  static void TearDownTestSuite() {
    delete compiled;
    delete top;
    delete shipped;
  }
  void SetUp() override {
    ASSERT_EQ(*compiled, "ready\n");
    Canon_Test::SetUp();
    framework = std::make_unique<pane_stub::Tcurrent_pane>();
    previous_box = app_core::Set_Message_Box_Face(&box);
    previous_host = app_script::Set_Macro_Host(&host);
    app_dialogs::Start_Guided_Help();
  }
  void TearDown() override {
    app_dialogs::Finish_Guided_Help();
    app_dialogs::Set_Setup_Helper_Watcher(nullptr);
    app_script::Set_Macro_Host(previous_host);
    app_core::Set_Message_Box_Face(previous_box);
    framework.reset();
    app_core::Reference_Work_List().Clear();
    Canon_Test::TearDown();
  }
  void install_guidewell() {
    const int32_t id = env_.install_copy(top->path() + "/works/FixtureGuidewell.KDR");
    ASSERT_GE(id, 0);
    app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
    ASSERT_EQ(app_dialogs::Guided_Help_Work(), app_core::Reference_Work_List().Count() - 1);
  }
  // Global command 144 with the text as its data, as a menu or a link hands it over; whether the
  // command took the text (cleared it).
  static bool navigate(const std::string& text) {
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(text.c_str());
    app_script::Execute_Global_Script(144, nullptr, cell);
    return cell == 0;
  }

  static inline platform::TempRoot* top = nullptr;
  static inline std::string* compiled = nullptr;
  // The shipped works' folder.
  static inline std::string* shipped = nullptr;
  std::unique_ptr<pane_stub::Tcurrent_pane> framework;
  Recording_Box box;
  Recording_Host host;
  app_core::TMessage_Box_Face* previous_box = nullptr;
  app_script::TMacro_Host* previous_host = nullptr;
};

TEST_F(Guided_Help, NavigateRunsTheWorksMacroByNameAndSaysWhatIsMissing) {
  // Without the work: the missing-work error, nothing run.
  navigate("guidewell:Welcome");
  EXPECT_EQ(box.shown, (std::vector<std::string>{"Error!|ERROR: Apparently you are missing the LMGuidewell reference work|29031"}));
  EXPECT_TRUE(host.helps.empty());
  box.shown.clear();
  install_guidewell();
  struct Case {
    const char* text;
    std::vector<int32_t> helps;
    std::vector<std::string> boxes;
  } cases[] = {
      // The name is what follows the last ":" or "\", in any letter case.
      {"Guidewell:Welcome", {4711, 815}, {}},
      {"pages\\topics:WELCOME", {4711, 815}, {}},
      {"welcome", {4711, 815}, {}},
      // A work's macro may not start programs: LAUNCH is refused and ends the macro.
      {"Outside", {99}, {}},
      {"Guidewell:Farewell", {}, {"Error!|Undefined macro referenced: FAREWELL|29014"}},
      // A text holding "/" or naming a file is left alone.
      {"http://www.larkmoor.com/Welcome", {}, {}},
      {"", {}, {"Error!|Undefined macro referenced: |29014"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    host.helps.clear();
    box.shown.clear();
    EXPECT_EQ(navigate(c.text), std::string(c.text).find('/') == std::string::npos);
    EXPECT_EQ(host.helps, c.helps);
    EXPECT_EQ(box.shown, c.boxes);
  }
  // A text naming an existing file (here in the current folder) is left alone too.
  const fs::path before = fs::current_path();
  fs::current_path(top->path());
  { std::ofstream("Welcome.hlp") << "x"; }
  host.helps.clear();
  box.shown.clear();
  EXPECT_FALSE(navigate("Welcome.hlp"));
  fs::current_path(before);
  // So is a page beside the program (the welcome page's link to its next page): the welcome page
  // follows it itself.
  { std::ofstream(foundation::Program_Directory() + "VLDR1.HTML") << "<html></html>"; }
  EXPECT_FALSE(navigate("VLDR1.HTML"));
  EXPECT_TRUE(host.helps.empty());
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(Guided_Help, TheMacroOfANavigateFromARunningMacroRunsWhenThatOneHasEnded) {
  install_guidewell();
  // A macro whose HELP statement runs Navigate (as a menu command would during a macro).
  struct Navigating_Host final : app_script::TMacro_Host {
    std::vector<int32_t> helps;
    void Show_Help(int32_t context) override {
      helps.push_back(context);
      if (context == 1) navigate("Welcome");
    }
  } navigating;
  app_script::Set_Macro_Host(&navigating);
  app_script::TMacro_Interface source;
  source.Lines = {"HELP 1", "HELP 2"};
  app_script::Run_Macro_Text(source);
  EXPECT_EQ(navigating.helps, (std::vector<int32_t>{1, 2}));
  QTRY_COMPARE_WITH_TIMEOUT(navigating.helps.size(), size_t(4), 2000);
  EXPECT_EQ(navigating.helps, (std::vector<int32_t>{1, 2, 4711, 815}));
  app_script::Set_Macro_Host(&host);
}

TEST_F(Guided_Help, TheSetUpHelperShowsTheFirstPageModallyOnceAtATime) {
  // Without the guided-help work there is no page to show: nothing is made.
  EXPECT_FALSE(app_dialogs::Show_Setup_Helper());
  install_guidewell();
  int shown = 0;
  bool second_call_made_one = true;
  std::string caption, page;
  app_dialogs::Set_Setup_Helper_Watcher([&](app_dialogs::TSetup_Helper_Form& form) {
    ++shown;
    caption = form.windowTitle().toStdString();
    page = form.Viewer->toPlainText().toStdString();
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(app_dialogs::Setup_Helper_Form(), &form);
    // A second call while the form exists does nothing.
    app_script::TScript_Cell cell = 0;
    app_script::Execute_Global_Script(274, nullptr, cell);
    second_call_made_one = shown != 1;
    // Esc closes it.
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  app_script::TScript_Cell cell = 0;
  app_script::Execute_Global_Script(274, nullptr, cell);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(second_call_made_one);
  EXPECT_EQ(caption, "Veldaro v4  Setup Helper");
  EXPECT_NE(page.find("Welcome to the set-up helper"), std::string::npos) << page;
  EXPECT_NE(page.find("Choose your Bibles."), std::string::npos) << page;
  // The stored text's terminator is no part of the page.
  EXPECT_EQ(page.find('\0'), std::string::npos);
  // Freed afterwards: the next call makes a new one.
  EXPECT_EQ(app_dialogs::Setup_Helper_Form(), nullptr);
  app_script::Execute_Global_Script(274, nullptr, cell);
  EXPECT_EQ(shown, 2);
  // A page the work lacks leaves the view empty.
  app_dialogs::TSetup_Helper_Form form;
  EXPECT_FALSE(form.Load_Page("$0099.htm"));
  EXPECT_TRUE(form.Viewer->toPlainText().isEmpty());
  EXPECT_FALSE(form.Load_Page(""));
}

// The pages' controls are real controls bound by name: set from the settings when a page loads,
// their clicks run their commands; "load" replaces the page once the click is handled; "cancel"
// writes the settings back and closes, Esc closes and writes nothing.
TEST_F(Guided_Help, ThePagesControlsAreBoundByNameAndCancelWritesTheSettingsBack) {
  install_guidewell();
  const std::string first = std::string() + "<html><body><p>Choose your size.</p><p>"
                          "<input type=\"radio\" name=\"FontSize\" value=\"Small\" onclick=\"set FontSize = 'Small'\">Small "
                          "<input type=radio name=FontSize value=Medium onclick=\"set FontSize = 'Medium'\">Medium "
                          "<input type='radio' name='FontSize' value='Large' onclick=\"set FontSize = 'Large'\">Large</p>"
                          "<p><input type=\"checkbox\" name=\"AppendMode\" onclick=\"set AppendMode = $checked\">Append copies</p>"
                          "<p><input type=\"button\" name=\"back\" value=\"Back\" onclick=\"disable\">"
                          "<input type=\"button\" name=\"next\" value=\"Next\" onclick=\"load '$finish.htm'\">"
                          "<input type=\"text\" name=\"other\"></p></body></html>";
  app_core::TPersistent_Data_Manager data;
  data.Write_String_Specific(true, "Font Size", "Default");
  // "cancel" has every window reload.
  display::Install_Program_Message_Carrier();
  const auto control = [](app_dialogs::TSetup_Helper_Form& form, const char* name, const char* value) -> QWidget* {
    for (const auto& each : form.Controls)
      if (each.Name == name && (value == nullptr || each.Value == value)) return each.Widget;
    return nullptr;
  };
  {
    app_dialogs::TSetup_Helper_Form form;
    EXPECT_EQ(form.Settings.Value("FontSize"), "Medium");  // "Default" reads as Medium
    form.Settings.Set("AppendMode", "true");
    form.Settings.Set("FontSize", "Large");
    ASSERT_TRUE(form.Show_Page("$sizes.htm", first));
    // The text input is no control of the helper's.
    ASSERT_EQ(form.Controls.size(), 6u);
    EXPECT_TRUE(static_cast<QRadioButton*>(control(form, "FontSize", "Large"))->isChecked());
    EXPECT_FALSE(static_cast<QRadioButton*>(control(form, "FontSize", "Small"))->isChecked());
    EXPECT_TRUE(static_cast<QCheckBox*>(control(form, "AppendMode", nullptr))->isChecked());
    EXPECT_FALSE(control(form, "back", nullptr)->isEnabled());
    // The page's own text beside a box is its label.
    EXPECT_TRUE(static_cast<QCheckBox*>(control(form, "AppendMode", nullptr))->text().isEmpty());
    QTest::mouseClick(control(form, "FontSize", "Small"), Qt::LeftButton);
    EXPECT_EQ(form.Settings.Value("FontSize"), "Small");
    QTest::mouseClick(control(form, "AppendMode", nullptr), Qt::LeftButton);
    EXPECT_EQ(form.Settings.Value("AppendMode"), "false");
    // Next: the page stays until the click has been handled, then the next one is shown.
    QTest::mouseClick(control(form, "next", nullptr), Qt::LeftButton);
    EXPECT_NE(control(form, "next", nullptr), nullptr);
    for (int i = 0; i < 200 && control(form, "finish", nullptr) == nullptr; ++i) QTest::qWait(10);
    ASSERT_NE(control(form, "finish", nullptr), nullptr);
    EXPECT_NE(form.Viewer->toPlainText().toStdString().find("Done."), std::string::npos);
    QTest::mouseClick(control(form, "finish", nullptr), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  EXPECT_EQ(data.Read_String_Specific(true, "Font Size", ""), "Large");
  EXPECT_EQ(data.Read_String_Specific(true, "Setup Font Size", ""), "Large");
  // Esc writes nothing back.
  {
    app_dialogs::TSetup_Helper_Form form;
    EXPECT_EQ(form.Settings.Value("FontSize"), "Large");
    ASSERT_TRUE(form.Show_Page("$sizes.htm", first));
    QTest::mouseClick(control(form, "FontSize", "Small"), Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_Escape);
  }
  EXPECT_EQ(data.Read_String_Specific(true, "Font Size", ""), "Large");
  display::Remove_Program_Message_Carrier();
}

// The controls stand in the page's text where the page has them: each on the line of the text
// around it, just before the words that follow it, a list in the place its entries take, and
// they go with the text when it is scrolled. An element of no control of the helper's leaves no
// place.
TEST_F(Guided_Help, TheControlsStandInThePagesTextAndGoWithItWhenScrolled) {
  const std::string page = std::string() + "<html><body><h2>Sizes</h2><p>Pick one: "
                         "<input type=\"radio\" name=\"FontSize\" value=\"Small\" onclick=\"set FontSize = 'Small'\">Tiny "
                         "<input type=\"radio\" name=\"FontSize\" value=\"Large\" onclick=\"set FontSize = 'Large'\">Huge</p>"
                         "<p><input type=\"checkbox\" name=\"AppendMode\" onclick=\"set AppendMode = $checked\">Append copies</p>"
                         "<p>Before<input type=\"text\" name=\"other\">After</p>"
                         "<p><select name=\"AbbreviationStyle\" onclick=\"set AbbreviationStyle = $index\">"
                         "<option>Short</option><option>Long</option><option>Longest of all</option></select> Styles</p>"
                         "<p>One</p><p>Two</p><p>Three</p><p>Four</p><p>Five</p><p>Six</p><p>Seven</p><p>Eight</p>"
                         "<p><input type=\"button\" name=\"finish\" value=\"Finish\" onclick=\"set FontSize = 'Large'\">"
                         " Last words</p></body></html>";
  app_dialogs::TSetup_Helper_Form form;
  form.resize(420, 260);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(form.Show_Page("$inline.htm", page));
  QCoreApplication::processEvents();
  ASSERT_EQ(form.Controls.size(), 5u);
  const auto widget = [&](const char* name, const char* value) -> QWidget* {
    for (const auto& each : form.Controls)
      if (each.Name == name && (value == nullptr || each.Value == value)) return each.Widget;
    ADD_FAILURE() << "no control " << name;
    return form.Viewer;
  };
  // Where a word of the text begins in the view.
  const auto word = [&](const char* text) {
    const QTextCursor found = form.Viewer->document()->find(text);
    EXPECT_FALSE(found.isNull()) << text;
    QTextCursor start(found);
    start.setPosition(found.selectionStart());
    return form.Viewer->cursorRect(start);
  };
  QWidget* const viewport = form.Viewer->viewport();
  for (const char* name : {"FontSize", "AppendMode", "AbbreviationStyle", "finish"})
    EXPECT_EQ(widget(name, nullptr)->parentWidget(), viewport) << name;
  struct Case {
    const char* name;
    const char* value;
    const char* next_word;
  } cases[] = {{"FontSize", "Small", "Tiny"}, {"FontSize", "Large", "Huge"}, {"AppendMode", nullptr, "Append copies"},
               {"AbbreviationStyle", nullptr, "Styles"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.value ? c.value : ""));
    const QRect control = widget(c.name, c.value)->geometry();
    const QRect text = word(c.next_word);
    EXPECT_TRUE(widget(c.name, c.value)->isVisible());
    // Just before the words that follow it, on their line (it sits on the line's base line).
    EXPECT_LE(control.right(), text.left() + 1);
    EXPECT_GE(control.right(), text.left() - 12);
    EXPECT_GE(text.bottom(), control.top());
    EXPECT_LE(text.top(), control.bottom());
  }
  // The radio buttons stand on one line, the words between them.
  EXPECT_EQ(widget("FontSize", "Small")->geometry().bottom(), widget("FontSize", "Large")->geometry().bottom());
  EXPECT_LT(widget("FontSize", "Small")->geometry().right(), word("Tiny").left() + 1);
  EXPECT_LT(word("Tiny").left(), widget("FontSize", "Large")->geometry().left());
  // The list takes a line per entry and 20 pixels, as wide as its widest entry and 15 more.
  const QFontMetrics metrics(widget("AbbreviationStyle", nullptr)->font());
  EXPECT_EQ(widget("AbbreviationStyle", nullptr)->height(), 3 * metrics.height() + 20);
  EXPECT_EQ(widget("AbbreviationStyle", nullptr)->width(), metrics.horizontalAdvance("Longest of all") + 15);
  // The text input leaves no place: the words around it meet.
  EXPECT_FALSE(form.Viewer->document()->find("BeforeAfter").isNull());
  // The page is longer than the view: scrolled to its end, the controls go up with the text.
  const QRect finish_before = widget("finish", nullptr)->geometry();
  const QRect check_before = widget("AppendMode", nullptr)->geometry();
  QScrollBar* const bar = form.Viewer->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  EXPECT_EQ(widget("finish", nullptr)->geometry(), finish_before.translated(0, -bar->maximum()));
  EXPECT_EQ(widget("AppendMode", nullptr)->geometry(), check_before.translated(0, -bar->maximum()));
  EXPECT_LE(widget("finish", nullptr)->geometry().right(), word("Last words").left() + 1);
  EXPECT_TRUE(viewport->rect().contains(widget("finish", nullptr)->geometry()));
  // Clicked where it stands, a control runs its commands.
  QTest::mouseClick(widget("finish", nullptr), Qt::LeftButton);
  EXPECT_EQ(form.Settings.Value("FontSize"), "Large");
}

// A colour box takes its colour into the setting and the example, and unticks the default colours;
// loading a page that sets a colour box from the settings unticks nothing.
TEST_F(Guided_Help, AColourBoxSetsItsSettingAndTheExampleAndUnticksTheDefaultColours) {
  const std::string page = std::string() + "<html><body><p><input type=\"checkbox\" name=\"UseDefaultColors\" "
                         "onclick=\"set UseDefaultColors = $checked\">Default colours</p>"
                         "<p><input type=\"$color\" name=\"TextColor\" onclick=\"text_color\"></p>"
                         "<p><textarea name=\"color_example\">In the beginning</textarea></p></body></html>";
  app_dialogs::TSetup_Helper_Form form;
  form.Settings.Set("UseDefaultColors", "true");
  form.Settings.Set("TextColor", "clNavy");
  ASSERT_TRUE(form.Show_Page("$colours.htm", page));
  ASSERT_EQ(form.Controls.size(), 3u);
  auto* box = static_cast<QCheckBox*>(form.Controls[0].Widget);
  auto* colours = static_cast<QComboBox*>(form.Controls[1].Widget);
  QWidget* example = form.Controls[2].Widget;
  // Loading set the box from the setting and ran its command, and left the default colours.
  EXPECT_EQ(colours->currentText().toStdString(), "Navy");
  EXPECT_EQ(example->palette().color(QPalette::Text), QColor(0, 0, 128));
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(form.Settings.Value("UseDefaultColors"), "true");
  // The user's choice: the next colour of the list.
  colours->setFocus();
  QTest::keyClick(colours, Qt::Key_Down);
  EXPECT_EQ(colours->currentText().toStdString(), "Purple");
  EXPECT_EQ(form.Settings.Value("TextColor"), "clPurple");
  EXPECT_EQ(example->palette().color(QPalette::Text), QColor(128, 0, 128));
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(form.Settings.Value("UseDefaultColors"), "false");
}

// A control that takes the focus is scrolled into sight: Tab from the first control to the last,
// which stood below the view, and Shift+Tab back to the first, which then stood above it.
TEST_F(Guided_Help, AControlThatTakesTheFocusIsScrolledIntoSight) {
  std::string page;
  {
    std::ostringstream out;
    out << "<html><body><p><input type=\"checkbox\" name=\"AppendMode\" onclick=\"set AppendMode = $checked\">"
           "Append copies</p>";
    for (int i = 0; i < 30; ++i) out << "<p>Line " << i << "</p>";
    out << "<p><input type=\"button\" name=\"finish\" value=\"Finish\" onclick=\"set FontSize = 'Large'\"> Last</p>"
           "</body></html>";
    page = out.str();
  }
  app_dialogs::TSetup_Helper_Form form;
  form.resize(420, 240);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ASSERT_TRUE(form.Show_Page("$long.htm", page));
  QCoreApplication::processEvents();
  ASSERT_EQ(form.Controls.size(), 2u);
  QWidget* const first = form.Controls[0].Widget;
  QWidget* const last = form.Controls[1].Widget;
  QWidget* const viewport = form.Viewer->viewport();
  QScrollBar* const bar = form.Viewer->verticalScrollBar();
  ASSERT_EQ(bar->value(), 0);
  ASSERT_FALSE(viewport->rect().contains(last->geometry()));
  first->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->value(), 0);
  QTest::keyClick(first, Qt::Key_Tab);
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), last);
  EXPECT_GT(bar->value(), 0);
  EXPECT_TRUE(viewport->rect().contains(last->geometry())) << last->geometry().y();
  ASSERT_FALSE(viewport->rect().contains(first->geometry()));
  QTest::keyClick(last, Qt::Key_Backtab);
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), first);
  EXPECT_TRUE(viewport->rect().contains(first->geometry())) << first->geometry().y();
}

// A page's pictures "$NAME" are the guided-help work's pictures of that name (compared without
// regard to case); a name the work lacks gives an empty picture of its own, and so does a picture
// of another source, not even an existing file is read.
TEST_F(Guided_Help, APagesDollarPicturesAreTheWorksPictures) {
  install_guidewell();
  const std::string outside = top->path() + "/outside.png";
  QImage green(4, 4, QImage::Format_RGB32);
  green.fill(Qt::green);
  ASSERT_TRUE(green.save(QString::fromStdString(outside)));
  const std::string page = std::string() + "<html><body><p>A <img src=\"$Mark\"> B <img src=\"$mark\"> C <img src=\"$Missing\"> D <img src=\""
                      + outside + "\"></p></body></html>";
  app_dialogs::TSetup_Helper_Form form;
  ASSERT_TRUE(form.Show_Page("$pictures.htm", page));
  QTextDocument* const document = form.Viewer->document();
  const auto picture = [&](const QString& source) { return document->resource(QTextDocument::ImageResource, QUrl(source)); };
  for (const char* name : {"$Mark", "$mark"}) {
    SCOPED_TRACE(name);
    const QImage mark = picture(QString::fromLatin1(name)).value<QImage>();
    ASSERT_EQ(mark.size(), QSize(3, 2));
    EXPECT_EQ(QColor(mark.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(mark.pixel(2, 1)), QColor(Qt::blue));
  }
  for (const QString& source : {QStringLiteral("$Missing"), QString::fromStdString(outside)}) {
    SCOPED_TRACE(source.toStdString());
    const QImage none = picture(source).value<QImage>();
    ASSERT_EQ(none.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(none.pixel(0, 0)), 0);
  }
}

// The sizes tried and what was committed or dropped, in order.
struct Recording_Face final : app_dialogs::TFont_Size_Face {
  std::vector<std::string> calls;
  std::string Read_String(const std::string&) override { return ""; }
  void Write_String(const std::string& name, const std::string& value) override { calls.push_back(name + "=" + value); }
  bool Apply_Scheme(const std::string& scheme, bool) override {
    calls.push_back("apply " + scheme);
    return true;
  }
  void Update_Types(bool commit) override { calls.push_back(commit ? "commit" : "discard"); }
  void Fill_Example(app_shell::TExample_Display&) override {}
};

// Closed without Finish, by the window's close box or by Esc, the helper drops the sizes its
// example tried: the engine is left with nothing pending, and nothing is committed or written.
TEST_F(Guided_Help, ClosingWithoutFinishDropsTheSizesTheExampleTried) {
  const std::string page =
      "<html><body><p><input type=\"radio\" name=\"FontSize\" value=\"Large\" onclick=\"set FontSize = 'Large' | "
      "font_size\">Large</p><p><input type=\"$font_size\" name=\"example\"></p></body></html>";
  const std::pair<const char*, std::function<void(QWidget&)>> closings[] = {
      {"close box", [](QWidget& form) { form.close(); }},
      {"Esc", [](QWidget& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
  };
  for (const auto& [how, close] : closings) {
    SCOPED_TRACE(how);
    Recording_Face face;
    app_dialogs::TSetup_Helper_Form form(nullptr, &face);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.Show_Page("$sizes.htm", page));
    QCoreApplication::processEvents();
    QTest::mouseClick(form.Controls[0].Widget, Qt::LeftButton);
    ASSERT_FALSE(face.calls.empty());
    ASSERT_EQ(face.calls.back(), "apply Large");
    close(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(face.calls.back(), "discard");
    for (const std::string& call : face.calls) EXPECT_TRUE(call != "commit" && call.find('=') == std::string::npos) << call;
  }
}

// A colour box holds any colour, not only the named ones: "Custom..." takes any other; its
// default entry stands for the box's default colour (the window-text colour for the text, the
// window's for the background) and is selected when the setting holds exactly that colour; the
// setting keeps its colour text.
TEST_F(Guided_Help, AColourBoxHoldsAnyColourAndShowsItsDefaultEntryForItsDefaultColour) {
  const std::string page =
      "<html><body><p><input type=\"$color\" name=\"TextColor\" onclick=\"text_color\"> "
      "<input type=\"$color\" name=\"BackgroundColor\" onclick=\"background_color\"></p>"
      "<p><textarea name=\"color_example\">In the beginning</textarea></p></body></html>";
  struct Case {
    const char* name;
    const char* value;
    const char* shown;
    int32_t index;  // -1: not the default entry
    QColor example;
  } cases[] = {
      {"TextColor", "$00996633", "Custom...", -1, QColor(0x33, 0x66, 0x99)},
      {"BackgroundColor", "$00E7F8FF", "Custom...", -1, QColor(0xFF, 0xF8, 0xE7)},
      {"TextColor", "clWindowText", "Default", 0, QColor()},
      {"BackgroundColor", "clWindow", "Default", 0, QColor()},
      {"BackgroundColor", "clWindowText", "Custom...", -1, QColor()},
      {"TextColor", "clMoneyGreen", "Money Green", -1, QColor(0xC0, 0xDC, 0xC0)},
      {"TextColor", "clNavy", "Navy", -1, QColor(0, 0, 0x80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    app_dialogs::TSetup_Helper_Form form;
    form.Settings.Set(c.name, c.value);
    ASSERT_TRUE(form.Show_Page("$colours.htm", page));
    ASSERT_EQ(form.Controls.size(), 3u);
    auto* box = static_cast<QComboBox*>(form.Controls[std::string(c.name) == "TextColor" ? 0 : 1].Widget);
    EXPECT_EQ(box->currentText().toStdString(), c.shown);
    if (c.index >= 0) {
      EXPECT_EQ(box->currentIndex(), c.index);
    }
    // Loading ran the box's command: the setting keeps the colour, the example shows it.
    EXPECT_EQ(form.Settings.Value(c.name), c.value);
    if (c.example.isValid()) {
      EXPECT_EQ(form.Controls[2].Widget->palette().color(std::string(c.name) == "TextColor" ? QPalette::Text : QPalette::Base),
                c.example);
    }
  }
}

// A reader whose Bible text is #336699 on #FFF8E7 goes through the helper with the mouse (Next,
// then Finish on the colour page): the colours stay as they were.
TEST_F(Guided_Help, TheReadersOwnColoursSurviveTheColourPageAndFinish) {
  install_guidewell();
  const int32_t id = env_.install_copy(*shipped + "/Settings.KDR");
  ASSERT_GE(id, 0);
  app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
  struct TKept {
    Treference_work work = *SettingsReferenceWork;
    ~TKept() { *SettingsReferenceWork = work; }
  } kept;
  *SettingsReferenceWork = Treference_work(uint32_t(id));
  app_core::Finalize_Globals();
  app_core::Create_Global_Managers();
  ASSERT_EQ(app_core::Global_Reference_Work_Id(), id);
  const auto normal = [&] {
    return app_core::Tengine_owned<Ttext_type_api>(app_core::Get_Engine().text_type(uint32_t(id), "Normal", false));
  };
  {
    app_core::Tengine_owned<Ttext_type_api> type = normal();
    ASSERT_TRUE(type);
    type->set_foreground(0x996633);
    type->set_background(0xE7F8FF);
  }
  app_core::Get_Engine().get_text_type_manager_global()->api_update(true);
  display::Install_Program_Message_Carrier();
  {
    app_dialogs::TSetup_Helper_Form form;
    EXPECT_EQ(form.Settings.Value("TextColor"), "$00996633");
    EXPECT_EQ(form.Settings.Value("BackgroundColor"), "$00E7F8FF");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto control = [&form](const char* name) -> QWidget* {
      for (const auto& each : form.Controls)
        if (each.Name == name) return each.Widget;
      return nullptr;
    };
    ASSERT_NE(control("next"), nullptr);
    QTest::mouseClick(control("next"), Qt::LeftButton);
    for (int i = 0; i < 200 && control("finish") == nullptr; ++i) QTest::qWait(10);
    ASSERT_NE(control("finish"), nullptr);
    QCoreApplication::processEvents();
    QTest::mouseClick(control("finish"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  display::Remove_Program_Message_Carrier();
  {
    app_core::Tengine_owned<Ttext_type_api> type = normal();
    ASSERT_TRUE(type);
    EXPECT_TRUE(type->foreground_set());
    EXPECT_EQ(type->get_foreground(), 0x996633u);
    EXPECT_TRUE(type->background_set());
    EXPECT_EQ(type->get_background(), 0xE7F8FFu);
  }
}

// Whatever a page names is outside input: a file as page, a pipe or a device as picture, style
// sheet or page, a page too large or nested too deep. None of them holds the helper up (each case
// ends at once) or ends the program; a page out of bounds is not shown, the rest is shown
// without what it named.
TEST_F(Guided_Help, NoPageHoldsTheHelperUpOrEndsIt) {
  install_guidewell();
  const std::string fifo = top->path() + "/pipe";
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string regular = top->path() + "/page.htm";
  std::ofstream(regular) << "<html><body><p>Outside</p></body></html>";
  const auto nested = [](int depth) {
    std::string text = "<html><body>";
    for (int i = 0; i < depth; ++i) text += "<table><tr><td>";
    text += "Deep";
    for (int i = 0; i < depth; ++i) text += "</td></tr></table>";
    return text + "</body></html>";
  };
  struct Case {
    const char* what;
    std::string page;
    bool shown;
  } cases[] = {
      {"picture from a pipe", "<html><body><p>A <img src=\"" + fifo + "\"> B</p></body></html>", true},
      {"style sheet from a pipe", "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + fifo + "\"></head><body>Text</body></html>", true},
      {"style sheet without end", "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"/dev/zero\"></head><body>Text</body></html>", true},
      {"style sheet in the work", "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"$sheet.css\"></head><body>Text</body></html>", true},
      {"5000 nested tables", nested(5000), false},
      {"tables nested to the bound", nested(app_dialogs::TSetup_Helper_Form::MAX_TABLE_NESTING), true},
      {"tables nested past the bound", nested(app_dialogs::TSetup_Helper_Form::MAX_TABLE_NESTING + 1), false},
      {"elements nested past the bound", [] {
         std::string text = "<html><body>";
         for (int i = 0; i <= app_dialogs::TSetup_Helper_Form::MAX_PAGE_NESTING; ++i) text += "<div>";
         return text + "Deep</body></html>";
       }(), false},
      {"a page too large", "<html><body>" + std::string(app_dialogs::TSetup_Helper_Form::MAX_PAGE_BYTES, 'x') + "</body></html>", false},
      {"too many controls", [] {
         std::string text = "<html><body>";
         for (size_t i = 0; i <= app_dialogs::TSetup_Helper_Form::MAX_PAGE_CONTROLS; ++i) text += "<input type=\"checkbox\" name=\"AppendMode\">";
         return text + "</body></html>";
       }(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app_dialogs::TSetup_Helper_Form form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Show_Page("$hostile.htm", c.page), c.shown);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Viewer->toPlainText().isEmpty(), !c.shown);
  }
  // A page that is a file is not loaded, neither a pipe nor a plain file, also when a button of a
  // page asks for it.
  for (const std::string& file : {fifo, regular}) {
    SCOPED_TRACE(file);
    app_dialogs::TSetup_Helper_Form form;
    EXPECT_FALSE(form.Load_Page(file));
    ASSERT_TRUE(form.Show_Page("$go.htm", "<html><body><input type=\"button\" name=\"go\" value=\"Go\" onclick=\"load '" +
                                               file + "'\"></body></html>"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Controls[0].Widget, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(form.Controls.empty());
    EXPECT_TRUE(form.Viewer->toPlainText().isEmpty());
  }
}

// A page whose colour box loads the page again when it is set is loaded once: the load its
// loading asks for is not done.
TEST_F(Guided_Help, APageThatLoadsItselfIsLoadedOnce) {
  install_guidewell();
  app_dialogs::TSetup_Helper_Form form;
  ASSERT_TRUE(form.Load_Page("$loop.htm"));
  ASSERT_EQ(form.Controls.size(), 1u);
  QWidget* const box = form.Controls[0].Widget;
  QTest::qWait(200);
  ASSERT_EQ(form.Controls.size(), 1u);
  EXPECT_EQ(form.Controls[0].Widget, box);
}

}  // namespace
