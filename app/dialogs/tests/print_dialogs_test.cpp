// The program's print dialogs on Qt's offscreen platform: Qt's print dialog keeps "Print to File
// (PDF)" among its printers both where the program shows it (the whole-work print, with its page
// range) and where a job that finds no printer offers it; refusing the offered dialog ends in the
// message that nothing was printed. The print options dialog, clicked with the mouse: the options
// the pane offers, the stored default checked and kept or changed by its check box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QFile>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "app_dialogs/print_options_dialog.h"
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

// A configuration store that keeps what is written to it, by name.
class Trecording_store final : public app_core::TOption_Store {
 public:
  Trecording_store() { app_core::Use_Option_Store(this); }
  ~Trecording_store() override { app_core::Use_Option_Store(nullptr); }
  bool Read_Value(int32_t, int32_t, const std::string&, int32_t&, std::string&) override { return false; }
  void Write_Boolean(int32_t, int32_t, const std::string& name, bool value) override { Written[name] = value; }
  void Write_Integer(int32_t, int32_t, const std::string& name, int32_t value) override { Written[name] = value; }
  void Write_String(int32_t, int32_t, const std::string& name, const std::string&) override { Written[name] = -1; }
  void Write_Binary(int32_t, int32_t, const std::string& name, const std::string& bytes) override {
    Written[name] = bytes.empty() ? -1 : uint8_t(bytes[0]);
  }
  void Delete_Value(int32_t, int32_t, const std::string& name) override { Written.erase(name); }
  std::map<std::string, int32_t> Written;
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

// The print options dialog over a pane offering every option but the article and the page (a
// list pane): the stored default is checked on opening, its check box says so; each case clicks
// options and the box, then Print or Cancel, and the answer and the stored default follow.
TEST_F(Print_Dialogs, PrintOptionsOfferThePanesChoicesAndKeepTheDefault) {
  const std::array<bool, 7> enabled = {true, false, false, true, true, true, true};
  const struct {
    const char* what;
    uint8_t stored;
    std::vector<const char*> clicks;  // object names: options, "DefaultCheckBox", then the closing button
    int32_t answer;
    uint8_t stored_after;
    const char* box_after;  // the check box's caption and state before closing
    const char* opened = nullptr;  // the option checked at opening; nullptr: the stored default
  } cases[] = {
      {"the default printed as it is", 3, {"Print_Button"}, 3, 3, "Make Reference Work the default print operation: checked"},
      {"another option printed, the default kept", 0, {"AnswersOnly", "Print_Button"}, 4, 0,
       "Make Answers Only the default print operation: unchecked"},
      {"another option made the default", 0, {"QuestionsOnly", "DefaultCheckBox", "Print_Button"}, 5, 5,
       "Make Questions Only the default print operation: checked"},
      {"a new default cancelled", 3, {"Selection", "DefaultCheckBox", "Cancel_Button"}, -1, 3,
       "Make Selection the default print operation: checked"},
      {"a disabled option clicked: nothing changes", 6, {"Article", "Print_Button"}, 6, 6,
       "Make Questions And Answers the default print operation: checked"},
      {"a default the pane does not offer: the first option offered is checked and printed", 1, {"Print_Button"}, 0,
       1, "Make Selection the default print operation: unchecked", "Selection"},
      {"a default not offered: another option chosen, the stored default kept", 2, {"ReferenceWork", "Print_Button"},
       3, 2, "Make Reference Work the default print operation: unchecked", "Selection"},
  };
  const char* pictures = std::getenv("VELDARO_BUILD_DIR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Trecording_store store;
    app_core::Preferences().Default_Printing = c.stored;
    std::string opened, box;
    bool opened_enabled = false;
    std::array<bool, 7> offered = {};
    app_dialogs::Set_Print_Options_Watcher([&](app_dialogs::TPrintOptionsDlg& dialog) {
      for (size_t code = 0; code < offered.size(); ++code) {
        offered[code] = dialog.Options[code]->isEnabled();
        if (dialog.Options[code]->isChecked()) {
          opened = dialog.Options[code]->objectName().toStdString();
          opened_enabled = dialog.Options[code]->isEnabled();
        }
      }
      for (size_t i = 0; i < c.clicks.size(); ++i) {
        auto* target = dialog.findChild<QAbstractButton*>(QString::fromLatin1(c.clicks[i]));
        ASSERT_NE(target, nullptr) << c.clicks[i];
        if (i + 1 == c.clicks.size()) {
          box = dialog.DefaultCheckBox->text().toStdString() + (dialog.DefaultCheckBox->isChecked() ? ": checked" : ": unchecked");
          if (pictures && c.stored == 0 && c.answer == 5) {
            QDir().mkpath(QString::fromLatin1(pictures) + "/tests/dialogs");
            dialog.grab().save(QString::fromLatin1(pictures) + "/tests/dialogs/printopts_list_pane.png");
          }
        }
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(8, target->height() / 2));
      }
      if (dialog.isVisible()) dialog.reject();
    });
    app_dialogs::TPrintOptionsDlg dialog(enabled);
    EXPECT_EQ(dialog.Run(), c.answer);
    app_dialogs::Set_Print_Options_Watcher(nullptr);
    EXPECT_EQ(offered, enabled);
    EXPECT_EQ(c.opened ? std::string(c.opened) : dialog.Options[c.stored]->objectName().toStdString(), opened);
    EXPECT_TRUE(opened_enabled);
    EXPECT_EQ(box, c.box_after);
    EXPECT_EQ(app_core::Preferences().Default_Printing, c.stored_after);
    // A default changed is stored at once; one left as it was is not written.
    const auto stored = store.Written.find("Default Printing");
    if (c.stored_after != c.stored)
      EXPECT_TRUE(stored != store.Written.end() && stored->second == c.stored_after);
    else if (c.answer >= 0)
      EXPECT_TRUE(stored == store.Written.end());
  }
  app_core::Preferences().Default_Printing = 0;
}

