// display_probe: a look at what the display does with real works before the main window exists.
// It is part of the test suite. It reaches the engine as engine_probe does (the library
// kavrel.dll loaded by name, its export `creator`), renders keys through the engine's section
// iterator into a display shown in a display window, prints what the display answers, and
// saves a picture of the window.
//
//   display_probe WORK "KEYS" [--size WxH] [--scroll-lines N] [--pages] [--find TEXT[|FLAGS]]...
//                 [--at X,Y]... [--png FILE] [--show] [--interface base] [--list paragraph N]
//   display_probe WORK "KEYS" --plain
//   display_probe WORK "KEYS" --editor
//   display_probe --edit FILE [--keys "SCRIPT"] [--save] [--size WxH] [--png FILE]
//   display_probe --export | --tagged | --search | --render-all ...  (probe_work_forms.h)
//   display_probe --iterate WORK "RANGE"
//   display_probe --virtual WORK "KEY" [--size WxH] [--keys "SCRIPT"] [--png FILE]
//   display_probe --control WORK "KEYS" [--size WxH] [--png FILE] [--print FIRST-LAST FILE.pdf]
//
// WORK is a work file (a path with a folder or an extension), installed alone, or the short or
// full name of a work of the installation's Reference Work Path. KEYS is a Bible passage ("John
// 3", "Ps 119:1-8"); each verse the work holds is rendered as one paragraph (the section's
// paragraph-key synchronisation) into a display of the window's size (default 600x400).
//
// Output, one line each:
//   paragraphs N
//   KEY<TAB>TEXT             for every paragraph: the verse's name and the paragraph's text as
//                            the display shows it (as UTF-8, each text run read in its font's
//                            layout, a footnote's mark included, blanks for line ends and tabs,
//                            none at the ends)
//   lines N                  the lines of the whole display at its width
//   page N true|false top KEY LINE   with --pages: each Page_Down's answer and the top after it,
//                            until one answers false
//   scrolled N top KEY LINE PIXEL    with --scroll-lines (negative: up)
//   find TEXT FLAGS KEY OFFSET X Y   with --find: the hit's paragraph and offset and its caret's
//                            place in the window (flag 8 also selects it and scrolls it into
//                            sight), or "find TEXT FLAGS none"
//   at X Y KEY OFFSET        with --at: the position under the point
//   png FILE
// With --interface base the keys are rendered into a render interface that overrides nothing:
// the probe prints "version V" (what the interface answers the engine) and "rendered N" keys.
// With --list paragraph N (from 0) the probe prints "list paragraph N" and that paragraph's debug
// listing as it stands after the display laid it out, one item a line (as UTF-8), each indented
// two blanks more than the item's depth (addresses included: the listing is for a person to read).
//
// With --plain nothing is shown: KEYS may also name the notes of a commentary that begin in a
// passage, a Strong's number ("G25") or a dictionary name, as engine_probe render reads its
// range. Each key is rendered through the program's buffer render interface (the plain text
// that copying and searching read), one line per key: the key's name, a TAB and the text, its
// lines joined by one blank, Greek and Hebrew read in their fonts' layouts and the language and
// direction tags taken out.
//
// With --editor the keys are rendered, as for --plain, into an editor through the editor's own
// render interface, and the editor's paragraphs are read back the way --plain reads keys: one
// line per paragraph, the name of the key rendered into it, a TAB and the text.
//
// With --edit a text file is opened in an editor window (probe_editor.h describes the key script
// and the output).
//
// With --control the program's editor control shows the work's section at the keys, and prints
// pages of them to PDF (probe_control.h describes the output).
//
// With --iterate the program's catalogue is loaded and a text section iterator over the work's
// section that RANGE names (as for --plain) is stepped over the range forward and back
// (probe_iterate.h describes the output).
//
// With --virtual the program's catalogue is loaded and a virtual editor of the window's size
// (default 600x400) with the program's keep count of 3 is opened over a text section iterator of
// the work's section at the first key KEY names; the key script scrolls it and selects
// (probe_virtual.h describes the script and the output).
//
// Exit status 0, or 2 with one line on standard error.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_display/buffer_render_interface.h"
#include "app_display/display.h"
#include "app_display/display_window.h"
#include "app_display/editor_face.h"
#include "app_display/editor_interface.h"
#include "app_display/generic_render_interface.h"
#include "app_display/program_messages.h"
#include "app_display/render_interface.h"
#include "app_display/text_model_listings.h"
#include "charsets/charsets.h"
#include "engine_api/creator.h"
#include "engine_api/exceptions.h"
#include "engine_navigate/section_iterator_api.h"
#include "engine_refs/bible_info.h"
#include "engine_store/reference_work.h"
#include "foundation_ui/shared_handles.h"
#include "probe_client.h"
#include "probe_editor.h"
#include "probe_control.h"
#include "probe_iterate.h"
#include "probe_virtual.h"
#include "probe_keys.h"
#include "probe_render_interface.h"
#include "probe_text.h"
#include "probe_work_forms.h"
#include "probe_common.h"
#include "rwapi/manager_api.h"
#include "section_ids/section_ids.h"

