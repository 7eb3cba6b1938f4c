// The program's editor control over the shipped KJV, in the test's own engine and catalogue (a
// copy of the work as the CTest fixture shipped_works installed it): a 600 by 400 control at John
// 3:16 in a window offscreen, whose parent hears the child codes as the test scrolls and selects,
// and whose hint panel names the verse under the thumb while it is dragged. Its picture goes to
// build/tests/editor_control_output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_core/bible_references.h"
#include "app_core/clipboard_copy.h"
#include "app_core/editor_control_list.h"
#include "app_core/search_hit_list.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/preferences.h"
#include "app_core/reference_copy.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/attachment_location.h"
#include "app_display/editor_copies.h"
#include "app_display/editor_printing.h"
#include "app_display/program_message_delivery.h"
#include "app_display/scroller.h"
#include "app_display/scroller_panel.h"
#include "app_display/text_section_iterator.h"
#include "app_display/vldr_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/work_text_rendering.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/section_hits.h"
#include "section_ids/section_ids.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace display;
using namespace foundation;

const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");

uint32_t verse(uint32_t book, uint32_t chapter, uint32_t number) { return BibleInfo.verse(chapter, number, book); }
constexpr uint32_t JOHN = 42;

std::string Output_Path(const std::string& name) {
  QDir().mkpath(EDITOR_CONTROL_OUTPUT_DIR);
  return std::string(EDITOR_CONTROL_OUTPUT_DIR) + "/" + name;
}

// A parent that records the child codes its control sends.
class TRecording_Parent final : public QWidget {
 public:
  std::vector<int32_t> codes;

 protected:
  bool event(QEvent* e) override {
    if (auto* message = dynamic_cast<TProgram_Message_Event*>(e)) {
      if (message->Index == vldr_message::Child_Command_Notification) codes.push_back(int32_t(message->Word));
      return true;
    }
    return QWidget::event(e);
  }
};

