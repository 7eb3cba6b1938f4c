#include "app_display/source_renderer.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "app_core/bible_references.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "engine_api/type_api.h"
#include "engine_api/work_service_api.h"
#include "engine_navigate/section_iterator_api.h"
#include "engine_refs/generic_reference.h"
#include "engine_refs/key_offset.h"
#include "engine_refs/sections.h"
#include "engine_render/tab_sets.h"
#include "foundation/utility_diagnostics.h"
#include "platform/files.h"
#include "section_ids/section_ids.h"

namespace display {

namespace {

using app_core::Tengine_owned;

std::string replace_first(std::string text, const std::string& what, const std::string& by) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), by);
  return text;
}

// The general-data text of a key as a zero-ended text: the record up to its first zero byte.
std::string work_text(const app_core::TReference_Work_Info& work, uint32_t section, uint32_t key) {
  const std::string data = work.Read_Data(section, key);
  return data.substr(0, data.find('\0'));
}

std::string name_at(const std::vector<std::string>& names, uint32_t index) {
  return index < names.size() ? names[index] : std::string();
}

const char* unit_word(uint32_t units) {
  static const char* const kWords[] = {"Percentage", "Points", "Tenths", "Pixels"};
  return units < 4 ? kWords[units] : "Percentage";
}

const char* on_off(bool value) { return value ? "On" : "Off"; }

// The key directive of a section; "" for a section that has none.
std::string key_directive(uint32_t section, uint32_t key) {
  switch (section) {
    case SECTION_BIBLE_TEXT: return "#BIBLE:";
    case SECTION_BOOK_COMMENTARY: return "#BOOK_COMMENTARY:";
    case SECTION_CHAPTER_COMMENTARY: return "#CHAPTER_COMMENTARY:";
    case SECTION_DICTIONARY_TEXT: return "#DICTIONARY:";
    case SECTION_INTERLINEAR: return "#INTERLINEAR:";
    case SECTION_STRONGS_TEXT: return "#STRONGS:";
    case SECTION_TOPIC_TEXT: return "#TOPIC:";
    case SECTION_VERSE_RANGE_COMMENTARY: return "#VERSE_COMMENTARY:";
    case SECTION_FOOTNOTE_TEXT: return "#DEFINE_FOOTNOTE:" + std::to_string(key);
    case SECTION_SONG_TEXT: return "#BEGIN_SONG: ";
    default: return std::string();
  }
}

// The text of a full generic reference to the key of the section, in style 0.
std::string generic_reference_text(const app_core::TReference_Work_Info& work, uint32_t section, uint32_t key) {
  Tcreator& engine = app_core::Get_Engine();
  if (!work.Engine_Work()) return std::string();
  Tengine_owned<Tkey_offset_api> first(engine.key_offset(key, 0));
  Tengine_owned<Tkey_offset_api> last(engine.key_offset(key, 0));
  if (!first || !last) return std::string();
  Tengine_owned<Tgeneric_reference_api> reference(
      engine.full_generic_reference(work.Engine_Work(), section, first.get(), last.get()));
  if (!reference) return std::string();
  std::vector<char> buffer(1024, '\0');
  reference->api_as_string(0, buffer.data(), uint32_t(buffer.size()));
  buffer.back() = '\0';
  return buffer.data();
}

// The text that follows the directive on a key line.
std::string key_text(const app_core::TReference_Work_Info& work, uint32_t section, uint32_t key) {
  switch (section) {
    case SECTION_BIBLE_TEXT:
    case SECTION_INTERLINEAR:
    case SECTION_TREASURY: return app_core::Bible_Reference_Text(key);
    case SECTION_BOOK_COMMENTARY: return app_core::Bible_Book_Text(key);
    case SECTION_CHAPTER_COMMENTARY: return app_core::Bible_Chapter_Text(key);
    case SECTION_VERSE_RANGE_COMMENTARY: return work.Verse_Range_Text(key);
    case SECTION_FOOTNOTE_TEXT: {
      const int32_t set = work.Lookup_43(int32_t(key));
      if (set < 1) return std::string();
      return "," + name_at(work.Footnote_Set_Names(), uint32_t(set));
    }
    case SECTION_SONG_TEXT: return name_at(work.Song_Names(), key);
    default: return generic_reference_text(work, section, key);
  }
}

