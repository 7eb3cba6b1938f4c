// Printing a whole work to PDF over a copy of the shipped KJV (as the CTest fixture shipped_works
// installed it) in the test's own engine and catalogue: the Gospel of John as the whole page
// range, copies in one job, and the work's source line wrapped to a narrow width. The PDFs are
// read with pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <stdexcept>
#include <string>

#include "app_core/bible_info.h"
#include "app_core/engine_bridge.h"
#include "app_core/passage_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/default_printer.h"
#include "app_script/global_print_commands.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "platform/ui/toolkit_text.h"
#include "road_test_support.h"
#include "testsupport/book_names.h"
#include "testsupport/engine_env.h"

namespace {

const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");

std::string command_output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput().toStdString();
}

int32_t pdf_pages(const std::string& file) {
  const std::string info = command_output("pdfinfo", {QString::fromStdString(file)});
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string pdf_page_text(const std::string& file, int32_t page) {
  const QString number = QString::number(page);
  return command_output("pdftotext", {"-f", number, "-l", number, QString::fromStdString(file), "-"});
}

// The text with every run of white space made one blank.
std::string squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool white = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
    if (!white) out.push_back(c);
    else if (!out.empty() && out.back() != ' ') out.push_back(' ');
  }
  return out;
}

class ShippedPrinting : public road_test::Road {
 protected:
  ShippedPrinting() {
    Write_Book_Names();
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    const int32_t id = env.install_copy(shipped_works + "/KJV.KSR");
    if (id < 0) throw std::runtime_error("the shipped KJV did not install");
    kjv = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
  }
  ~ShippedPrinting() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // The default printer writes a new PDF file of this name.
  QPrinter& pdf(const std::string& name) {
    file = root.path() + "/" + name;
    QFile::remove(QString::fromStdString(file));
    QPrinter& printer = display::Default_Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageOrientation(QPageLayout::Portrait);
    return printer;
  }
  Tkey_range john() {
    app_core::TBible_Info& bible = app_core::Bible_Info();
    return Tkey_range(bible.Parse_Reference("John 1:1"), bible.Parse_Reference("John 21:25"));
  }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  platform::TempRoot root;
  int32_t kjv = -1;
  std::string file;
};

// The whole range asks the editor for pages 1 to 32767; the pages end with the Gospel: John 1:1
// on the first page, 21:25 on the last.
TEST_F(ShippedPrinting, TheGospelOfJohnPrintsAsAWholeRange) {
  QPrinter& printer = pdf("john.pdf");
  app_script::TPrint_Request whole;
  whole.Accepted = true;
  const app_script::TPrint_Report report =
      app_script::Print_Work(kjv, foundation::DK_Bible, john(), whole, printer);
  EXPECT_EQ(report.From, 1);
  EXPECT_EQ(report.To, 32767);
  EXPECT_EQ(report.Jobs, 1);
  EXPECT_EQ(report.Copies, 1);
  const int32_t pages = pdf_pages(file);
  ASSERT_GT(pages, 5);
  EXPECT_EQ(pages, report.Pages);
  EXPECT_NE(squeezed(pdf_page_text(file, 1)).find("In the beginning was the Word"), std::string::npos)
      << pdf_page_text(file, 1);
  const std::string last = squeezed(pdf_page_text(file, pages));
  EXPECT_NE(last.find("could not contain the books that should be written. Amen."), std::string::npos) << last;
  // Acts does not follow.
  EXPECT_EQ(last.find("The former treatise"), std::string::npos) << last;
}

// Three copies of pages 1 to 2: one job, the range three times, each copy the same text.
TEST_F(ShippedPrinting, CopiesRepeatTheRangeInOneJob) {
  QPrinter& printer = pdf("copies.pdf");
  app_script::TPrint_Request request;
  request.Accepted = true;
  request.From = 1;
  request.To = 2;
  request.Copies = 3;
  const app_script::TPrint_Report report = app_script::Print_Work(kjv, foundation::DK_Bible, john(), request, printer);
  EXPECT_EQ(report.Jobs, 1);
  EXPECT_EQ(report.Copies, 3);
  EXPECT_EQ(report.Pages, 6);
  ASSERT_EQ(pdf_pages(file), 6);
  for (int32_t copy = 1; copy < 3; ++copy) {
    EXPECT_EQ(pdf_page_text(file, 1 + 2 * copy), pdf_page_text(file, 1));
    EXPECT_EQ(pdf_page_text(file, 2 + 2 * copy), pdf_page_text(file, 2));
  }
  EXPECT_NE(pdf_page_text(file, 1), pdf_page_text(file, 2));
}

// The source line wider than the width wraps onto as many lines as it needs, no text lost.
TEST_F(ShippedPrinting, TheSourceLineWrapsToTheWidth) {
  const std::string line = app_core::Reference_Source_Line(kjv);
  ASSERT_GE(line.size(), 6u) << line;
  QPrinter& printer = pdf("source.pdf");
  QPainter painter(&printer);
  const QFontMetrics metrics(QApplication::font(), &printer);
  const int32_t width = metrics.horizontalAdvance(platform::ui::toolkit_text(line)) / 3;
  const int32_t bottom = app_script::Print_Source_Line(painter, kjv, 100, width);
  painter.end();
  const int32_t lines = (bottom - 100) / metrics.height();
  EXPECT_GE(lines, 3);
  const std::string text = pdf_page_text(file, 1);
  std::string joined;
  int32_t printed_lines = 0;
  for (char c : text)
    if (c == '\n') ++printed_lines;
    else if (c != '\f' && c != ' ') joined.push_back(c);
  // Blanks at the ends of printed lines are the reader's to keep or drop.
  std::string expected;
  for (char c : platform::ui::toolkit_text(line).toStdString())
    if (c != ' ') expected.push_back(c);
  EXPECT_EQ(joined, expected) << text;
  EXPECT_GE(printed_lines, lines);
}

}  // namespace
