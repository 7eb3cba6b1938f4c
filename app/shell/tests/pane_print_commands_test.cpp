// The pane's print, picture and information-panel commands over an editor holding a fixture text:
// an article or a selection printed to PDF with its heading, the copy limit refusing a print, the
// page the editor shows drawn into a job, the default print chosen by the preference, the
// selection's picture on the clipboard, and the information panel answering for the window or the
// main form.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_display/default_printer.h"
#include "app_display/program_message_delivery.h"
#include "app_display/text_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/global_print_commands.h"
#include "app_script/info_panel_face.h"
#include "app_script/script_ids.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"
#include "pane_test_support.h"
#include "platform/test_support.h"
#include "platform/ui/drawing.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;

// The output of a command over a file; "" when it cannot run.
std::string command_output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput().toStdString();
}

std::string pdf_text(const std::string& file) { return command_output("pdftotext", {QString::fromStdString(file), "-"}); }

using pane_test::Trecorded_boxes;

class Trecorded_errors final : public app_core::TError_Report_Face {
 public:
  Trecorded_errors() { previous_ = app_core::Set_Error_Report_Face(this); }
  ~Trecorded_errors() { app_core::Set_Error_Report_Face(previous_); }
  void Report_Error(const std::string& text) override { reported.push_back(text); }
  std::vector<std::string> reported;

 private:
  app_core::TError_Report_Face* previous_ = nullptr;
};

class Pane_Print_Commands : public pane_test::Panes {
 protected:
  Pane_Print_Commands() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Preferences().Clipboard_Append = false;
    app_core::Preferences().Clipboard_Message = false;
    kept_printing_ = app_core::Preferences().Default_Printing;
  }
  ~Pane_Print_Commands() override {
    app_core::Preferences().Default_Printing = kept_printing_;
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }

  // The pane's editor over the lines (one paragraph each).
  display::TAbstract_Virtual_Editor& editor_with(TVLDR_Control& pane, const std::vector<std::string>& text) {
    std::string joined;
    for (const std::string& line : text) joined += (joined.empty() ? "" : "\r") + line;
    sources_.emplace_back(display::New_Text_Iterator(joined));
    display::TVLDR_Virtual_Editor* editor = pane.Ensure_Editor();
    pane.resize(600, 400);
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    ve.Set_Data_Source(sources_.back().get());
    return ve;
  }

  // The default printer writes this file from now on (none there yet).
  std::string print_to(const std::string& name) {
    const std::string file = root_.path() + "/" + name;
    QFile::remove(QString::fromStdString(file));
    QPrinter& printer = display::Default_Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    return file;
  }

 private:
  platform::TempRoot root_;
  uint8_t kept_printing_ = 0;
  std::vector<std::unique_ptr<display::TFake_Iterator>> sources_;
};

const std::vector<std::string> kLines = {"In the beginning was the Word", "and the Word was with God",
                                         "and the Word was God"};

// Printing an article or a selection: the heading (the pane's reference without a work) above
// the text; without a selection the selection print prints the article; a selection prints only
// its own text, and the article print ignores it.
TEST_F(Pane_Print_Commands, ArticlesAndSelectionsPrintUnderTheirHeading) {
  const struct {
    int32_t command;
    bool select;
    bool whole;  // the whole text printed, else only the selection
  } cases[] = {{87, false, true}, {88, false, true}, {88, true, false}, {87, true, true}};
  for (const auto& k : cases) {
    TVLDR_Control pane;
    pane.Reference_Text = "Prologue";
    display::TAbstract_Virtual_Editor& ve = editor_with(pane, kLines);
    std::string selected;
    if (k.select) {
      // The start of the first line.
      const int32_t start = ve.Paragraph_Start_Position(0);
      ve.Set_Selection_Range(0, start, start + 24);
      selected = pane.Send_Contents(false);
      ASSERT_FALSE(selected.empty());
      ASSERT_EQ(selected.find("with God"), std::string::npos) << selected;
    }
    const std::string file = print_to("print.pdf");
    pane.Send_Command(k.command);
    const std::string text = pdf_text(file);
    SCOPED_TRACE(std::to_string(k.command) + (k.select ? " selected" : "") + "\n" + text);
    EXPECT_EQ(text.rfind("Prologue", 0), 0u);
    EXPECT_NE(text.find(k.select ? selected.substr(0, selected.find(' ')) : "beginning"), std::string::npos);
    EXPECT_EQ(text.find("Word was with God") != std::string::npos, k.whole);
    EXPECT_EQ(text.find("and the Word was God") != std::string::npos, k.whole);
  }
}

