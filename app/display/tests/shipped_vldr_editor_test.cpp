// The editor wrapper as the hidden holder of rendered text, over copies of the shipped KJV and
// Scofield notes in the test's own engine and catalogue: John 3 rendered through the wrapper's
// render interface says what engine_probe renders; the Scofield note on John 3:16 keeps its
// paragraph types and their text styles; Psalm 119 printed from a hidden wrapper to PDF gives
// several pages with every verse once, in order, none cut between pages. The PDF is kept in
// build/tests/editor_output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/key_conversion.h"
#include "app_core/paragraph_types.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_display/editor.h"
#include "app_display/editor_interface.h"
#include "app_display/key_translator.h"
#include "app_display/editor_printing.h"
#include "app_display/render_interface.h"
#include "app_display/text_section_iterator.h"
#include "app_display/vldr_editor.h"
#include "app_display/vldr_render_interface.h"
#include "app_display/work_text_rendering.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation_ui/shared_handles.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"
#include "testsupport/book_names.h"

namespace {

using namespace display;
using namespace foundation;

const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");

uint32_t verse(uint32_t book, uint32_t chapter, uint32_t number) { return BibleInfo.verse(chapter, number, book); }
constexpr uint32_t PSALMS = 18, JOHN = 42;

// The words of a text, blanks and line breaks aside.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// What engine_probe renders of a range of an installed work, as the words of its texts.
std::string Probe_Text(const std::string& file, const std::string& range) {
  const auto run = platform::run_program({platform::build_dir() + "/shipped/tests/engine_probe", "render",
                                          shipped_works + "/" + file, range, "--plain"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string text;
  for (const std::string& line : platform::lines_of(run.out)) text += line.substr(line.find('\t') + 1) + " ";
  return text;
}

// Where two word lists part: a few words of each from the first difference; "" when equal.
std::string First_Difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return "";
  auto from = [&](const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = at; i < words.size() && i < at + 8; ++i) text += words[i] + " ";
    return text;
  };
  return "word " + std::to_string(at) + ": [" + from(a) + "] against [" + from(b) + "]";
}


class ShippedEditorWrapper : public ::testing::Test {
 protected:
  // The probe reads the shipped installation, before a test's own installation root is made.
  static void SetUpTestSuite() {
    john3 = new std::string(Probe_Text("KJV.KSR", "John 3"));
    psalm119 = new std::string(Probe_Text("KJV.KSR", "Psalm 119"));
  }
  static void TearDownTestSuite() {
    delete john3;
    delete psalm119;
  }
  void SetUp() override {
    display_test::App();
    Write_Book_Names();
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    // The installation's Settings work holds the text styles of the paragraph types.
    const std::string settings = env.works() + "/Settings.KDR";
    std::filesystem::copy_file(shipped_works + "/Settings.KDR", settings);
    Treference_work settings_work;
    ReferenceWorkManager->install(settings.c_str(), &settings_work, false, nullptr, nullptr, 0);
    ASSERT_TRUE(settings_work.is_valid());
    *SettingsReferenceWork = settings_work;
    app_core::Create_Global_Managers();
    Register_Work_Text_Renderer();
    for (const char* name : {"KJV", "Scofield"}) {
      const int32_t id = env.install_copy(shipped_works + "/" + name + ".KSR");
      ASSERT_GE(id, 0) << name;
      catalogue.push_back(app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id)));
    }
  }
  void TearDown() override {
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // Renders keys first to last of the work's kind into the wrapper, as a pane that prints does.
  void Render(TVLDR_Editor& wrapper, int32_t work, uint8_t kind, uint32_t first, uint32_t last) {
    TText_Section_Iterator iterator(work, kind);
    iterator.Set_Paragraph_Key_Sync(iterator.Paragraph_Key_Sync_Supported());
    TVLDR_Render_Interface& ri = wrapper.Editor_Render_Interface();
    ri.Reference_Work = work;
    ri.Set_Source(&iterator);
    iterator.Set_Key_Range(Tkey_range(first, last));
    while (iterator.Move_To_Next()) iterator.Render(&ri);
    ri.Set_Source(nullptr);
  }

  static std::string* john3;
  static std::string* psalm119;
  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  std::vector<int32_t> catalogue;  // KJV, Scofield
};

std::string* ShippedEditorWrapper::john3 = nullptr;
std::string* ShippedEditorWrapper::psalm119 = nullptr;