// Renders every position of the section's iterator as source, each key's first position after
// its key line. A section without a directive of its own still gets its key text on a line of
// its own, so that it never runs on into the text of the key before it.
void render_key_loop(const app_core::TReference_Work_Info& work, uint32_t section, TSource_Render_Interface& out) {
  Tengine_owned<Tsection_iterator_api> iterator(
      app_core::Get_Engine().section_iterator(uint32_t(work.Engine_Index()), section));
  if (!iterator || !iterator->api_move_to_first()) return;
  uint32_t previous = iterator->api_get_key() + 1;
  auto key_line = [&](uint32_t key) {
    out.Write_Line(key_directive(section, key) + key_text(work, section, key));
    out.Write_Line("");
    previous = key;
  };
  // A paragraph of Bible text holds several verses: each verse's key tag starts the verse's own
  // key line, so that every verse is written as a key of its own. A verse that begins a
  // paragraph says so with the compiler's paragraph tag, which the source text of a paragraph
  // of the normal type does not show.
  if (section == SECTION_BIBLE_TEXT)
    out.Key_Tag_Handler = [&](uint32_t key) {
      if (key != previous) key_line(key);
    };
  // The handler holds this loop's locals: it goes with them, however the loop ends.
  struct Thandler_reset {
    TSource_Render_Interface& out;
    ~Thandler_reset() { out.Key_Tag_Handler = nullptr; }
  } handler_reset{out};
  do {
    const uint32_t key = iterator->api_get_key();
    if (key != previous) {
      key_line(key);
      if (section == SECTION_BIBLE_TEXT) out.Mark_Paragraph_Start("<PP>");
    }
    try {
      iterator->api_render(&out, true);
    } catch (const std::exception&) {
      // A key that cannot be rendered is left out; the export goes on.
    }
    out.End_Line();
    out.Mark_Paragraph_Start("");
  } while (iterator->api_move_to_next());
}

}  // namespace

// ---- the file's render interface ----

void TSource_Render_Interface::write(const char* text, size_t length) {
  if (failed_ || length == 0) return;
  if (std::fwrite(text, 1, length, file_) != length) failed_ = true;
}

void TSource_Render_Interface::End_Line() {
  if (!line_open_) return;
  line_open_ = false;
  write("\r\n", 2);
}

void TSource_Render_Interface::Write_Line(const std::string& line) {
  End_Line();
  // Names and texts from the work go into these lines: a line end among them would start a
  // line of the work's choosing, so each becomes a blank.
  std::string one_line = line;
  for (char& c : one_line)
    if (c == '\r' || c == '\n') c = ' ';
  write(one_line.data(), one_line.size());
  write("\r\n", 2);
}

TUEC TSource_Render_Interface::add_text(char* text, uint32_t length) {
  if (!text) return {0, 0};
  const size_t size = length == 0xFFFFFFFFu ? std::strlen(text) : size_t(length);
  if (size == 0) return {0, 0};
  if (!paragraph_mark_.empty()) {
    if (std::string_view(text, size).rfind("<PARAGRAPH", 0) != 0) {
      write(paragraph_mark_.data(), paragraph_mark_.size());
      line_open_ = true;
    }
    paragraph_mark_.clear();
  }
  // A line of text that starts with the directive character would be read as a directive (a
  // work's text could rename the work or include a file): the character is doubled, which the
  // compiler reads as that character of the text.
  if (!line_open_ && text[0] == '#') write("#", 1);
  write(text, size);
  line_open_ = true;
  return {0, 0};
}

void TSource_Render_Interface::add_tag(Ttag tag) {
  if (tag.type == TAG_KEYS && Key_Tag_Handler) Key_Tag_Handler(tag.value);
}

// ---- prompts ----

void TMessage_Box_Prompts::Show_Message(const std::string& text, int32_t help_context) {
  app_core::Message_Box(text, help_context);
}