// File > Print over a pane without an editor (a list) and over one with an editor: the pane's own
// command states decide which options are offered. A default made over the text pane (its page
// printed into a PDF file) is kept, though the list pane, which does not offer it, opens on the
// first option it offers.
TEST_F(Print_Dialogs, PrintOptionsFollowThePanesCommands) {
  Trecording_store store;
  TVLDR_Control list_pane, text_pane;
  text_pane.Reference_Text = "Prologue";
  text_pane.Ensure_Editor();
  app_core::Preferences().Default_Printing = 0;
  QTemporaryDir folder;
  const QString pdf = folder.filePath("page.pdf");
  QPrinter& printer = display::Default_Printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  const struct {
    const char* what;
    TVLDR_Control* pane;
    std::array<bool, 2> offered;  // Page, Article
    const char* opened;
    bool box;  // "Make ... the default" checked at opening (the option opened is the stored default)
    const char* make_default;  // clicked with the check box, then Print; nullptr: Cancel
  } cases[] = {
      {"the list pane", &list_pane, {false, false}, "Selection", true, nullptr},
      // Nothing selected: Selection is not offered, the first option offered is checked instead.
      {"the text pane", &text_pane, {true, true}, "Page", false, "Page"},
      // The stored default (Page) is not offered here: the first option offered is checked, the
      // stored default stays.
      {"the list pane again", &list_pane, {false, false}, "Selection", false, nullptr},
  };
  const char* pictures = std::getenv("VELDARO_BUILD_DIR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.pane->Activation_States();
    std::array<bool, 2> offered = {};
    std::string opened;
    bool box_checked = false;
    app_dialogs::Set_Print_Options_Watcher([&](app_dialogs::TPrintOptionsDlg& dialog) {
      offered = {dialog.Options[1]->isEnabled(), dialog.Options[2]->isEnabled()};
      for (QRadioButton* option : dialog.Options)
        if (option->isChecked()) opened = option->objectName().toStdString();
      box_checked = dialog.DefaultCheckBox->isChecked();
      if (pictures && c.pane == &list_pane) {
        QDir().mkpath(QString::fromLatin1(pictures) + "/tests/dialogs");
        dialog.grab().save(QString::fromLatin1(pictures) + "/tests/dialogs/printopts_list_pane" +
                           (c.make_default || opened == "Selection" ? "" : "_again") + ".png");
      }
      if (!c.make_default) {
        QTest::mouseClick(dialog.Cancel_Button, Qt::LeftButton);
        return;
      }
      auto* option = dialog.findChild<QRadioButton*>(QString::fromLatin1(c.make_default));
      QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
      QTest::mouseClick(dialog.DefaultCheckBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, dialog.DefaultCheckBox->height() / 2));
      QTest::mouseClick(dialog.Print_Button, Qt::LeftButton);
    });
    app_script::Print_Choice(*c.pane);
    app_dialogs::Set_Print_Options_Watcher(nullptr);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(box_checked, c.box);
    EXPECT_EQ(QFile::exists(pdf), c.pane == &text_pane || std::string(c.what) == "the list pane again");
  }
  EXPECT_EQ(app_core::Preferences().Default_Printing, 1);
  EXPECT_EQ(store.Written["Default Printing"], 1);
  printer.setOutputFileName(QString());
  app_core::Preferences().Default_Printing = 0;
}

}  // namespace