TEST_F(ShippedEditorWrapper, John3InAHiddenWrapperIsWhatTheEngineRenders) {
  ASSERT_FALSE(Words(*john3).empty());
  TVLDR_Editor wrapper;
  wrapper.resize(600, 400);
  Render(wrapper, catalogue[0], DK_Bible, verse(JOHN, 3, 1), verse(JOHN, 3, 36));
  EXPECT_EQ(wrapper.Paragraph_Count(), 36);
  EXPECT_EQ(First_Difference(Words(platform::cp1252_to_utf8(wrapper.Get_Text())), Words(*john3)), "");
  EXPECT_FALSE(wrapper.isVisible());
}

// A style render interface that keeps the font a text style sets.
class Tfont_catcher final : public TRender_Interface {
 public:
  ~Tfont_catcher() override {
    if (font) font->Detach();
  }
  void Set_Font(foundation::TXFont* given) override {
    if (!given) return;
    given->Attach();
    if (font) font->Detach();
    font = given;
  }
  foundation::TXFont* font = nullptr;
};

std::string Font_Text(foundation::TXFont* font) {
  if (!font) return "no font";
  return font->Font().name() + " " + std::to_string(font->Font().description().pointSize()) +
         (font->Font().bold() ? " bold" : "") + (font->Font().italic() ? " italic" : "");
}

TEST_F(ShippedEditorWrapper, TheScofieldNoteOnJohn3_16KeepsItsParagraphTypesAndStyles) {
  const int32_t scofield = catalogue[1];
  TVLDR_Editor wrapper;
  wrapper.resize(600, 400);
  const int32_t key = app_core::Commentary_Key_For_Text(scofield, "John 3:16");
  ASSERT_GE(key, 0);
  Render(wrapper, scofield, DK_Commentary_Verse, uint32_t(key), uint32_t(key));
  TAbstract_Editor& editor = *wrapper.Editor();
  ASSERT_GE(editor.Paragraph_Count(), 1);
  EXPECT_NE(wrapper.Get_Text().find("In no N.T. instance does it signify cessation of existence"), std::string::npos)
      << wrapper.Get_Text();
  for (int32_t p = 0; p < editor.Paragraph_Count(); ++p) {
    SCOPED_TRACE(p);
    const char* type = editor.Get_Paragraph_Style_Name(p);
    ASSERT_NE(type, nullptr);
    ASSERT_STRNE(type, "");
    const std::string text_style = app_core::Paragraph_Type_Text_Style(scofield, type, true);
    // The paragraph type's text style (the Settings work's "Normal" when the type names none).
    // The first font of the paragraph is the one its paragraph type's text style sets.
    Tfont_catcher expected;
    app_core::Apply_Text_Style(expected, text_style, true);
    int32_t position = editor.Paragraph_Start_Position(p);
    TObject_Data data = 0;
    ASSERT_TRUE(editor.Find_Object(OT_Font, position, data, position, editor.Paragraph_End_Position(p)));
    ASSERT_NE(expected.font, nullptr) << type;
    EXPECT_EQ(Font_Text(reinterpret_cast<foundation::TXFont*>(data)), Font_Text(expected.font)) << type;
  }
}