class ShippedEditorControl : public ::testing::Test {
 protected:
  void SetUp() override {
    display_test::App();
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    Register_Work_Text_Renderer();
    const int32_t id = env.install_copy(shipped_works + "/KJV.KSR");
    ASSERT_GE(id, 0);
    kjv_engine = uint32_t(id);
    kjv = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
    source = std::make_unique<TText_Section_Iterator>(kjv, DK_Bible);
    source->Set_Paragraph_Key_Sync(source->Paragraph_Key_Sync_Supported());
    source->Set_Key(verse(JOHN, 3, 16));
    parent = std::make_unique<TRecording_Parent>();
    parent->resize(600, 400);
    control = new TVLDR_Virtual_Editor(parent.get());
    control->setGeometry(0, 0, 600, 400);
    parent->show();
    QApplication::processEvents();
    control->Virtual_Editor().Set_Data_Source(source.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    delete control;
    parent.reset();
    source.reset();
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  TAbstract_Virtual_Editor& ve() { return control->Virtual_Editor(); }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  int32_t kjv = -1;
  uint32_t kjv_engine = 0;
  std::unique_ptr<TText_Section_Iterator> source;
  std::unique_ptr<TRecording_Parent> parent;
  TVLDR_Virtual_Editor* control = nullptr;
};

// At John 3:16 the control shows the verse with the caret on it; scrolling, selecting and moving
// the caret reach the parent as the scrolled, selection-changed and caret-moved child codes.
TEST_F(ShippedEditorControl, AtJohn3_16TheParentHearsScrollsSelectionsAndCaretMoves) {
  EXPECT_EQ(ve().Get_Caret_Key(), verse(JOHN, 3, 16));
  EXPECT_EQ(ve().Paragraph_Key(ve().Top_Paragraph()), verse(JOHN, 3, 16));
  EXPECT_TRUE(parent->grab().save(QString::fromStdString(Output_Path("kjv_john_3_16.png"))));

  struct Step {
    const char* name;
    std::function<void()> action;
    int32_t own;                   // the code the step must send
    std::vector<int32_t> allowed;  // every code it may send (the caret follows scrolls, a new
                                   // source clears the selection and puts the caret on it)
  };
  const std::vector<Step> steps = {
      {"a line down on the bar",
       [&] {
         TControlScroller& bar = *ve().Get_Vertical_Scrollbar();
         bar.Scroll(SB_LINEDOWN);
         bar.Scroll(SB_ENDSCROLL);
       },
       CBCOMMAND_Scroll, {CBCOMMAND_Scroll, CBCOMMAND_Caret_Movement}},
      {"a selection", [&] { ve().Set_Selection_Range(0, ve().Get_Caret_Position(), ve().Get_Caret_Position() + 3); },
       CBCOMMAND_Selection_Change, {CBCOMMAND_Selection_Change}},
      {"the caret a line down", [&] { ve().Execute_Command(9 /* COMMAND_Caret_Line_Down */); },
       CBCOMMAND_Caret_Movement, {CBCOMMAND_Caret_Movement, CBCOMMAND_Scroll}},
      {"a new source", [&] { ve().Set_Data_Source(source.get()); }, CBCOMMAND_Data_Source_Change,
       {CBCOMMAND_Selection_Change, CBCOMMAND_Caret_Movement, CBCOMMAND_Data_Source_Change}},
  };
  for (const Step& step : steps) {
    parent->codes.clear();
    step.action();
    QApplication::processEvents();
    std::string came;
    for (int32_t code : parent->codes) came += " " + std::to_string(code);
    EXPECT_NE(std::find(parent->codes.begin(), parent->codes.end(), step.own), parent->codes.end())
        << step.name << ":" << came;
    for (int32_t code : parent->codes)
      EXPECT_NE(std::find(step.allowed.begin(), step.allowed.end(), code), step.allowed.end())
          << step.name << ":" << came;
  }
  // The scroll of a line down comes before the caret follows it.
  parent->codes.clear();
  TControlScroller& bar = *ve().Get_Vertical_Scrollbar();
  bar.Scroll(SB_LINEDOWN);
  bar.Scroll(SB_ENDSCROLL);
  ASSERT_FALSE(parent->codes.empty());
  EXPECT_EQ(parent->codes.front(), CBCOMMAND_Scroll);
}

// Dragging the thumb names the verse under it; the panel keeps the width of its widest text.
TEST_F(ShippedEditorControl, DraggingTheThumbNamesTheVerseUnderIt) {
  TControlScroller& bar = *ve().Get_Vertical_Scrollbar();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(bar.Bar(), &press);
  TScroller_Panel& panel = control->Hint_Panel();
  const int32_t john_3_16 = source->Position_To_Index(Titerator_position(verse(JOHN, 3, 16), 0));
  // The thumb at the bar's point nearest John 3:16, then at Genesis 1:1 (a shorter name).
  const int32_t range = bar.Max() - bar.Min();
  ASSERT_GT(range, 0);
  int32_t best = 0;
  for (int32_t point = 0; point <= 9999; ++point)
    if (std::abs(Mul_Div(point, range, 9999) - john_3_16) < std::abs(Mul_Div(best, range, 9999) - john_3_16)) best = point;
  bar.Scroll(SB_THUMBTRACK, best);
  const Titerator_position under = source->Index_To_Position(bar.Position());
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.text().toStdString(), app_core::Bible_Reference_Text(under.key));
  EXPECT_LE(std::abs(bar.Position() - john_3_16), 2);
  // The bar's scale reaches every third verse or so: the hint for the thumb exactly at John 3:16,
  // as the bar asks for it.
  std::string text;
  bool shown = false;
  ASSERT_TRUE(bar.OnText);
  bar.OnText(bar, john_3_16, 0, text, shown);
  EXPECT_TRUE(shown);
  // The test's engine has the canon but no book names: the reference reads " 3:16" here and
  // "John 3:16" in an installation (display_probe --control prints it).
  EXPECT_EQ(text, app_core::Bible_Reference_Text(verse(JOHN, 3, 16)));
  EXPECT_NE(text.find("3:16"), std::string::npos);
  const int wide = panel.width();
  bar.Scroll(SB_THUMBTRACK, 0);
  EXPECT_EQ(panel.text().toStdString(), app_core::Bible_Reference_Text(verse(0, 1, 1)));
  EXPECT_EQ(panel.width(), wide);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(bar.Bar(), &release);
  EXPECT_FALSE(panel.isVisible());
}

// The output of a command (pdfinfo, pdftotext) over a file; "" when it cannot run.
std::string Command_Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput().toStdString();
}