// A selection over the copy limit is not printed: message 261, no file. At the limit it prints.
TEST_F(Pane_Print_Commands, ASelectionOverTheCopyLimitIsNotPrinted) {
  Trecorded_boxes boxes;
  for (const int32_t blanks : {COPY_LIMIT_BLANKS, COPY_LIMIT_BLANKS + 1}) {
    std::string words = "w";
    for (int32_t i = 0; i < blanks; ++i) words += " w";
    TVLDR_Control pane;
    pane.Reference_Text = "Limit";
    display::TAbstract_Virtual_Editor& ve = editor_with(pane, {words});
    ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(0));
    const std::string file = print_to("limit.pdf");
    boxes.shown.clear();
    pane.Send_Command(88);
    if (blanks <= COPY_LIMIT_BLANKS) {
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
    } else {
      EXPECT_EQ(boxes.shown, (std::vector<std::string>{
                                 "Selection spans more than 23890 words. This is the maximum words copyright allows. #4112"}));
      EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    }
  }
}

int32_t pdf_pages(const std::string& file) {
  const std::string info = command_output("pdfinfo", {QString::fromStdString(file)});
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Script_Print draws the page the editor shows into the job that runs (the page print of the
// global commands) as a page of it, or into a job of its own on the default printer.
TEST_F(Pane_Print_Commands, ThePrintCommandDrawsTheShownPage) {
  TVLDR_Control pane;
  pane.Reference_Text = "Prologue";
  editor_with(pane, kLines);
  pane.show();
  QApplication::processEvents();
  const std::string own = print_to("own.pdf");
  pane.Send_Command(77);
  EXPECT_EQ(pdf_pages(own), 1);

  const std::string running = print_to("running.pdf");
  {
    QPainter painter(&display::Default_Printer());
    painter.drawText(20, 20, "Heading of the running job");
    display::Set_Running_Print_Job(&painter);
    pane.Send_Command(77);
    display::Set_Running_Print_Job(nullptr);
  }
  // One page: the running job's heading and the pane's page on it; no job of the pane's own.
  EXPECT_EQ(pdf_pages(running), 1);
  EXPECT_NE(pdf_text(running).find("Heading of the running job"), std::string::npos);
}

// The print dialogs answered by the test: the print choice gives a fixed index.
class Tchosen_print final : public app_script::TPrint_Dialogs_Face {
 public:
  explicit Tchosen_print(int32_t choice) : choice_(choice) { previous_ = app_script::Set_Print_Dialogs_Face(this); }
  ~Tchosen_print() { app_script::Set_Print_Dialogs_Face(previous_); }
  app_script::TPrint_Request Print_Dialog(QPrinter&) override { return {}; }
  void Print_Setup(QPrinter&) override {}
  int32_t Print_Choice(const TVLDR_Control&) override { return choice_; }

 private:
  int32_t choice_;
  app_script::TPrint_Dialogs_Face* previous_ = nullptr;
};

// Print choice 0 prints the selection, and the article when there is none; choice 1 the page with
// the source line below it (none without a work); a cancelled choice prints nothing.
TEST_F(Pane_Print_Commands, ThePrintChoicePrintsTheSelectionOrTheArticle) {
  const struct {
    int32_t choice;
    bool select;
    const char* printed;      // found in the PDF
    const char* not_printed;  // not found in it ("" for no check)
  } cases[] = {
      {0, false, "and the Word was God", ""},
      {0, true, "In", "Word was with God"},
      {2, true, "and the Word was God", ""},
  };
  for (const auto& k : cases) {
    TVLDR_Control pane;
    pane.Reference_Text = "Prologue";
    display::TAbstract_Virtual_Editor& ve = editor_with(pane, kLines);
    // The start of the first line.
    if (k.select) ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(0), ve.Paragraph_Start_Position(0) + 24);
    const std::string file = print_to("choice.pdf");
    Tchosen_print chosen(k.choice);
    app_script::Print_Choice(pane);
    const std::string text = pdf_text(file);
    SCOPED_TRACE(std::to_string(k.choice) + (k.select ? " selected\n" : "\n") + text);
    EXPECT_EQ(text.rfind("Prologue", 0), 0u);
    EXPECT_NE(text.find(k.printed), std::string::npos);
    if (*k.not_printed) EXPECT_EQ(text.find(k.not_printed), std::string::npos);
  }
  TVLDR_Control pane;
  editor_with(pane, kLines);
  const std::string file = print_to("cancelled.pdf");
  Tchosen_print cancelled(-1);
  app_script::Print_Choice(pane);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

// Script_Print_Default by the preference "Default Printing": the pane's own prints (0 the
// selection, 2 the article) or the global print commands; an interlinear pane always prints its
// page.
TEST_F(Pane_Print_Commands, TheDefaultPrintFollowsThePreference) {
  Record({GLOBAL_CATEGORY});
  const struct {
    uint8_t preference;
    uint8_t kind;
    const char* global;  // nullptr: the pane printed itself
  } cases[] = {{0, 0, nullptr},       {1, 0, "-1:247"}, {2, 0, nullptr},  {3, 0, "-1:249"},
               {4, 0, "-1:257"},      {5, 0, "-1:258"}, {6, 0, "-1:256"}, {2, foundation::DK_Interlinear, "-1:247"}};
  for (const auto& k : cases) {
    TVLDR_Control pane;
    pane.Reference_Text = "Prologue";
    pane.Data_Kind = k.kind;
    editor_with(pane, kLines);
    app_core::Preferences().Default_Printing = k.preference;
    const std::string file = print_to("default.pdf");
    heard.clear();
    pane.Send_Command(152);
    if (k.global) {
      ASSERT_EQ(heard.size(), 1u) << int(k.preference);
      EXPECT_EQ(heard[0].substr(0, heard[0].find(' ')), k.global) << int(k.preference);
      EXPECT_FALSE(QFile::exists(QString::fromStdString(file))) << int(k.preference);
    } else {
      EXPECT_TRUE(heard.empty()) << int(k.preference);
      EXPECT_NE(pdf_text(file).find("Word was God"), std::string::npos) << int(k.preference);
    }
  }
}

// A content that answers a picture for its selection.
class Tpicture_content final : public QWidget {
 public:
  Tpicture_content() {
    picture_ = platform::ui::create_bitmap(3, 2, 0xFFFFFF);
    platform::ui::set_bitmap_pixel(picture_, 0, 0, 0x0000FF);  // red
    platform::ui::set_bitmap_pixel(picture_, 2, 1, 0xFF0000);  // blue
    bitmap_ = std::make_unique<foundation::TXBitmap>(picture_);
  }
  bool event(QEvent* event) override {
    if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(event)) {
      if (message->Index == display::vldr_message::Query_Selection_Bitmap)
        message->Result = with_picture ? reinterpret_cast<display::TMessage_Result>(bitmap_.get()) : 0;
      return true;
    }
    return QWidget::event(event);
  }
  bool with_picture = true;

 private:
  platform::ui::GdiHandle picture_ = nullptr;
  std::unique_ptr<foundation::TXBitmap> bitmap_;
};

// Script_Copy puts the selection's picture on the clipboard; a content without one leaves the
// clipboard as it was.
TEST_F(Pane_Print_Commands, CopyPutsTheSelectionsPictureOnTheClipboard) {
  for (const bool with_picture : {true, false}) {
    TVLDR_Control pane;
    auto* content = new Tpicture_content;
    content->with_picture = with_picture;
    pane.Insert_Content(content);
    QGuiApplication::clipboard()->setText("held before");
    pane.Send_Command(54);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    if (!with_picture) {
      EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "held before");
      continue;
    }
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
  }
}

