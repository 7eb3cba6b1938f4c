#include "probe_pane_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/message_boxes.h"
#include "app_core/open_reference_work.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/default_printer.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/dispatcher.h"
#include "app_script/embedding_activation.h"
#include "app_script/execute_script.h"
#include "app_script/script_class.h"
#include "app_script/script_ids.h"
#include "app_script/window_templates.h"
#include "app_shell/document_window.h"
#include "engine_api/creator.h"
#include "engine_store/reference_work.h"
#include "foundation/data_kinds.h"
#include "foundation/program_units.h"
#include "probe_keys.h"
#include "probe_reports.h"
#include "probe_session.h"

namespace script_probe {

namespace {

// A number outside the list is returned as digits, so a request for work -1 prints "-1" instead of
// reaching into the list.
std::string short_name(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return std::to_string(work);
  return app_core::Reference_Work_List().Get_Item(work)->Short_Name();
}

// Every open request: "open <number> <work> <kind> <key text>"; none is taken.
class Tprinted_opens final : public app_core::TOpen_Command_Host {
 public:
  Tprinted_opens() { previous_ = app_core::Set_Open_Command_Host(this); }
  ~Tprinted_opens() override { app_core::Set_Open_Command_Host(previous_); }
  bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& request) override {
    // A request may name its place by text or by key alone; when the text is empty, one is worked
    // out from the work, kind and key.
    std::printf("open %d %s %d %s\n", number, short_name(request.Work).c_str(), int(request.Kind),
                request.Key_Text.empty() ? app_core::Reference_Text_For_Kind(request.Work, request.Kind, request.Key).c_str()
                                         : request.Key_Text.c_str());
    return false;
  }

 private:
  app_core::TOpen_Command_Host* previous_ = nullptr;
};

// What a carried-out tag asks of the pane framework: "activate open|dispatch <work> <kind> <key>".
class Tprinted_embedding_host final : public app_script::TEmbedding_Host {
 public:
  Tprinted_embedding_host() { previous_ = app_script::Set_Embedding_Host(this); }
  ~Tprinted_embedding_host() { app_script::Set_Embedding_Host(previous_); }
  // Reports the request and returns no pane, so a caller has to cope with nothing having been
  // opened.
  app_script::TVLDR_Control* Open_Category_Pane(QWidget*, int32_t work, uint8_t kind, int32_t key, bool) override {
    std::printf("activate open %s %d %s\n", short_name(work).c_str(), int(kind),
                app_core::Reference_Text_For_Kind(work, kind, key).c_str());
    return nullptr;
  }
  void Dispatch(QWidget*, int32_t work, uint8_t kind, const std::string&, int32_t key) override {
    std::printf("activate dispatch %s %d %s\n", short_name(work).c_str(), int(kind),
                app_core::Reference_Text_For_Kind(work, kind, key).c_str());
  }
  bool Is_In_Popup_Panel(QWidget*) override { return false; }
  void Go_To_Key(app_script::TVLDR_Control*, int32_t, int32_t) override {}
  void Activate_Link_Target(app_script::TVLDR_Control*) override {}
  void Caret_To_First_Page(app_script::TVLDR_Control*) override {}
  void Page_Down(app_script::TVLDR_Control*) override {}
  void Bring_Callback_Window_Forward() override {}

 private:
  app_script::TEmbedding_Host* previous_ = nullptr;
};

// Every global command: "global <number> context2 <the dispatcher's second context text>".
class Tprinted_globals final : public app_script::TScript_Executor {
 public:
  // Takes over the whole global category and keeps the executor that was there, which the
  // destructor puts back.
  Tprinted_globals() { previous_ = app_script::Set_Script_Executor(app_script::GLOBAL_CATEGORY, this); }
  ~Tprinted_globals() { app_script::Set_Script_Executor(app_script::GLOBAL_CATEGORY, previous_); }
  void Execute(int32_t number, app_script::TScript_Control*, app_script::TScript_Cell&) override {
    // Reads the context from the dispatcher, which therefore has to exist whenever a global
    // command can run.
    std::printf("global %d context2 %s\n", number, app_script::Dispatcher().Get_Context_Text(2).c_str());
  }