TOverwrite_Answer TMessage_Box_Prompts::Ask_Overwrite(const std::string& file_name) {
  bool ticked = false;
  const int32_t answer =
      app_core::Message_Box_Ex("Warning", replace_first("File $1 already exists.  Do you wish to override?", "$1", file_name),
                               0, "", true, ticked);
  return answer == app_core::RESULT_YES ? TOverwrite_Answer::Yes : TOverwrite_Answer::No;
}

// ---- names and numbers ----

std::string Safe_Export_File_Name(const std::string& name) {
  const size_t cut = name.find_last_of("\\/:");
  std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
  for (char& c : base) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' ||
                      c == '_' || c == '.';
    if (!keep) c = '_';
  }
  if (base.empty() || base == "." || base == "..") return std::string();
  return base;
}

std::string Footnote_Set_Numbering(int32_t value) {
  if (value == -1) return std::string();
  const uint32_t v = uint32_t(value);
  switch (v & 0xFFFFu) {
    case 0: return "ARABIC";
    case 1: return "ROMAN";
    case 2: return "ROMAN_UPPER";
    case 3: return "ALPHA";
    case 4: return "ALPHA_UPPER";
    case 5: return "SYMBOL=" + std::string(1, char(v >> 16));
    default: return std::string();
  }
}

// ---- section writers ----

void Render_Source_Header(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out) {
  out.Write_Line("#AUTHOR:" + work_text(work, SECTION_GENERAL_DATA, 0));
  out.Write_Line("#SET_COPYRIGHT_NOTICE:" + work_text(work, SECTION_GENERAL_DATA, 2));
  out.Write_Line("#SET_FULL_NAME:" + work_text(work, SECTION_GENERAL_DATA, 7));
  out.Write_Line("#SET_SHORT_NAME:" + work_text(work, SECTION_GENERAL_DATA, 22));
  Tengine_owned<Tsection_iterator_api> iterator(
      app_core::Get_Engine().section_iterator(uint32_t(work.Engine_Index()), SECTION_GENERAL_TEXT));
  if (!iterator || !iterator->api_move_to_first()) return;
  uint32_t previous = 0xFFFFFFFFu;
  do {
    const uint32_t key = iterator->api_get_key();
    if (key > 1) continue;
    if (key != previous) out.Write_Line(key == 0 ? "#BEGIN_COPYRIGHT_PAGE" : "#TITLE_PAGE");
    previous = key;
    try {
      iterator->api_render(&out, true);
    } catch (const std::exception&) {
    }
    out.End_Line();
  } while (iterator->api_move_to_next());
}

namespace {

// Calls the writer for each type of the names table: a type's key is its place among the
// names. A type that sets nothing has no record, but its name is there, and it is written too.
template <class Writer>
void for_each_name(const std::vector<std::string>& names, Writer writer) {
  for (size_t key = 0; key < names.size(); ++key) writer(uint32_t(key));
}

}  // namespace