// Copying the reference at the caret of an editor without a Bible reference there is an
// application error, and the clipboard keeps its text.
TEST_F(Pane_Print_Commands, CopyingWithoutSelectionOrVerseAtTheCaretIsAnError) {
  Trecorded_errors errors;
  TVLDR_Control pane;
  editor_with(pane, kLines);
  QGuiApplication::clipboard()->setText("held before");
  pane.Send_Command(107);
  ASSERT_EQ(errors.reported.size(), 1u);
  EXPECT_NE(errors.reported[0].find("This is not a valid verse or verse range!"), std::string::npos) << errors.reported[0];
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "held before");
}

// An information panel that records what it is asked.
class Tinfo_panel final : public TInfo_Panel_Face {
 public:
  bool Info_Panel_Shown() const override { return shown; }
  void Show_Info_Panel(bool show) override {
    shown = show;
    heard.push_back(show ? "show" : "hide");
  }
  QWidget* Info_Panel_Pane() const override { return pane; }
  void Show_Info_Panel_For(TVLDR_Control* for_pane) override {
    pane = for_pane;
    shown = true;
    heard.push_back("for " + std::string(for_pane ? for_pane->objectName().toStdString() : "-"));
  }
  void Scroll_Info_Panel(bool down) override { heard.push_back(down ? "down" : "up"); }
  bool shown = false;
  QWidget* pane = nullptr;
  std::vector<std::string> heard;
};