 private:
  app_script::TScript_Executor* previous_ = nullptr;
};

// Counts the space character only, not tabs or line breaks: "In the beginning" gives 2, and null
// gives 0.
int32_t blanks_in(const char* text) {
  return text ? int32_t(std::count(text, text + std::strlen(text), ' ')) : 0;
}

// The blanks of the selection from start to end, as a copy of it counts them.
int32_t selected_blanks(display::TAbstract_Virtual_Editor& ve, int32_t start, int32_t end) {
  // Counting goes through the real selection and leaves it changed, so a caller that needs another
  // selection must set it afterwards.
  ve.Set_Selection_Range(0, start, end);
  return blanks_in(ve.Selection_Text_Unblocked(0, true, false));
}

// The blanks of the whole loaded text (selected for the count).
int32_t loaded_blanks(display::TAbstract_Virtual_Editor& ve) {
  return selected_blanks(ve, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(ve.Paragraph_Count() - 1));
}

// Returns 2 for a specification or step it cannot read, the result of Fail for a work or key it
// cannot find, and 0 otherwise.
int run(const std::string& spec, const std::vector<std::string>& steps) {
  const size_t equals = spec.find('=');
  // Both sides of the first "=" must hold something: "KJV=John 3:16" splits into "KJV" and "John
  // 3:16", while "KJV=" and "=John 3:16" are turned away.
  if (equals == std::string::npos || equals == 0 || equals + 1 == spec.size()) {
    std::fprintf(stderr, "cannot read pane %s\n", spec.c_str());
    return 2;
  }
  const int32_t work = find_work(spec.substr(0, equals));
  if (work < 0) return Fail("no work " + spec.substr(0, equals));
  app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(work);
  if (!entry.Engine_Work()) return Fail("no work " + spec.substr(0, equals));
  const std::vector<Tkey> keys = keys_of(app_core::Get_Engine(), spec.substr(equals + 1), *entry.Engine_Work());
  if (keys.empty()) return Fail("\"" + spec.substr(equals + 1) + "\" names no key");
  // Only the first key is used, even if the text names several, and its section decides the pane's
  // kind.
  const uint8_t kind = uint8_t(foundation::Section_Data_Kind(uint32_t(keys.front().section)));
  const std::string reference = app_core::Reference_Text_For_Kind(work, kind, int32_t(keys.front().key));

  // The bookshelf stands in for the installation's (the default Bible is its first Bible).
  if (app_core::Category_List().Count() == 0) app_core::Add_Stand_In_Categories();
  // These five are declared before the window, so they are destroyed after it and are still in
  // place for whatever it asks while closing.
  Tprinted_boxes boxes;
  Tprinted_errors errors;
  Tprinted_opens opens;
  Tprinted_embedding_host host;
  Tprinted_globals globals;
  app_core::Preferences().Clipboard_Append = false;
  app_core::Preferences().Clipboard_Message = false;

  app_shell::TVLDR_Window window;
  window.resize(800, 600);
  window.show();
  QApplication::processEvents();
  app_script::TVLDR_Control* pane = window.Root_Pane().Add_Editor_Child(work, entry.Short_Name() + " - " + reference);
  pane->Data_Kind = kind;
  pane->Stored_Key = int32_t(keys.front().key);
  pane->Reference_Text = reference;
  pane->setGeometry(0, 0, window.width(), window.height());
  auto source = std::make_unique<display::TText_Section_Iterator>(work, kind);
  // Synchronizing is switched on only where the source supports it, and before the key is set, so
  // the source is fully set up when the editor receives it.
  if (source->Paragraph_Key_Sync_Supported()) source->Set_Paragraph_Key_Sync(true);
  source->Set_Key(keys.front().key);
  display::TAbstract_Virtual_Editor& ve = pane->Editor()->Virtual_Editor();
  ve.Set_Data_Source(source.get());
  QApplication::processEvents();

  int status = 0;
  for (size_t i = 0; i < steps.size() && status == 0; ++i) {
    const std::string& step = steps[i];
    const std::string argument = i + 1 < steps.size() ? steps[i + 1] : std::string();
    if (step == "printer") {
      QPrinter& printer = display::Default_Printer();
      // The settings go to the printer object the program shares, so later print commands write a
      // PDF to this file instead of reaching a device.
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(argument));
      std::printf("printer %s\n", argument.c_str());
      ++i;
    } else if (step == "select-all") {
      ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(ve.Paragraph_Count() - 1));
      std::printf("selected\n");
    } else if (step == "select-none") {
      ve.Set_Selection_Range(0, 0, 0);
      std::printf("selected none\n");
    } else if (step == "caret-tag") {
      // The caret just inside the first tag of the type.
      const int32_t wanted = std::atoi(argument.c_str());
      display::TTag tag{};
      int32_t found = -1;
      // Walks the tags in order and stops at the first of the wanted type. A negative position or
      // a tag of type 0 means there are no more.
      for (int32_t at = ve.Next_Tag(0, tag); at >= 0 && tag.type != 0; at = ve.Next_Tag(at + 1, tag))
        if (int32_t(tag.type) == wanted) {
          found = at;
          break;
        }
      if (found >= 0) {
        ve.Set_Caret_Position(found + 1);
        std::printf("caret tag %d\n", wanted);
      } else {
        std::printf("caret tag none\n");
      }
      ++i;
    } else if (step == "load-blanks") {
      // The pane loads forward until its text holds more blanks than asked.
      const int32_t wanted = std::atoi(argument.c_str());
      // The count of -1 matches no real count, so at least one load is tried when there are too
      // few blanks. Loading ends once a load adds no paragraph. For 100 wanted and counts of 40,
      // 80 and 120, it stops after two loads.
      int32_t blanks = loaded_blanks(ve), paragraphs = -1;
      while (blanks <= wanted && ve.Paragraph_Count() != paragraphs) {
        paragraphs = ve.Paragraph_Count();
        ve.Load_Forward(false);
        blanks = loaded_blanks(ve);
      }
      // Counting left the whole text selected, so the selection is emptied before a later command
      // can act on it.
      ve.Set_Selection_Range(0, 0, 0);
      if (blanks > wanted)
        std::printf("loaded more than %d blanks\n", wanted);
      else
        std::printf("loaded only %d blanks\n", blanks);
      ++i;
    } else if (step == "select-blanks") {
      // From the start of the loaded text, the longest selection whose text holds at most the
      // number of blanks asked (the selection's text grows with its end).
      const int32_t wanted = std::atoi(argument.c_str());
      const int32_t start = ve.Paragraph_Start_Position(0);
      // Halves the range while keeping two rules: the selection up to low fits, and the answer is
      // never beyond high. An empty selection has no blanks, so the start is a valid first low.
      int32_t low = start, high = ve.Paragraph_End_Position(ve.Paragraph_Count() - 1);
      while (low < high) {
        // Rounds up so that the range always shrinks. With low 4 and high 5 this tries 5; rounding
        // down would try 4 again and never finish.
        const int32_t middle = low + (high - low + 1) / 2;
        if (selected_blanks(ve, start, middle) <= wanted)
          low = middle;
        else
          high = middle - 1;
      }
      // The last trial may have ended elsewhere, so the found range is selected once more, which
      // also leaves it ready for the next command.
      const int32_t blanks = selected_blanks(ve, start, low);
      if (blanks == wanted)
        std::printf("selected %d blanks\n", blanks);
      else
        std::printf("selected %d blanks, not %d\n", blanks, wanted);
      ++i;
    } else if (step == "default-printing") {
      // Kept in one byte, so only 0 to 255 come through unchanged; an argument that is not a
      // number gives 0.
      app_core::Preferences().Default_Printing = uint8_t(std::atoi(argument.c_str()));
      ++i;
    } else if (step == "clipboard") {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      // An image takes precedence: if the clipboard holds both, only its size is printed and the
      // text is not.
      if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        std::printf("clipboard image %dx%d\n", image.width(), image.height());
      } else {
        std::printf("clipboard text %s\n", one_line(QGuiApplication::clipboard()->text().toStdString()).c_str());
      }
    } else if (!step.empty() && step.find_first_not_of("0123456789") == std::string::npos) {
      std::printf("command %s\n", step.c_str());
      // Sent out first, so the command's number is on record even if the command does not return.
      std::fflush(stdout);
      pane->Send_Command(std::atoi(step.c_str()));
    } else {
      std::fprintf(stderr, "cannot read step %s\n", step.c_str());
      // Ends the loop without leaving the function, so the source is still detached below.
      status = 2;
    }
    std::fflush(stdout);
  }
  // The source is declared after the window and so is freed before it; detaching keeps the editor
  // from pointing at a freed source while the window closes.
  ve.Set_Data_Source(nullptr);
  return status;
}

}  // namespace

int Pane_Command_Steps(const std::string& spec, const std::vector<std::string>& steps) {
  return Run_With_Panes([&] {
    app_script::Create_Dispatcher();
    app_script::Register_Window_Templates();
    const int status = run(spec, steps);
    app_script::Free_Script_Class_List();
    app_script::Free_Dispatcher();
    return status;
  });
}

}  // namespace script_probe