void Render_Paragraph_Types(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out) {
  const std::vector<std::string> names = work.Name_Table(SECTION_PARAGRAPH_TYPE_NAMES);
  for_each_name(names, [&](uint32_t key) {
    const std::string name = name_at(names, key);
    out.Write_Line("#PARAGRAPH_TYPE: " + name);
    if (!work.Has_Data_Of(SECTION_PARAGRAPH_TYPES, key)) return;
    Tengine_owned<Tparagraph_type_api> type(
        app_core::Get_Engine().paragraph_type(uint32_t(work.Engine_Index()), name.c_str(), false));
    if (!type) return;
    static const char* const kAlignments[] = {"Default", "Left", "Right", "Center", "Full"};
    if (type->alignment_set() && type->get_alignment() < 5)
      out.Write_Line(std::string("    ALIGNMENT: ") + kAlignments[type->get_alignment()]);
    const char* based_on = type->get_based_on();
    if (based_on && *based_on) out.Write_Line(std::string("    BASED_ON: ") + based_on);
    if (type->text_direction_set())
      out.Write_Line(std::string("    DIRECTION: ") +
                     (type->get_text_direction() == Right_To_Left ? "Right_To_Left" : "Left_To_Right"));
    if (type->margin_units_set()) out.Write_Line(std::string("    MARGIN_UNITS: ") + unit_word(type->get_margin_units()));
    if (type->text_type_set()) {
      const char* text_type = type->get_text_type();
      out.Write_Line(std::string("    TEXT_TYPE: ") + (text_type ? text_type : ""));
    }
    // The compiler reads the first-line indent as FIRST (signed).
    if (type->indent_set()) out.Write_Line("    FIRST: " + std::to_string(int32_t(type->get_indent())));
    if (type->margin_left_set()) out.Write_Line("    LEFT: " + std::to_string(type->get_margin_left()));
    if (type->margin_right_set()) out.Write_Line("    RIGHT: " + std::to_string(type->get_margin_right()));
    if (type->margin_top_set()) out.Write_Line("    TOP: " + std::to_string(type->get_margin_top()));
    if (type->margin_bottom_set()) out.Write_Line("    BOTTOM: " + std::to_string(type->get_margin_bottom()));
    if (type->tabs_set()) {
      Tengine_owned<Ttab_set_api> tabs(type->get_tab_set());
      if (tabs) {
        out.Write_Line(std::string("    TAB_ORIGIN: ") + (tabs->get_origin() == TAB_WINDOW ? "Window" : "Margin"));
        out.Write_Line(std::string("    TAB_UNITS: ") + unit_word(tabs->get_units()));
        if (tabs->get_count() > 0) {
          std::string positions;
          for (uint32_t i = 0; i < tabs->get_count(); ++i)
            positions += (i ? "," : "") + std::to_string(tabs->get_tab(i).position);
          out.Write_Line("    TABS: " + positions);
        }
      }
    }
  });
}

void Render_Text_Types(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out) {
  const std::vector<std::string> names = work.Name_Table(SECTION_TEXT_TYPE_NAMES);
  for_each_name(names, [&](uint32_t key) {
    const std::string name = name_at(names, key);
    out.Write_Line("#TEXT_TYPE: " + name);
    if (!work.Has_Data_Of(SECTION_TEXT_TYPES, key)) return;
    Tengine_owned<Ttext_type_api> type(
        app_core::Get_Engine().text_type(uint32_t(work.Engine_Index()), name.c_str(), false));
    if (!type) return;
    if (type->background_set())
      out.Write_Line("    BACKGROUND: " + foundation::utility::Colour_Name(type->get_background()));
    static const char* const kBaselines[] = {"Normal", "Subscript", "Superscript"};
    if (type->script_set() && type->get_script() < 3)
      out.Write_Line(std::string("    BASELINE: ") + kBaselines[type->get_script()]);
    const char* based_on = type->get_based_on();
    if (based_on && *based_on) out.Write_Line(std::string("    BASED_ON: ") + based_on);
    if (type->bold_set()) out.Write_Line(std::string("    BOLD: ") + on_off(type->get_bold()));
    if (type->font_set()) {
      const char* font = type->get_font_name();
      out.Write_Line(std::string("    FONT: ") + (font ? font : ""));
    }
    if (type->foreground_set())
      out.Write_Line("    FOREGROUND: " + foundation::utility::Colour_Name(type->get_foreground()));
    if (type->italic_set()) out.Write_Line(std::string("    ITALIC: ") + on_off(type->get_italic()));
    if (type->point_size_set()) out.Write_Line("    SIZE: " + std::to_string(type->get_point_size()));
    if (type->strike_set()) out.Write_Line(std::string("    STRIKETHRU: ") + on_off(type->get_strikethru()));
    static const char* const kUnderlines[] = {"None", "Single", "Double"};
    if (type->underline_set() && type->get_underline() < 3)
      out.Write_Line(std::string("    UNDERLINE: ") + kUnderlines[type->get_underline()]);
  });
}

void Render_Footnote_Sets(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out) {
  const std::vector<std::string> names = work.Footnote_Set_Names();
  for (size_t i = 0; i < names.size(); ++i) {
    out.Write_Line("");
    out.Write_Line("#DEFINE_FOOTNOTE_SET:" + names[i] + "," + Footnote_Set_Numbering(work.Lookup_42(int32_t(i))));
  }
}

