// The program's print dialogs on Qt's offscreen platform: Qt's print dialog keeps "Print to File
// (PDF)" among its printers both where the program shows it (the whole-work print, with its page
// range) and where a job that finds no printer offers it; refusing the offered dialog ends in the
// message that nothing was printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_dialogs/edit_print_commands.h"
#include "app_display/default_printer.h"
#include "app_script/global_print_commands.h"
#include "app_script/pane_control.h"
#include "engine_api/creator.h"
#include "pane_test_support.h"

namespace {

using app_script::TVLDR_Control;

class Print_Dialogs : public pane_test::Panes {
 protected:
  Print_Dialogs() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_dialogs::Start_Edit_Print_Commands();
  }
  ~Print_Dialogs() override {
    app_dialogs::Finish_Edit_Print_Commands();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
};

// The options of the next print dialog shown, which is then cancelled.
struct Tseen_dialog {
  bool shown = false;
  bool to_file = false;
  bool page_range = false;
};
void cancel_next_print_dialog(Tseen_dialog& seen) {
  QTimer::singleShot(20, [&seen] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) return cancel_next_print_dialog(seen);
    seen.shown = true;
    seen.to_file = dialog->testOption(QAbstractPrintDialog::PrintToFile);
    seen.page_range = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
    dialog->reject();
  });
}

TEST_F(Print_Dialogs, EveryPrintDialogOffersAPdfFile) {
  TVLDR_Control pane;
  pane.Reference_Text = "Prologue";
  pane.Ensure_Editor();
  QPrinter& printer = display::Default_Printer();
  // A machine without printers: PDF output, no file named.
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::PdfFormat);
  const struct {
    const char* what;
    std::function<void()> print;
    bool page_range;
    std::vector<std::string> boxes;
  } cases[] = {
      {"the whole work", [&] { app_script::Print_Reference_Work(pane); }, true, {}},
      {"an article without a printer", [&] { pane.Print_Article(); }, false,
       {std::string(platform::print::NO_PRINTER_TEXT) + " #0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pane_test::Trecorded_boxes boxes;
    Tseen_dialog seen;
    cancel_next_print_dialog(seen);
    c.print();
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.to_file);
    EXPECT_EQ(seen.page_range, c.page_range);
    EXPECT_EQ(boxes.shown, c.boxes);
  }
}

}  // namespace