namespace {

struct Targuments {
  std::string work, keys, png;
  int width = 600, height = 400;
  int scroll_lines = 0;
  bool pages = false, show = false, base = false, plain = false, editor = false;
  std::string edit, edit_keys;
  bool save = false;
  int list_paragraph = -1;
  std::vector<std::pair<std::string, int>> finds;
  std::vector<std::pair<int, int>> points;
};

constexpr const char* USAGE =
    "usage: display_probe WORK \"KEYS\" [--size WxH] [--scroll-lines N] [--pages] [--find TEXT[|FLAGS]] "
    "[--at X,Y] [--png FILE] [--show] [--interface base] [--list paragraph N] | display_probe WORK \"KEYS\" --plain "
    "| display_probe WORK \"KEYS\" --editor | display_probe --edit FILE [--keys \"SCRIPT\"] [--save] [--size WxH] "
    "[--png FILE] | display_probe --iterate WORK \"RANGE\" | display_probe --virtual WORK \"KEY\" [--size WxH] "
    "[--keys \"SCRIPT\"] [--png FILE] | "
    "display_probe --control WORK \"KEYS\" [--size WxH] [--png FILE] [--print FIRST-LAST FILE.pdf]";

// Reads "--size"'s WIDTHxHEIGHT; false when it is not 10 to 10000 pixels each.
bool Parse_Size(const char* text, int& width, int& height) {
  return std::sscanf(text, "%dx%d", &width, &height) == 2 && width >= 10 && height >= 10 && width <= 10000 &&
         height <= 10000;
}
constexpr const char* SIZE_ERROR = "--size takes WIDTHxHEIGHT, 10 to 10000 pixels each";

bool parse(int argc, char** argv, Targuments& a, std::string& error) {
  if (argc < 3) {
    error = USAGE;
    return false;
  }
  if (std::string(argv[1]) == "--edit") a.edit = argv[2];
  else {
    a.work = argv[1];
    a.keys = argv[2];
  }
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    const bool has_value = i + 1 < argc;
    if (option == "--size" && has_value) {
      if (!Parse_Size(argv[++i], a.width, a.height)) {
        error = SIZE_ERROR;
        return false;
      }
    } else if (option == "--scroll-lines" && has_value) {
      a.scroll_lines = std::atoi(argv[++i]);
    } else if (option == "--pages") {
      a.pages = true;
    } else if (option == "--find" && has_value) {
      const std::string value = argv[++i];
      const size_t bar = value.rfind('|');
      a.finds.emplace_back(bar == std::string::npos ? value : value.substr(0, bar),
                           bar == std::string::npos ? 0 : std::atoi(value.c_str() + bar + 1));
    } else if (option == "--at" && has_value) {
      int x = 0, y = 0;
      if (std::sscanf(argv[++i], "%d,%d", &x, &y) != 2) {
        error = "--at takes X,Y";
        return false;
      }
      a.points.emplace_back(x, y);
    } else if (option == "--png" && has_value) {
      a.png = argv[++i];
    } else if (option == "--show") {
      a.show = true;
    } else if (option == "--plain") {
      a.plain = true;
    } else if (option == "--editor") {
      a.plain = a.editor = true;
    } else if (option == "--keys" && has_value && !a.edit.empty()) {
      a.edit_keys = argv[++i];
    } else if (option == "--save" && !a.edit.empty()) {
      a.save = true;
    } else if (option == "--list" && i + 2 < argc && std::string(argv[i + 1]) == "paragraph") {
      char* end = nullptr;
      const long n = std::strtol(argv[i + 2], &end, 10);
      if (*argv[i + 2] == 0 || *end != 0 || n < 0 || n > 1000000) {
        error = "--list paragraph takes a paragraph number from 0";
        return false;
      }
      a.list_paragraph = int(n);
      i += 2;
    } else if (option == "--interface" && has_value && std::string(argv[i + 1]) == "base") {
      a.base = true;
      ++i;
    } else {
      error = "unknown option \"" + option + "\"\n" + USAGE;
      return false;
    }
  }
  return true;
}

