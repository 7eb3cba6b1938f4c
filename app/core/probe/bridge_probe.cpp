// bridge_probe: the main program's engine start without any window. It starts the engine through
// the application core's bridge over the installation of the programs' folder (the settings store
// VAK.DAT beside it, the works of its Reference Work Path), as the program does, and prints what
// the start did and what the Bible information service answers.
//
//   bridge_probe [WORK] [/OPTION...] [--range TEXT]... [--book TEXT]... [--chapter TEXT]... [--wait]
//                [--hold]
//
// WORK and the options form the program's command line: the options the program reads at its
// start (/SILENT, /USERNAME:NAME, /LANGUAGE:NAME, ...) and the work named on it, which the start
// hands to the engine's viewer. Lines printed, in this order:
//   before STATE TEXT            the binding's state before any engine request, and its text
//   status TEXT STEP             each start-up step shown in the status window
//   notice show TEXT             the rebuild notice shown (its text is the one the window shows)
//   notice hide                  the rebuild notice hidden
//   box TEXT                     a plain message box
//   failed MESSAGE               a start that failed; the probe then ends with status 1
//   state STATE TEXT             the state after the start, and its text
//   error LINE                   each line of the engine's error message
//   unclean_start true|false
//   viewer_works LIST            the works handed to the engine's viewer ("" when none)
//   work ID SHORT_NAME | FILE    each work the engine has open
//   message HELP TEXT            each report of the engine, shown as the program's message box
//   range TEXT valid B verses N first K last K text T books B-B chapters C-C verses V-V
//   book TEXT key K engine K name T chapters N
//   chapter TEXT key K engine K name T verses N
//   waiting                      with --wait: the engine stays open until the input closes
//   unloaded                     the engine is unloaded and the clean end is marked
//   released                     with --hold: an engine object held past the unload is let go
//   exception                    an engine exception after the start (then state and error lines)
// Exit status: 0, 1 when the engine does not start, 2 for a wrong command line, 3 after an
// engine exception.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_core/status_window.h"
#include "app_core/vldr_logger.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/generic_reference.h"
#include "engine_store/reference_work.h"
#include "foundation/os_interface.h"
#include "foundation/program_units.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "platform/msgbox.h"
#include "rwapi/manager_api.h"

namespace {

struct Targuments {
  std::vector<std::string> command_line;
  std::vector<std::string> ranges, books, chapters;
  bool wait = false;
  bool hold = false;
};

bool read_arguments(int argc, char** argv, Targuments& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    auto value = [&](std::vector<std::string>& into) {
      if (i + 1 >= argc) return false;
      into.push_back(argv[++i]);
      return true;
    };
    if (word == "--range") {
      if (!value(a.ranges)) return false;
    } else if (word == "--book") {
      if (!value(a.books)) return false;
    } else if (word == "--chapter") {
      if (!value(a.chapters)) return false;
    } else if (word == "--wait") {
      a.wait = true;
    } else if (word == "--hold") {
      a.hold = true;
    } else if (word.rfind("--", 0) == 0) {
      return false;
    } else {
      a.command_line.push_back(word);
    }
  }
  return true;
}

void line(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string state_line(const char* word) {
  const int32_t state = app_core::Engine_State();
  return std::string(word) + " " + std::to_string(state) + " " + quoted(app_core::Engine_State_Text(state));
}

// The status window of the start, as lines.
class Tprinted_status final : public app_core::TStatus_Window_Face {
 public:
  std::string Caption() const override { return caption_; }
  void Set_Caption(const std::string& caption) override { caption_ = caption; }
  void Set_Status(const std::string& text, int32_t step) override {
    if (!text.empty()) caption_ = text;
    line("status " + quoted(text) + " " + std::to_string(step));
  }
  void Show_Rebuild_Notice(bool show, bool unclean) override {
    if (show == shown_) return;
    shown_ = show;
    line(show ? "notice show " + quoted(app_core::Rebuild_Notice_Text(unclean)) : std::string("notice hide"));
  }
  void Hide_Window() override { line("status hidden"); }

 private:
  std::string caption_ = "Loading EXE...";
  bool shown_ = false;
};

// The program's message box, as lines; it answers as a box closed with OK (or Yes).
class Tprinted_box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&,
                           bool, int32_t kind, bool&, int32_t) override {
    line("message " + std::to_string(help_context) + " " + quoted(text));
    return kind == app_core::BOX_OK ? app_core::RESULT_OK : app_core::RESULT_YES;
  }
};

int plain_box(const char* text, const char*, uint32_t) {
  line(std::string("box ") + quoted(text));
  return platform::IDOK;
}

void print_works(Tcreator& engine) {
  Treference_work_manager_api_base* manager = engine.get_reference_work_manager_global();
  if (!manager) return;
  for (uint32_t id = 0; id < manager->api_count(); ++id) {
    char name[256] = "";
    manager->api_short_name(name, sizeof name, id);
    std::string file;
    if (Treference_work_api* work = engine.reference_work(id)) {
      if (const char* f = work->api_get_file_name()) file = f;
      app_core::Destroy_Engine_Object(work);
    }
    line("work " + std::to_string(id) + " " + name + " | " + file);
  }
}

