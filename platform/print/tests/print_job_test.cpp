// A job on a printer that names no file (the state of a machine without printers) offers the
// dialog and prints to the file chosen there; a refused offer leaves the printer usable; a
// destination chosen for one job is put back when the job ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <functional>
#include <memory>

#include "platform/print/print_job.h"
#include "platform/test_support.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "platform_print_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// A printer without printers to choose from: PDF output, no file named.
void without_file(QPrinter& printer) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::PdfFormat);
}

TEST(PrintJob, APrinterWithoutAFileOffersTheDialogAndStaysUsable) {
  App();
  platform::TempRoot root;
  const QString chosen = QString::fromStdString(root.path() + "/chosen.pdf");
  struct Tcase {
    const char* what;
    bool offered;   // an offer is registered
    bool accepts;   // it names a file and accepts
    bool begins;
  } cases[] = {
      {"no offer", false, false, false},
      {"the offer cancelled", true, false, false},
      {"a file chosen", true, true, true},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(chosen);
    QPrinter printer(QPrinter::ScreenResolution);
    without_file(printer);
    int asked = 0;
    std::function<bool(QPrinter&)> offer;
    if (c.offered)
      offer = [&](QPrinter& asked_printer) {
        ++asked;
        if (c.accepts) asked_printer.setOutputFileName(chosen);
        return c.accepts;
      };
    QPainter painter;
    EXPECT_EQ(platform::print::Begin_Job(painter, printer, offer), c.begins);
    EXPECT_EQ(asked, c.offered ? 1 : 0);
    if (painter.isActive()) {
      painter.drawText(20, 20, "printed");
      painter.end();
    }
    EXPECT_EQ(QFile::exists(chosen), c.begins);
    // Nothing left the printer stuck: a file named now is taken and a job begins on it.
    printer.setOutputFileName(chosen);
    EXPECT_EQ(printer.outputFileName(), chosen);
    EXPECT_TRUE(painter.begin(&printer));
    painter.end();
  }
}

// A printer that names a file begins at once, without the offer.
TEST(PrintJob, APrinterThatAnswersBeginsWithoutTheOffer) {
  App();
  platform::TempRoot root;
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFileName(QString::fromStdString(root.path() + "/at_once.pdf"));
  bool asked = false;
  QPainter painter;
  EXPECT_TRUE(platform::print::Begin_Job(painter, printer, [&](QPrinter&) { return asked = true; }));
  painter.end();
  EXPECT_FALSE(asked);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(root.path() + "/at_once.pdf")));
}

// The destination a dialog chose for one job (a file) is put back when the job ends, so that the
// next job finds the printer as it was before; while a job runs the destination stays.
TEST(PrintJob, TheDestinationChosenForAJobIsPutBackAfterIt) {
  App();
  platform::TempRoot root;
  const QString file = QString::fromStdString(root.path() + "/one_job.pdf");
  QPrinter printer(QPrinter::ScreenResolution);
  without_file(printer);
  QPainter painter;
  {
    const platform::print::TDestination_Kept kept(printer);
    printer.setOutputFileName(file);
    ASSERT_TRUE(painter.begin(&printer));
    painter.end();
  }
  EXPECT_EQ(printer.outputFileName(), QString());
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);

  auto running = std::make_unique<platform::print::TDestination_Kept>(printer);
  printer.setOutputFileName(file);
  ASSERT_TRUE(painter.begin(&printer));
  running.reset();
  painter.end();
  EXPECT_EQ(printer.outputFileName(), file);
}

}  // namespace