// The Scofield note on John 3:16 edited in the program's editor panel, each of its paragraphs
// begun with its paragraph type's codes: Delete at the end of the first paragraph joins the
// second to it and a second Delete deletes the second's first letter, not its invisible codes;
// Backspace after the second paragraph's start codes joins it to the first, and a second one
// deletes the first's last letter. The letter typed then stands where the caret showed.
TEST_F(ShippedEditorWrapper, DeleteAndBackspaceAtTheJoinOfTwoParagraphsOfANote) {
  const int32_t scofield = catalogue[1];
  const int32_t key = app_core::Commentary_Key_For_Text(scofield, "John 3:16");
  ASSERT_GE(key, 0);
  enum Where { END_OF_FIRST, AFTER_START_CODES_OF_SECOND };
  const struct {
    const char* what;
    Where where;
    std::vector<Qt::Key> keys;
    int cut_first, cut_second;  // letters gone from the first's end and the second's start
  } cases[] = {
      {"Delete", END_OF_FIRST, {Qt::Key_Delete}, 0, 0},
      {"Delete twice", END_OF_FIRST, {Qt::Key_Delete, Qt::Key_Delete}, 0, 1},
      {"Backspace", AFTER_START_CODES_OF_SECOND, {Qt::Key_Backspace}, 0, 0},
      {"Backspace twice", AFTER_START_CODES_OF_SECOND, {Qt::Key_Backspace, Qt::Key_Backspace}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TVLDR_Editor wrapper;
    wrapper.resize(600, 400);
    Render(wrapper, scofield, DK_Commentary_Verse, uint32_t(key), uint32_t(key));
    TAbstract_Editor& editor = *wrapper.Editor();
    editor.Set_Read_Only(false);
    TEditor& shown = *static_cast<TEditor_Interface&>(editor).Editor();
    // A translator of no definitions of its own, as a note's editor has it: the keys do what they
    // do built in.
    shown.Set_Translator(new TKey_Translator);
    ASSERT_GE(editor.Paragraph_Count(), 2);
    const std::string before = wrapper.Get_Text();
    const size_t join = before.find("\r\n");
    ASSERT_NE(join, std::string::npos);
    const std::string first = before.substr(0, join);
    const std::string rest = before.substr(join + 2);
    // The second paragraph starts with codes: its first letter lies beyond them.
    int32_t letter = 0;
    TObject_Data data = 0;
    while (letter < shown.Display().Paragraph_Size(1) &&
           shown.Display().Object_At(TDisplay::Make_Position(1, letter), data) != OT_Text)
      ++letter;
    ASSERT_GT(letter, 0) << "the second paragraph has no start codes";
    wrapper.show();
    wrapper.activateWindow();
    wrapper.setFocus();
    QApplication::processEvents();
    // The keys go where a reader's keys arrive: the focused widget, the note's editor.
    ASSERT_EQ(QApplication::focusWidget(), &shown);
    editor.Set_Caret_And_Insertion(c.where == END_OF_FIRST ? editor.Paragraph_End_Position(0)
                                                           : TDisplay::Make_Position(1, letter));
    for (Qt::Key k : c.keys) QTest::keyClick(QApplication::focusWidget(), k);
    QTest::keyClick(QApplication::focusWidget(), 'X', Qt::ShiftModifier);
    EXPECT_EQ(wrapper.Get_Text(), first.substr(0, first.size() - size_t(c.cut_first)) + "X" + rest.substr(size_t(c.cut_second)));
  }
}

TEST_F(ShippedEditorWrapper, Psalm119PrintsToPdfEveryVerseOnceAndNoneCut) {
  if (!std::filesystem::exists("/usr/bin/pdfinfo") || !std::filesystem::exists("/usr/bin/pdftotext"))
    GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  ASSERT_FALSE(Words(*psalm119).empty());
  // At the screen's resolution and at a printer's 600 pixels per inch, where the page laid out
  // in screen pixels is enlarged to the printer's.
  struct Tcase {
    const char* name;
    int resolution;  // 0: the screen's
  } cases[] = {{"screen", 0}, {"600dpi", 600}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    auto wrapper = std::make_unique<TVLDR_Editor>();
    Render(*wrapper, catalogue[0], DK_Bible, verse(PSALMS, 119, 1), verse(PSALMS, 119, 176));
    ASSERT_EQ(wrapper->Paragraph_Count(), 176);
    QDir().mkpath(EDITOR_OUTPUT_DIR);
    const std::string file = std::string(EDITOR_OUTPUT_DIR) + "/psalm119_" + c.name + ".pdf";
    std::filesystem::remove(file);
    QPrinter printer(c.resolution == 0 ? QPrinter::ScreenResolution : QPrinter::HighResolution);
    if (c.resolution != 0) printer.setResolution(c.resolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    const int32_t printed = Print_Editor_Text(*wrapper, "Psalm 119", printer);
    wrapper.reset();
    ASSERT_GE(printed, 3);
    const auto info = platform::run_program({"/usr/bin/pdfinfo", file});
    ASSERT_EQ(info.exit_code, 0) << info.err;
    const std::vector<std::string> pages = platform::lines_starting(info.out, "Pages:");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(std::stoi(pages[0]), printed);
    // Every word once and in order: a line cut by a page's foot, or by its own width, would be
    // lost or printed twice.
    const auto text = platform::run_program({"/usr/bin/pdftotext", file, "-"});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    // The page shows the verses' footnote numbers as superscripts after their words; the plain
    // render leaves footnotes out, so the numbers are taken off before the words are compared.
    std::vector<std::string> printed_words;
    for (std::string word : Words(text.out)) {
      while (!word.empty() && std::isdigit(static_cast<unsigned char>(word.back()))) word.pop_back();
      if (!word.empty()) printed_words.push_back(word);
    }
    // The Hebrew letters before the sections' names are printed between direction marks (U+202B
    // and U+202C), which the plain render does not write.
    for (std::string& word : printed_words)
      for (const char* mark : {"\xE2\x80\xAB", "\xE2\x80\xAC"})
        for (size_t at = word.find(mark); at != std::string::npos; at = word.find(mark)) word.erase(at, 3);
    EXPECT_EQ(First_Difference(printed_words, Words(*psalm119)), "");
    // And no page is left blank.
    for (int32_t page = 1; page <= printed; ++page) {
      const auto one = platform::run_program(
          {"/usr/bin/pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), file, "-"});
      ASSERT_EQ(one.exit_code, 0);
      EXPECT_FALSE(Words(one.out).empty()) << "page " << page;
    }
  }
}

}  // namespace