void Render_Named_Sources(const app_core::TReference_Work_Info& work, uint32_t names_section, uint32_t source_section,
                          const std::string& directive, TSource_Render_Interface& out) {
  const std::vector<std::string> names = work.Name_Table(names_section);
  for (size_t i = 0; i < names.size(); ++i) {
    out.Write_Line(directive + names[i]);
    // The body keeps its own lines.
    std::string body = work_text(work, source_section, uint32_t(i));
    out.add_text(body.data(), uint32_t(body.size()));
    out.End_Line();
  }
}

// ---- files beside the source ----

bool TExport_Files::Write(const std::string& name, const std::string& bytes) {
  const std::string base = Safe_Export_File_Name(name);
  if (base.empty()) {
    prompts_.Show_Message("Refused to write the file \"" + name + "\": it names no file inside the export folder", 5601);
    return true;
  }
  const std::string path = folder_.empty() ? base : folder_ + "/" + base;
  if (platform::file_exists(path)) {
    if (no_to_all_) return true;
    if (!yes_to_all_) {
      switch (prompts_.Ask_Overwrite(path)) {
        case TOverwrite_Answer::Cancel: return false;
        case TOverwrite_Answer::No: return true;
        case TOverwrite_Answer::No_To_All: no_to_all_ = true; return true;
        case TOverwrite_Answer::Yes_To_All: yes_to_all_ = true; break;
        case TOverwrite_Answer::Yes: break;
      }
    }
  }
  if (!platform::write_whole_file(path, bytes))
    prompts_.Show_Message(replace_first("Error while creating file: $1", "$1", path), 5601);
  return true;
}

std::vector<std::string> Bitmap_File_Names(const std::vector<std::string>& names, const std::vector<std::string>* table) {
  if (table) return *table;
  std::vector<std::string> files;
  for (size_t i = 0; i < names.size(); ++i) files.push_back(names[i] + std::to_string(i));
  return files;
}

void Render_Bitmaps(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out, TExport_Files& files,
                    TSource_Export_Prompts& prompts) {
  const std::vector<std::string> names = work.Bitmap_Names();
  const std::vector<std::string> table = work.Name_Table(SECTION_BITMAP_FILE_NAMES);
  const std::vector<std::string> file_names =
      Bitmap_File_Names(names, work.Has_Section(SECTION_BITMAP_FILE_NAMES) ? &table : nullptr);
  if (names.empty()) {
    prompts.Show_Message("WARNING: Bitmaps not converted", 5601);
    return;
  }
  // The pictures: a bitmap name without a picture in the work has no file, and its line names
  // none (a file the source names must be there for the source to compile).
  std::vector<std::string> pictures(names.size());
  std::vector<bool> has_picture(names.size(), false);
  for (size_t i = 0; i < names.size(); ++i) {
    Tengine_owned<Tex_image_api> image(app_core::Get_Engine().ex_image(uint32_t(work.Engine_Index()), uint32_t(i)));
    if (!image || !image->get_data_buff() || image->get_length() == 0) continue;
    pictures[i].assign(static_cast<const char*>(image->get_data_buff()), image->get_length());
    has_picture[i] = true;
  }
  for (size_t i = 0; i < names.size(); ++i)
    out.Write_Line("#SET_BITMAP:" + names[i] +
                   (has_picture[i] ? ", " + Safe_Export_File_Name(name_at(file_names, uint32_t(i))) : std::string()));
  for (size_t i = 0; i < names.size(); ++i)
    if (has_picture[i] && !files.Write(name_at(file_names, uint32_t(i)), pictures[i])) return;
}

std::vector<std::string> Song_File_Names(const std::vector<std::string>& names, const std::vector<std::string>& list) {
  if (list.empty()) return names;
  std::vector<std::string> files;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string entry = i < list.size() ? list[i] : std::string();
    files.push_back(!entry.empty() && entry[0] == '.' ? names[i] + entry : entry);
  }
  return files;
}