// Frees an api object the engine made.
struct Tapi_release {
  void operator()(Tapi_base* object) const { object->api_destroy(); }
};

// A paragraph's text: each run read in the layout of its font, codes that take room as blanks.
std::string text_of(display::TParagraph& p) {
  const display::TBuffer& b = p.Buffer();
  display::TObject_Manager& m = *p.Object_Manager();
  charsets::Tcharset set = charsets::Tcharset::windows_1252;
  std::string text;
  for (int32_t i = 0; i < b.Size(); ++i) {
    const uint8_t c = b.Byte_At(i);
    if (c != 0) {
      text += charsets::to_utf8(set, std::string_view(reinterpret_cast<const char*>(&c), 1));
      continue;
    }
    const int32_t index = b.Get_Code(i);
    switch (m.Object_Type(index)) {
      case display::OT_Font:
        if (foundation::TXFont* font = m.Font_Of(index)) {
          const std::string name = font->Font().name();
          set = name == "VLDR Greek"    ? charsets::Tcharset::vldr_greek
                : name == "VLDR Hebrew" ? charsets::Tcharset::vldr_hebrew
                                        : charsets::Tcharset::windows_1252;
        }
        break;
      case display::OT_Tab:
      case display::OT_EOL:
      case display::OT_Temp_EOL:
        text += ' ';
        break;
      default:
        break;
    }
  }
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string verse_name(Tbible_info_api& bible, uint32_t key) {
  char label[128] = "";
  bible.api_bible_verse_as_string(key, STYLE_DEFAULT, label, sizeof label);
  return label;
}

// --plain: each key through the buffer render interface, one line a key.
int run_plain(Tprobe_client& client, const Targuments& a, uint32_t id) {
  Tcreator& engine = client.creator();
  std::unique_ptr<Treference_work_api_base, Tapi_release> work(engine.reference_work(id));
  if (!work) return fail("no work " + a.work);
  const std::vector<Tkey> keys = keys_of(engine, a.keys, *work);
  if (keys.empty()) return fail("\"" + a.keys + "\" names no key of " + a.work);
  size_t rendered = 0;
  std::vector<std::string> names;
  std::unique_ptr<display::TAbstract_Editor, void (*)(display::TAbstract_Editor*)> editor(
      a.editor ? display::Create_Editor() : nullptr, [](display::TAbstract_Editor* e) { display::Delete_Object(e); });
  // One section iterator over each run of keys of one section, a key a paragraph, as
  // engine_probe render steps them.
  for (size_t first = 0; first < keys.size();) {
    size_t last = first;
    while (last + 1 < keys.size() && keys[last + 1].section == keys[first].section) ++last;
    std::unique_ptr<Tsection_iterator_api, Tapi_release> iterator(engine.section_iterator(id, keys[first].section));
    if (!iterator) return fail(a.work + " holds no text for \"" + a.keys + "\"");
    std::map<uint32_t, const Tkey*> wanted;
    for (size_t k = first; k <= last; ++k) wanted.emplace(keys[k].key, &keys[k]);
    iterator->api_set_paragraph_key_synch(true);
    iterator->api_set_key_range(Tkey_range(keys[first].key, keys[last].key));
    for (bool more = iterator->api_move_to_first(); more; more = iterator->api_move_to_next()) {
      const auto k = wanted.find(iterator->api_get_key());
      if (k == wanted.end()) continue;
      if (editor) {
        iterator->api_render(editor->Get_Render_Interface(), false);
        editor->Get_Render_Interface()->render_complete();
        names.push_back(charsets::to_utf8(charsets::Tcharset::windows_1252, k->second->text));
        ++rendered;
        continue;
      }
      display::TBuffer_Render_Interface text;
      // The tags say which runs are Greek or Hebrew; they are taken out again below.
      text.Plain = false;
      iterator->api_render(&text, false);
      text.render_complete();
      std::printf("%s\t%s\n", charsets::to_utf8(charsets::Tcharset::windows_1252, k->second->text).c_str(),
                  plain_utf8(text.Get_Text()).c_str());
      ++rendered;
    }
    first = last + 1;
  }
  const std::string failed = client.take_error();
  if (!failed.empty()) return fail("the engine failed: " + failed);
  if (rendered == 0) return fail(a.work + " holds no text for \"" + a.keys + "\"");
  if (editor) {
    const int32_t paragraphs = editor->Paragraph_Count();
    if (paragraphs != int32_t(names.size()))
      return fail(std::to_string(names.size()) + " keys gave " + std::to_string(paragraphs) + " paragraphs");
    for (int32_t p = 0; p < paragraphs; ++p) {
      display::TBuffer_Render_Interface text;
      text.Plain = false;
      editor->Render(&text, display::TDisplay::Make_Position(p, 0), display::TDisplay::Make_Position(p, 0xFFFF), false,
                     false);
      // The paragraph's end comes back as a line end (a blank here); it is no part of the text.
      std::string line = plain_utf8(text.Get_Text());
      while (!line.empty() && line.back() == ' ') line.pop_back();
      std::printf("%s\t%s\n", names[size_t(p)].c_str(), line.c_str());
    }
  }
  return 0;
}

int run(Tprobe_client& client, const Targuments& a) {
  Tcreator& engine = client.creator();
  app_core::Use_Engine(&engine);
  app_core::Create_Global_Managers();
  const bool file = a.work.find_first_of("/.") != std::string::npos;
  const uint32_t id = file ? client.install(a.work) : engine.get_reference_work_manager_global()->api_find(a.work.c_str());
  if (id >= engine.get_reference_work_manager_global()->api_count()) return fail("no work " + a.work);
  if (a.plain) return run_plain(client, a, id);
  std::unique_ptr<Treference_work_api_base, Tapi_release> work(engine.reference_work(id));
  if (!work || !work->api_has_section(SECTION_BIBLE_TEXT)) return fail(a.work + " holds no Bible text");
  Tbible_info_api* bible = engine.get_bible_info_global();
  if (!bible || !bible->api_is_valid_verse_range(a.keys.c_str())) return fail("\"" + a.keys + "\" names no Bible passage");
  const uint32_t first = bible->api_first_key_in_range(a.keys.c_str());
  const uint32_t last = bible->api_last_key_in_range(a.keys.c_str());

  display::TObject_Manager manager;
  display::TDisplay shown(&manager);
  shown.Set_Bounds(0, 0, a.width, a.height);
  Tprobe_render_interface filler(shown);
  display::TRender_Interface nothing;
  std::unique_ptr<Tsection_iterator_api, Tapi_release> iterator(engine.section_iterator(id, SECTION_BIBLE_TEXT));
  if (!iterator) return fail(a.work + " holds no Bible text");
  iterator->api_set_paragraph_key_synch(true);
  iterator->api_set_key_range(Tkey_range(first, last));
  std::vector<uint32_t> keys;
  for (bool more = iterator->api_move_to_first(); more; more = iterator->api_move_to_next()) {
    const uint32_t key = iterator->api_get_key();
    if (key < first || key > last) continue;
    filler.Set_Key(int32_t(key));
    iterator->api_render(a.base ? static_cast<Trender_interface_api*>(&nothing) : &filler, false);
    (a.base ? static_cast<Trender_interface_api&>(nothing) : filler).render_complete();
    keys.push_back(key);
  }
  const std::string failed = client.take_error();
  if (!failed.empty()) return fail("the engine failed: " + failed);
  if (a.base) {
    std::printf("version %d\nrendered %zu\n", nothing.get_version(), keys.size());
    return 0;
  }
  if (keys.empty()) return fail(a.work + " holds no text for \"" + a.keys + "\"");

  auto key_of = [&](int32_t paragraph) {
    int32_t key[2] = {0, 0};
    shown.Paragraph_Key(paragraph, key);
    return verse_name(*bible, uint32_t(key[0]));
  };
  std::printf("paragraphs %d\n", shown.Paragraph_Count());
  for (int32_t p = 0; p < shown.Paragraph_Count(); ++p) std::printf("%s\t%s\n", key_of(p).c_str(), text_of(*shown.Paragraph(p)).c_str());
  std::printf("lines %d\n", shown.Lines_Total());
  if (a.list_paragraph >= 0) {
    if (a.list_paragraph >= shown.Paragraph_Count()) return fail("no paragraph " + std::to_string(a.list_paragraph));
    std::unique_ptr<display::TDebug_Iterator, display::TRelease_Iterator> listing(
        new display::TParagraph_Debug_Iterator(*shown.Paragraph(a.list_paragraph)));
    std::printf("list paragraph %d\n", a.list_paragraph);
    for (const std::string& line : display::Listing_Tree(*listing))
      std::printf("  %s\n", charsets::to_utf8(charsets::Tcharset::windows_1252, line).c_str());
  }

  display::Register_Program_Messages();
  display::TDisplay_Window window;
  window.resize(a.width, a.height);
  window.setWindowTitle(QString::fromStdString(a.work + " " + a.keys));
  window.Set_Display(&shown);
  window.show();
  window.grab();

  if (a.pages) {
    for (int page = 1;; ++page) {
      const bool moved = shown.Page_Down();
      window.grab();
      std::printf("page %d %s top %s %d\n", page, moved ? "true" : "false", key_of(shown.Top_Paragraph()).c_str(),
                  shown.Top_Line());
      if (!moved || page > 10000) break;
    }
  }
  if (a.scroll_lines != 0) {
    for (int n = 0; n < std::abs(a.scroll_lines); ++n) {
      if (a.scroll_lines > 0) shown.Line_Down();
      else shown.Line_Up();
      window.grab();
    }
    std::printf("scrolled %d top %s %d %d\n", a.scroll_lines, key_of(shown.Top_Paragraph()).c_str(), shown.Top_Line(),
                shown.Top_Pixel());
  }
  for (const auto& [text, flags] : a.finds) {
    const std::string bytes = charsets::from_utf8(charsets::Tcharset::windows_1252, text).bytes;
    const int32_t hit = shown.Find_Text(bytes, 0, flags, display::TDisplay::Make_Position(shown.Paragraph_Count() - 1, 0xFFFF));
    if (hit < 0) {
      std::printf("find %s %d none\n", text.c_str(), flags);
      continue;
    }
    const int32_t p = shown.Paragraph_With_Position(hit), o = display::TDisplay::Position_Offset(hit);
    const int32_t line = shown.Paragraph(p)->Line_Of_Offset(o);
    // A hit that is selected is brought into sight.
    if (flags & 8) {
      shown.Scroll_To(p, line);
      window.grab();
    }
    const int32_t x = shown.Caret_X(p, line, o - shown.Paragraph(p)->Line_Start_Offset(line));
    std::printf("find %s %d %s %d %d %d\n", text.c_str(), flags, key_of(p).c_str(), o, x, shown.Line_Y(p, line));
  }
  for (const auto& [x, y] : a.points) {
    const int32_t at = shown.Position_At(x, y);
    std::printf("at %d %d %s %d\n", x, y, key_of(shown.Paragraph_With_Position(at)).c_str(),
                display::TDisplay::Position_Offset(at));
  }
  if (!a.png.empty()) {
    if (!window.grab().save(QString::fromStdString(a.png))) return fail("cannot write " + a.png);
    std::printf("png %s\n", a.png.c_str());
  }
  std::fflush(stdout);
  if (a.show) QApplication::exec();
  window.Set_Display(nullptr);
  return 0;
}

// Runs one of the catalogue commands: an offscreen application, the engine started with the
// program's catalogue of installed works and the program's global managers, freed again on every
// path; an exception becomes the probe's failure.
int Run_Over_Catalogue(char* program, const std::function<int(Tprobe_client&)>& command) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  char* qt_argv[] = {program, nullptr};
  QApplication application(qt_argc, qt_argv);
  Tprobe_client client;
  std::string error;
  if (!client.start(error, true)) return fail(error);
  app_core::Use_Engine(&client.creator());
  app_core::Create_Global_Managers();
  int status = 2;
  try {
    status = command(client);
  } catch (const std::exception& e) {
    status = fail(std::string("failed: ") + e.what());
  }
  app_core::Reference_Work_List().Forget();
  app_core::Finalize_Globals();
  app_core::Use_Engine(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (Is_Work_Form_Command(argc, argv)) return Run_Work_Form_Command(argc, argv);
  Targuments a;
  std::string error;
  if (argc > 1 && std::string(argv[1]) == "--control") {
    TControl_Request request;
    if (argc < 4) return fail(USAGE);
    request.work = argv[2];
    request.keys = argv[3];
    for (int i = 4; i < argc; ++i) {
      const std::string option = argv[i];
      if (option == "--size" && i + 1 < argc) {
        if (!Parse_Size(argv[++i], request.width, request.height)) return fail(SIZE_ERROR);
      } else if (option == "--png" && i + 1 < argc) {
        request.png = argv[++i];
      } else if (option == "--print" && i + 2 < argc) {
        if (std::sscanf(argv[++i], "%d-%d", &request.first_page, &request.last_page) != 2 || request.first_page < 1 ||
            request.last_page < 1)
          return fail("--print takes FIRST-LAST pages from 1 and a file");
        request.pdf = argv[++i];
        request.print = true;
      } else {
        return fail("unknown option \"" + option + "\"\n" + USAGE);
      }
    }
    return Run_Over_Catalogue(argv[0], [&](Tprobe_client& client) { return Show_Control(client, request); });
  }
  if (argc > 1 && std::string(argv[1]) == "--iterate") {
    if (argc != 4) return fail(USAGE);
    return Run_Over_Catalogue(argv[0], [&](Tprobe_client& client) { return Iterate_Work(client, argv[2], argv[3]); });
  }
  if (argc > 1 && std::string(argv[1]) == "--virtual") {
    if (argc < 4) return fail(USAGE);
    int width = 600, height = 400;
    std::string script, png;
    for (int i = 4; i < argc; ++i) {
      const std::string option = argv[i];
      if (i + 1 >= argc) return fail("unknown option \"" + option + "\"\n" + USAGE);
      if (option == "--size") {
        if (!Parse_Size(argv[++i], width, height)) return fail(SIZE_ERROR);
      } else if (option == "--keys") {
        script = argv[++i];
      } else if (option == "--png") {
        png = argv[++i];
      } else {
        return fail("unknown option \"" + option + "\"\n" + USAGE);
      }
    }
    return Run_Over_Catalogue(argv[0], [&](Tprobe_client& client) {
      return Virtual_Editor_Probe(client, argv[2], argv[3], width, height, script, png);
    });
  }
  if (!parse(argc, argv, a, error)) return fail(error);
  if (!a.edit.empty()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication application(qt_argc, qt_argv);
    Tprobe_client client;
    if (!client.start(error, false)) return fail(error);
    app_core::Use_Engine(&client.creator());
    int status = 2;
    try {
      status = Edit_File(a.edit, a.edit_keys, a.save, a.width, a.height, a.png);
    } catch (const std::exception& e) {
      status = fail(std::string("failed: ") + e.what());
    }
    app_core::Use_Engine(nullptr);
    return status;
  }
  if (!a.show && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (a.work.find_first_of("/.") != std::string::npos && !std::filesystem::exists(a.work)) return fail("no work " + a.work);
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication application(qt_argc, qt_argv);
  Tprobe_client client;
  const bool file = a.work.find_first_of("/.") != std::string::npos;
  if (!client.start(error, !file)) return fail(error);
  int status = 2;
  try {
    status = run(client, a);
  } catch (const std::exception& e) {
    status = fail(std::string("failed: ") + e.what());
  } catch (...) {
    const std::string raised = client.take_error();
    status = fail("the engine failed: " + (raised.empty() ? std::string("no reason given") : raised));
  }
  app_core::Use_Engine(nullptr);
  return status;
}