// The information-panel commands: in the classic interface the window's panel answers, in the
// tabbed one the main form's; a panel already showing the pane, or a pane inside it, is left
// alone; a hidden panel does not scroll.
TEST_F(Pane_Print_Commands, TheInformationPanelCommandsReachTheRightPanel) {
  const bool kept_classic = app_core::Classic_UI;
  for (const bool classic : {true, false}) {
    app_core::Classic_UI = classic;
    QWidget window;
    auto* pane = new TVLDR_Control(&window);
    pane->setObjectName("pane");
    TVLDR_Control* inner = pane->Add_Blank_Child(false, false);
    inner->setObjectName("inner");
    Tinfo_panel window_panel, main_panel;
    Register_Info_Panel(&window, &window_panel);
    Register_Info_Panel(nullptr, &main_panel);
    Tinfo_panel& answering = classic ? window_panel : main_panel;
    Tinfo_panel& silent = classic ? main_panel : window_panel;
    const auto show_for = [&](TVLDR_Control* data) {
      TScript_Cell cell = reinterpret_cast<TScript_Cell>(data);
      pane->Send_Command(62, cell);
    };

    pane->Send_Command(63);  // hidden: no scroll
    pane->Send_Command(56);
    pane->Send_Command(63);
    pane->Send_Command(64);
    show_for(pane);
    show_for(pane);  // shown already
    answering.pane = inner;
    show_for(pane);  // the shown pane lies inside it
    show_for(inner);  // the shown pane itself
    answering.pane = pane;
    show_for(inner);
    pane->Send_Command(56);
    EXPECT_EQ(answering.heard, (std::vector<std::string>{"show", "down", "up", "for pane", "for inner", "hide"}))
        << classic;
    EXPECT_TRUE(silent.heard.empty()) << classic;
    Register_Info_Panel(&window, nullptr);
    Register_Info_Panel(nullptr, nullptr);
  }
  app_core::Classic_UI = kept_classic;
}

// A pane that refuses every change of reference while told to.
class Trefusing_pane final : public TVLDR_Control {
 public:
  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    if (code == Script_Change_Reference && refuse) Change_Action = caNone;
    TVLDR_Control::Handle_Command(code, cell);
  }
  bool refuse = false;
};

// A pane without a sub-reference list or a work box reports the sub-reference steps and, in the
// classic interface, Script_Set_Reference_Work to the log; a pane that refuses the change reports
// no step.
TEST_F(Pane_Print_Commands, StepsWithoutTheirListsAreReported) {
  const bool kept_classic = app_core::Classic_UI;
  const struct {
    int32_t command;
    bool classic, refuse;
    const char* logged;  // nullptr: nothing logged
  } cases[] = {{29, true, false, "Executing Next_SubReference with no reference list"},
               {30, false, false, "Executing Previous_SubReference with no reference list"},
               {29, true, true, nullptr},
               {22, true, false, "Executing Set_Reference_Work with no reference list"},
               {22, false, false, nullptr}};
  for (const auto& k : cases) {
    app_core::Classic_UI = k.classic;
    Trefusing_pane pane;
    pane.refuse = k.refuse;
    log.lines.clear();
    pane.Send_Command(k.command);
    std::string logged;
    for (const std::string& line : log.lines) logged += line + "\n";
    if (k.logged)
      EXPECT_NE(logged.find(k.logged), std::string::npos) << k.command << "\n" << logged;
    else
      EXPECT_EQ(logged.find("Executing"), std::string::npos) << k.command << "\n" << logged;
  }
  app_core::Classic_UI = kept_classic;
}

}  // namespace