// The text's words, blanks and line ends aside.
std::vector<std::string> Words_Of(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

int32_t Pdf_Pages(const std::string& file) {
  const std::string info = Command_Output("pdfinfo", {QString::fromStdString(file)});
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// John 3 printed to PDF in either orientation: the editor is laid out 7.5 or 9.8 inches wide and
// 10 inches high in screen pixels, the file has the pages the layout printed and holds the text.
// At a printer's 600 pixels per inch the page reads word for word as at the screen's resolution
// (no line cut short).
TEST_F(ShippedEditorControl, TheChapterPrintsPageByPage) {
  source->Set_Key_Range(Tkey_range(verse(JOHN, 3, 1), verse(JOHN, 3, 36)));
  platform::TempRoot root;
  struct Tcase {
    const char* name;
    QPageLayout::Orientation orientation;
    double inches_wide;
    int resolution;  // 0: the screen's
  } cases[] = {{"portrait", QPageLayout::Portrait, 7.5, 0},
               {"landscape", QPageLayout::Landscape, 9.8, 0},
               {"portrait600", QPageLayout::Portrait, 7.5, 600}};
  std::string screen_text;
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = root.native(std::string(c.name) + ".pdf");
    QPrinter printer(c.resolution == 0 ? QPrinter::ScreenResolution : QPrinter::HighResolution);
    if (c.resolution != 0) printer.setResolution(c.resolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageOrientation(c.orientation);
    const int32_t pages = Print_Editor_Text(*control, "John 3", printer);
    EXPECT_EQ(control->width(), int32_t(std::lround(control->logicalDpiX() * c.inches_wide)));
    EXPECT_EQ(control->height(), int32_t(std::lround(control->logicalDpiY() * 10.0)));
    EXPECT_GE(pages, 2);
    EXPECT_EQ(Pdf_Pages(file), pages);
    const std::string text = Command_Output("pdftotext", {QString::fromStdString(file), "-"});
    EXPECT_NE(text.find("For God so loved the world"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("He that believeth on the Son hath everlasting life"), std::string::npos);
    if (c.orientation == QPageLayout::Portrait && c.resolution == 0) screen_text = text;
    if (c.resolution != 0) EXPECT_EQ(Words_Of(text), Words_Of(screen_text));
  }
}

// A picture prints on one page in the orientation of its shape, which the printer gives up again.
TEST_F(ShippedEditorControl, APicturePrintsOnOnePage) {
  platform::TempRoot root;
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  const std::string file = root.native("picture.pdf");
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file));
  EXPECT_TRUE(Print_Bitmap(printer, picture, kjv, "The Holy Land"));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(Pdf_Pages(file), 1);
  const std::string text = Command_Output("pdftotext", {QString::fromStdString(file), "-"});
  EXPECT_NE(text.find("The Holy Land"), std::string::npos) << text;
  EXPECT_NE(text.find("PUBLIC DOMAIN"), std::string::npos) << text;
  // A picture that cannot be drawn at all is refused.
  QPainter painter;
  QRect empty(0, 0, 0, 0);
  EXPECT_FALSE(Stretch_Bitmap_To_Canvas(painter, empty, picture));
}

// The editor's copies at John 3:16: the paragraph's text with a computed, a given or no heading,
// and the current entry selected whole for the copy, with its rich text and program form; the
// selection the editor had comes back.
TEST_F(ShippedEditorControl, CopiesOfAParagraphAndOfTheCurrentEntryNameTheirSource) {
  app_core::Preferences().Clipboard_Append = false;
  app_core::Preferences().Clipboard_Message = false;
  const int32_t paragraph = ve().Paragraph_Of_Key(verse(JOHN, 3, 16));
  ASSERT_GE(paragraph, 0);
  const std::string text = Control_Key_Text(control, paragraph);
  EXPECT_NE(text.find("For God so loved the world"), std::string::npos) << text;
  EXPECT_EQ(text.find("No man hath ascended"), std::string::npos) << text;
  // The caret's key is John 3:16: its paragraphs are that one.
  EXPECT_EQ(Control_Key_Text(control, -1), text);
  for (const int32_t index : {-2, ve().Paragraph_Count()}) EXPECT_EQ(Control_Key_Text(control, index), "") << index;
  EXPECT_EQ(Control_Key_Text(nullptr, -1), "");

  const std::string source = "\r\nPUBLIC DOMAIN\r\n";
  // The computed heading is the verse's reference text (this engine has no book names set).
  const std::string reference = app_core::Reference_Text_For_Kind(kjv, DK_Bible, int32_t(verse(JOHN, 3, 16)));
  ASSERT_EQ(reference.substr(reference.size() - 5), " 3:16");
  const struct {
    const char* name;
    std::string heading, expected;
  } cases[] = {
      {"computed heading", app_core::COMPUTED_HEADING, reference + "\r\n\t" + text + source},
      {"given heading", "Love", "Love\r\n\t" + text + source},
      {"no heading", "", "\t" + text + source},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Copy_Key_To_Clipboard(kjv, control, paragraph, c.heading)) << c.name;
    EXPECT_EQ(app_core::Last_Clipboard_Text(), c.expected) << c.name;
    EXPECT_NE(app_core::Last_Copy_RTF().find("\\tab \\'b6 For God so loved"), std::string::npos) << app_core::Last_Copy_RTF();
  }
  EXPECT_FALSE(Copy_Key_To_Clipboard(kjv, control, ve().Paragraph_Count(), ""));
  EXPECT_FALSE(Copy_Key_To_Clipboard(kjv, nullptr, 0, ""));

  // A few characters selected before the copy of the whole entry are selected after it.
  const int32_t start = ve().Paragraph_Start_Position(paragraph) + 2, end = start + 5;
  ve().Set_Selection_Range(0, start, end);
  ASSERT_TRUE(Copy_Selection_With_Source(control, kjv, app_core::COMPUTED_HEADING));
  EXPECT_EQ(app_core::Last_Clipboard_Text(), reference + "\r\n" + text + source);
  EXPECT_EQ(app_core::Last_Copy_RTF().rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(app_core::Last_Copy_RTF().find("3:16\\par\n\\'b6 For God so loved"), std::string::npos)
      << app_core::Last_Copy_RTF();
  EXPECT_NE(app_core::Last_Copy_Program_Text().find("For God so loved the world"), std::string::npos)
      << app_core::Last_Copy_Program_Text();
  EXPECT_EQ(ve().Selection_Start_Offset(0), start);
  EXPECT_EQ(ve().Selection_End_Offset(0), end);
  EXPECT_FALSE(Copy_Selection_With_Source(nullptr, kjv, ""));
}

}  // namespace