void Render_Songs(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out, TExport_Files& files,
                  TSource_Export_Prompts& prompts) {
  const std::vector<std::string> names = work.Song_Names();
  if (names.empty()) {
    prompts.Show_Message("WARNING: Songs not converted", 5601);
    return;
  }
  const std::vector<std::string> file_names = Song_File_Names(names, work.Kind_Entries());
  for (size_t i = 0; i < names.size(); ++i) {
    out.Write_Line("");
    out.Write_Line("#DEFINE_SONG:" + names[i] + ", " + Safe_Export_File_Name(file_names[i]));
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (work.Has_Data_Of(SECTION_SONG_MUSIC, uint32_t(i)) &&
        !files.Write(file_names[i], work.Read_Data(SECTION_SONG_MUSIC, uint32_t(i))))
      return;
}

// ---- the whole export ----

bool Render_Source_Definitions(const std::string& file_name, int32_t work_index, TSource_Export_Prompts& prompts) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  if (work_index < 0 || work_index >= list.Count() || !list.Get_Item(work_index)) return false;
  const app_core::TReference_Work_Info& work = *list.Get_Item(work_index);

  // Written beside the target and renamed when whole.
  const std::string staged = file_name + ".partial";
  std::FILE* file = std::fopen(staged.c_str(), "wb");
  if (!file) {
    const int error = errno;
    prompts.Show_Message(replace_first(replace_first("Error $1 while creating source file $2", "$1", std::to_string(error)),
                                       "$2", file_name),
                         5602);
    return false;
  }
  struct Tcleanup {
    std::FILE*& file;
    const std::string& staged;
    bool done = false;
    ~Tcleanup() {
      if (file) std::fclose(file);
      if (!done) platform::delete_file(staged);
    }
  } cleanup{file, staged};

  TSource_Render_Interface out(file);
  out.Reference_Work = work_index;
  const uint32_t damaged = app_core::Get_Engine().repair_study_note(uint32_t(work.Engine_Index()));
  if (damaged > 0)
    prompts.Show_Message(replace_first("Warning: There were $1 damaged notes in this file.\rThey were removed.", "$1",
                                       std::to_string(damaged)),
                         0);
  Render_Source_Header(work, out);

  const size_t slash = file_name.find_last_of('/');
  TExport_Files files(slash == std::string::npos ? std::string(".") : file_name.substr(0, slash), prompts);
  for (uint32_t section = 1; section <= 90; ++section) {
    if (!work.Has_Section(section)) continue;
    // The definition sections are kept in tables and binary records, not text: each has its
    // writer. Every other text section is written key by key.
    switch (section) {
      case SECTION_PARAGRAPH_TYPE_NAMES: Render_Paragraph_Types(work, out); continue;
      case SECTION_TEXT_TYPE_NAMES: Render_Text_Types(work, out); continue;
      case SECTION_BITMAP_NAMES: Render_Bitmaps(work, out, files, prompts); continue;
      case SECTION_SONG_NAMES: Render_Songs(work, out, files, prompts); continue;
      case SECTION_FOOTNOTE_SET_NAMES: Render_Footnote_Sets(work, out); continue;
      case SECTION_MACRO_SOURCE:
        Render_Named_Sources(work, SECTION_MACRO_NAMES, SECTION_MACRO_SOURCE, "#DEFINE_MACRO: ", out);
        continue;
      case SECTION_SCRIPT_SOURCE:
        Render_Named_Sources(work, SECTION_SCRIPT_NAMES, SECTION_SCRIPT_SOURCE, "#DEFINE_SCRIPT: ", out);
        continue;
      case SECTION_GENERAL_TEXT: continue;
      default: break;
    }
    Tengine_owned<Tsection_api> kind(app_core::Get_Engine().section(section));
    if (kind && kind->api_is_text()) render_key_loop(work, section, out);
  }

  out.End_Line();
  const bool flushed = std::fflush(file) == 0 && !out.Failed();
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  if (!flushed || !closed || !platform::sync_file(staged) || !platform::replace_file(staged, file_name)) {
    prompts.Show_Message(replace_first(replace_first("Error $1 while creating source file $2", "$1", std::to_string(EIO)),
                                       "$2", file_name),
                         5602);
    return false;
  }
  cleanup.done = true;
  return true;
}

}  // namespace display