void print_range(const std::string& text) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const uint32_t first = bible.Parse_Reference(text), last = bible.Last_Key_In_Range(text);
  uint32_t first_book = 0, last_book = 0, first_chapter = 0, last_chapter = 0, first_verse = 0, last_verse = 0;
  bible.Bible_Range_Information(text, first_book, last_book, first_chapter, last_chapter, first_verse, last_verse);
  line("range " + quoted(text) + " valid " + (bible.Is_Valid_Verse_Range(text) ? "true" : "false") + " verses " +
       std::to_string(bible.Verses_In_Range(text)) + " first " + std::to_string(first) + " last " +
       std::to_string(last) + " text " + quoted(bible.Verse_Range_As_String(first, last, STYLE_DEFAULT)) +
       " books " + std::to_string(first_book) + "-" + std::to_string(last_book) + " chapters " +
       std::to_string(first_chapter) + "-" + std::to_string(last_chapter) + " verses " +
       std::to_string(first_verse) + "-" + std::to_string(last_verse));
}

void print_book(const std::string& text) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const uint32_t key = bible.Book_As_Key(text);
  line("book " + quoted(text) + " key " + std::to_string(key) + " engine " +
       std::to_string(app_core::Engine_Bible_Info().api_book_as_key(text.c_str())) + " name " +
       quoted(bible.Book_As_String(key, STYLE_DEFAULT)) + " chapters " + std::to_string(bible.Chapters_In_Book(key)));
}

void print_chapter(const std::string& text) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const uint32_t key = bible.Chapter_As_Key(text);
  uint32_t first_book = 0, last_book = 0, first_chapter = 0, last_chapter = 0, first_verse = 0, last_verse = 0;
  bible.Bible_Range_Information(text, first_book, last_book, first_chapter, last_chapter, first_verse, last_verse);
  line("chapter " + quoted(text) + " key " + std::to_string(key) + " engine " +
       std::to_string(app_core::Engine_Bible_Info().api_chapter_as_key(text.c_str())) + " name " +
       quoted(bible.Chapter_As_String(key, STYLE_DEFAULT)) + " verses " +
       std::to_string(bible.Verses_In_Chapter(first_book, first_chapter)));
}

// The state, its text and the engine's error lines.
void print_state() {
  line(state_line("state"));
  std::vector<std::string> errors;
  app_core::Engine_Error_Lines(errors, true);
  for (const std::string& error : errors) line("error " + error);
}

// The program's end: the engine goes before the program globals and the units.
void unload() {
  app_core::Unload_Engine();
  app_core::Finalize_Globals();
  foundation::Program_Units_Stop();
}

// What the started engine shows: its works, its reports and the Bible information's answers.
void answer(const Targuments& a) {
  print_works(app_core::Get_Engine());
  // As the main window does once it handles its start-up messages.
  app_core::Application_Logger().Set_Buffering(false);

  for (const std::string& range : a.ranges) print_range(range);
  for (const std::string& book : a.books) print_book(book);
  for (const std::string& chapter : a.chapters) print_chapter(chapter);

  if (a.wait) {
    line("waiting");
    for (std::string ignored; std::getline(std::cin, ignored);) {
    }
  }
}

int run(const Targuments& a) {
  line(state_line("before"));
  try {
    // The program's first engine request, which starts the engine.
    app_core::Create_Global_Managers();
  } catch (const std::exception& e) {
    line("failed " + quoted(e.what()));
    print_state();
    unload();
    return 1;
  }
  print_state();
  line(std::string("unclean_start ") + (app_core::Unclean_Start() ? "true" : "false"));
  line("viewer_works " + quoted(app_core::Command_Line_Works()));
  try {
    answer(a);
  } catch (...) {
    // An engine exception after the start, as the program's exception handler would show it.
    line("exception");
    print_state();
    unload();
    return 3;
  }
  // An engine object still held as the program ends, as a window's part may hold one.
  app_core::Tengine_owned<Tgeneric_reference_api> held;
  if (a.hold) held.reset(app_core::Get_Engine().empty_generic_reference());
  // The clean end the next start looks for.
  foundation::VAK_Set_Flag("\\Software\\Larkmoor\\Kavrel\\Clean");
  unload();
  line("unloaded");
  if (held) {
    held.reset();
    line("released");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Targuments a;
  if (!read_arguments(argc, argv, a)) {
    std::fprintf(stderr,
                 "usage: bridge_probe [WORK] [/OPTION...] [--range TEXT]... [--book TEXT]... [--chapter TEXT]... "
                 "[--wait] [--hold]\n");
    return 2;
  }
  std::vector<std::string> words{foundation::Program_File_Name()};
  words.insert(words.end(), a.command_line.begin(), a.command_line.end());
  foundation::Set_Process_Command_Line(foundation::Command_Line_Text(words));
  if (!foundation::Program_Units_Start()) return 0;

  // A silent start has no status window.
  Tprinted_status status;
  Tprinted_box box;
  if (foundation::Not_Silent) app_core::Set_Status_Window(&status);
  app_core::Set_Message_Box_Face(&box);
  platform::set_message_box_handler(plain_box);
  const int result = run(a);
  app_core::Set_Message_Box_Face(nullptr);
  app_core::Set_Status_Window(nullptr);
  return result;
}