namespace {

// The first search hit of a key as the program shows it: the position of the first hit's tag in
// the key rendered alone, whatever the order the hits were found in; no position for a key
// without a hit of the list, an empty list or a work outside the catalogue. The hidden editor
// goes again.
TEST_F(ShippedEditorControl, TheFirstSearchHitOfAKeyIsLocated) {
  struct Thit {
    uint32_t key;
    uint32_t first;
    uint32_t last;
  };
  const uint32_t v16 = verse(JOHN, 3, 16), v17 = verse(JOHN, 3, 17);
  const auto locate = [&](std::vector<Thit> hits, int32_t work = -2) {
    app_core::TSearch_Hit_List list;
    for (const Thit& h : hits) {
      Tsection_hit_base* hit = app_core::Get_Engine().section_hit(kjv_engine, SECTION_BIBLE_TEXT, h.key, h.first,
                                                                  h.last, -1);
      list.Append(hit);
      delete hit;
    }
    return Locate_Attachment_In_Key(work == -2 ? kjv : work, DK_Bible, v16, list);
  };
  const size_t editors = app_core::Editor_Control_List().Count();
  const int32_t early = locate({{v16, 2, 4}});
  const int32_t late = locate({{v16, 20, 24}});
  ASSERT_GE(early, 0);
  EXPECT_GT(late, early);
  EXPECT_EQ((late >> 16), (early >> 16)) << "one verse, one paragraph";
  struct Tcase {
    const char* name;
    std::vector<Thit> hits;
    int32_t work;
    int32_t position;
  } cases[] = {
      {"the first of two, found last", {{v16, 20, 24}, {v16, 2, 4}}, -2, early},
      {"a hit of the next verse besides", {{v17, 0, 3}, {v16, 20, 24}}, -2, late},
      {"only the next verse", {{v17, 0, 3}}, -2, -1},
      {"no hits", {}, -2, -1},
      {"no work", {{v16, 2, 4}}, -1, -1},
      {"a work past the catalogue", {{v16, 2, 4}}, 99, -1},
  };
  for (const Tcase& c : cases) EXPECT_EQ(locate(c.hits, c.work), c.position) << c.name;
  EXPECT_EQ(app_core::Editor_Control_List().Count(), editors);
}

// Cancelling a print job: the page loop of the editor control and that of a hidden wrapper stop
// after the page in which the cancel was asked, and the job says it was cancelled; a cancel asked
// before a job is forgotten, and a job without one prints every page.
TEST_F(ShippedEditorControl, ACancelledPrintStopsAfterItsPage) {
  source->Set_Key_Range(Tkey_range(verse(JOHN, 3, 1), verse(JOHN, 3, 36)));
  TVLDR_Editor wrapper;
  std::string chapter;
  for (int line = 1; line <= 150; ++line)
    chapter += "Line " + std::to_string(line) + " of a long text that fills more than one page.\n";
  wrapper.Load_Text(chapter);
  platform::TempRoot root;
  struct Tcase {
    const char* name;
    bool wrapper;
    int32_t cancel_after;  // 0: cancel before the job; -1: no cancel
  } cases[] = {{"control, page 1", false, 1},  {"wrapper, page 1", true, 1}, {"control, page 2", false, 2},
               {"control, before", false, 0},  {"wrapper, none", true, -1}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = root.native(std::string(c.wrapper ? "wrapper" : "control") + ".pdf");
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    if (c.cancel_after == 0) Cancel_Print_Job();
    Set_Page_Printed_Hook([&](int32_t page) {
      if (page == c.cancel_after) Cancel_Print_Job();
    });
    const int32_t pages = c.wrapper ? Print_Editor_Text(wrapper, "Cancelled", printer)
                                    : Print_Editor_Text(*control, "Cancelled", printer);
    Set_Page_Printed_Hook({});
    if (c.cancel_after > 0) {
      EXPECT_EQ(pages, c.cancel_after);
      EXPECT_TRUE(Print_Job_Cancelled());
    } else {
      EXPECT_GE(pages, 2);
      EXPECT_FALSE(Print_Job_Cancelled());
    }
    EXPECT_EQ(Pdf_Pages(file), pages);
  }
}

}  // namespace
