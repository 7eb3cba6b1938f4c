// catalogue_dump: what the main program knows of each installed reference work. It starts the
// engine through the application core's bridge over the installation of the programs' folder (the
// settings store VAK.DAT beside it, the works of its Reference Work Path), as the program does,
// loads the catalogue and prints one block per entry. The program has no window templates of its
// own: it stands one in for each window kind, at the kind's position, named by the kind's keyword
// and showing the kind's data kind, so that a record's template number is its window kind. Key
// texts come from a plain renderer of its own in place of the display's.
//
//   catalogue_dump [COMMAND...]
//
// Commands, carried out in order after the catalogue is loaded (WORK is a short name):
//   --hide WORK | --show WORK           the work's hidden mark set or cleared
//   --participate WORK KIND 0|1         the work's participation in a data kind (DK_... name)
//   --commentary WORK 0|1               the work's participation in the commentary notes
//   --key WORK KIND TEXT                prints "key TEXT -> KEY -> TEXT" (Key_Of_Text, Key_As_Text)
//   --verse-key WORK TEXT               prints "verse_key TEXT -> KEY"
//   --has-note WORK KIND REFERENCE      prints "has_note KIND REFERENCE true|false" (a Bible reference)
//   --general-text WORK TEXT            compiles the text as the work's general text; prints
//                                       "general_text FACILITY CODE has_text true|false"
//   --topics WORK 0|1                   the work's topic list, sorted (1: only topics with text);
//                                       prints "topics N: NAME | NAME ..."
//   --outline-range WORK FIRST LAST     prints "outline_range FIRST LAST TEXT"
//   --compile WORK KIND KEY TEXT        compiles the text as the key; prints the broadcast
//                                       "broadcast reload_rsk WORK KIND FIRST LAST" and then
//                                       "compile true|false FACILITY CODE"
//   --delete WORK KIND KEY              prints "delete true|false"
//   --last-key WORK KIND                prints "last_key KIND ENGINE_LAST LAST_KEY"
//   --render-key WORK KIND KEY          prints "render KIND KEY -> TEXT" (the plain rendered text)
//   --round-trips WORK SEED COUNT       Bible keys of every chapter's first verse and COUNT seeded
//                                       verses through Key_As_Text and Key_Of_Text; prints
//                                       "round_trips N mismatches M" and each mismatch
//   --search WORK KIND QUERY            searches the kind's keys; prints "search QUERY HITS"
//   --pathmark WORK KIND SOURCE SOURCE_KIND REFERENCE
//                                       the Pathmark hits in WORK of the source work's key; prints
//                                       "pathmark REFERENCE FOUND HITS | KEY TEXT | ..."
//   --pathmark-text WORK KIND TEXT      whether the topics named in the text have Pathmarks in the
//                                       work's section of the kind; prints
//                                       "pathmark_text KIND TEXT yes|no"
//   --reference-list WORK KIND REFERENCE OFFSET
//                                       the Bible references of the key at the offset; prints
//                                       "reference_list REFERENCE OFFSET COUNT TEXT" or "... none"
//   --cross-references WORK KIND REFERENCE
//                                       the work's keys that refer to the verses; prints
//                                       "cross_references REFERENCE HITS | KEY TEXT | ..."
//   --embedded WORK                     the places the work's embedded content names (key texts
//                                       through a plain renderer of work texts); prints
//                                       "embedded N" and "place TEXT -> KIND FIRST LAST |
//                                       FIRST_TEXT | LAST_TEXT" for each key (TEXT the key's
//                                       text as the list reads it)
//   --guess TEXT                        prints "guess TEXT -> KIND completed TEXT" (the kind the
//                                       text most likely names, the text as a Bible reference)
//   --temporary FILE                    installs the work file as a temporary entry, attaches it
//                                       twice and releases it twice; prints "temporary works
//                                       BEFORE->INSTALLED->AFTER after_first_release present|deleted
//                                       file present|deleted hidden H engine_work E"
//   --find TEXT                         prints "find TEXT -> INDEX short -> INDEX" (Find_Reference_Work,
//                                       Find_Reference_Work_By_Short_Name)
//   --source-names                      prints "source_names" and the short names of the installed
//                                       Greek interlinear, Greek Strong's, Greek transliterated
//                                       and Hebrew interlinear works
//   --remove WORK                       removes the work, asking first (the printed box answers Yes);
//                                       prints the boxes, the announcement "notice change INDEX",
//                                       then "remove WORK -> RESULT listed true|false"
//   --bibles WORK|-                     a Bibles category ("&Bibles") whose bookshelf lists every work
//                                       with Bible text or the keyword BIBLES, in catalogue order,
//                                       WORK a second time right after itself; ordered by the
//                                       preferences (saved orderings on); prints "bibles" and the
//                                       short names in order, then "step WORK next NAME previous
//                                       NAME" from no work ("-") and from each listed work
//   --dump                              the blocks (also printed when no command is given)
//
// Block lines: "entry I", then indented: name, short_name, file (the file's name only), language,
// kinds (each data kind the work has), main_kind, related, hidden, listed, read_only, active,
// sort_weight, commentary_participation, auto_highlight, participation (kind=byte for each byte
// that is not 255), version, records N, then each record, the default record when some or all
// are missing, and the category keywords.
// Exit status: 0, 1 when the engine does not start, 2 for a wrong command line or an unknown work.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_globals.h"
#include "app_core/program_message_carrier.h"
#include "app_core/reference_texts.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_classes.h"
#include "app_core/search_hit_list.h"
#include "app_core/startup_records.h"
#include "app_core/topic_list.h"
#include "engine_api/list_api.h"
#include "engine_refs/section_hits.h"
#include "app_core/vldr_logger.h"
#include "app_core/work_change_notices.h"
#include "app_core/work_text_renderer.h"
#include "catalogue_dump_bibles.h"
#include "engine_api/creator.h"
#include "engine_navigate/section_iterator_api.h"
#include "engine_render/render_interface.h"
#include "engine_store/reference_work.h"
#include "foundation/data_kinds.h"
#include "foundation/os_interface.h"
#include "foundation/program_units.h"
#include "foundation/text_filter.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "platform/msgbox.h"
#include "rwapi/manager_api.h"
#include "section_ids/section_ids.h"

namespace {

using app_core::TReference_Work_Info;

void line(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }
std::string yes_no(bool value) { return value ? "true" : "false"; }

// One stand-in template per window kind, at the kind's position.
class Twindow_kind_templates final : public app_core::TScript_Class_Registry {
 public:
  int32_t Find_Script_Class(uint8_t kind) override {
    for (int32_t i = 1; i < app_core::WINDOW_KIND_COUNT; ++i)
      if (app_core::Window_Kind_Data_Kind(i) == kind) return i;
    return 0;
  }
  int32_t Find_Script_Class_By_Name(const std::string& name) override {
    for (int32_t i = 1; i < app_core::WINDOW_KIND_COUNT; ++i)
      if (app_core::Window_Kind_Name(i) == name) return i;
    return 0;
  }
};

// The program's broadcasts, as lines: a program without windows, whose messages reach only the
// (absent) main window.
class Tprinted_broadcasts final : public app_core::TProgram_Message_Carrier, public app_core::TPane_Framework {
 public:
  intptr_t Perform(QWidget*, int32_t index, intptr_t, intptr_t parameter) override {
    if (index == app_core::VLDR_MESSAGE_RELOAD_RSK) {
      const auto& keys = *reinterpret_cast<const app_core::TReload_RSK_Record*>(parameter);
      line("broadcast reload_rsk " + std::to_string(keys.Engine_Work) + " " + foundation::Data_Kind_Name(keys.Kind) +
           " " + std::to_string(keys.First_Key) + " " + std::to_string(keys.Last_Key));
    }
    return 0;
  }
  bool Post(QWidget*, int32_t, intptr_t, intptr_t) override { return false; }
  std::vector<QWidget*> Document_Windows() const override { return {}; }
  QWidget* Current_Tab_Window() const override { return nullptr; }
  QWidget* Last_Activated_Pane() const override { return nullptr; }
  void Clear_Last_Activated_Pane() override {}
  QWidget* Last_Active_Pane() const override { return nullptr; }
  QWidget* Macro_Dialog_Pane() const override { return nullptr; }
  void Leave_Control(QWidget*) override {}
  void Remove_Dispatcher_Links(QWidget*) override {}
  QWidget* Add_Window_Page(QWidget*, const std::string&, bool) override { return nullptr; }
  int32_t Open_Window_Count() const override { return 0; }
};

// The program's message box, as lines.
class Tprinted_box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&,
                           bool, int32_t kind, bool&, int32_t) override {
    line("message " + std::to_string(help_context) + " " + in_quotes(text));
    return kind == app_core::BOX_OK ? app_core::RESULT_OK : app_core::RESULT_YES;
  }
};

class Tprinted_notices final : public app_core::TWork_Change_Notices {
 public:
  void Announce_Work_Change(int32_t work) override { line("notice change " + std::to_string(work)); }
  void Announce_Work_Shown(int32_t work) override { line("notice shown " + std::to_string(work)); }
};

int plain_box(const char* text, const char*, uint32_t) {
  line(std::string("box ") + in_quotes(text));
  return platform::IDOK;
}

std::string record_text(const app_core::TStartup_Record& r) {
  return "placement " + std::to_string(r.Placement) + " window " + std::to_string(r.Window_Type) + " (" +
         app_core::Window_Kind_Name(r.Window_Type) + ") category " + in_quotes(r.Category) + " group " + in_quotes(r.Group) +
         " menu " + in_quotes(r.Menu_Text) + " bitmap " + in_quotes(r.Bitmap_Name) + " count " +
         std::to_string(r.Bitmap_Count) + " enabled " + in_quotes(r.Enabled_Hint) + " disabled " +
         in_quotes(r.Disabled_Hint) + " class " + std::to_string(r.Script_Class);
}

void dump_entry(int32_t index, TReference_Work_Info& e) {
  line("entry " + std::to_string(index));
  line("  name " + in_quotes(e.Full_Name()));
  line("  short_name " + in_quotes(e.Short_Name()));
  const std::string file = e.File_Name();
  line("  file " + in_quotes(file.substr(file.find_last_of("\\/") + 1)));
  line("  language " + in_quotes(e.Language()));
  std::string kinds;
  for (int kind = 1; kind < foundation::DATA_KIND_COUNT; ++kind)
    if (e.Has_Kind(uint8_t(kind))) kinds += std::string(" ") + foundation::Data_Kind_Name(uint8_t(kind));
  line("  kinds" + kinds);
  line("  main_kind " + std::string(foundation::Data_Kind_Name(e.Main_Data_Kind())));
  std::string related;
  for (const std::string& name : e.Related_Works()) related += " " + in_quotes(name);
  line("  related" + related);
  line("  hidden " + yes_no(e.Hidden()) + " listed " + yes_no(e.Is_Listed()) + " read_only " +
       yes_no(e.Is_Read_Only()) + " active " + yes_no(e.Is_Active()));
  line("  sort_weight " + std::to_string(e.Sort_Weight()) + " commentary_participation " +
       yes_no(e.Commentary_Participation()) + " auto_highlight " + yes_no(e.Auto_Highlight()));
  std::string bytes;
  for (int kind = 0; kind < foundation::DATA_KIND_COUNT; ++kind) {
    const uint8_t byte = e.Participation_Byte(uint8_t(kind));
    if (byte != 255) bytes += " " + std::string(foundation::Data_Kind_Name(uint8_t(kind))) + "=" + std::to_string(byte);
  }
  line("  participation" + bytes);
  line("  version " + in_quotes(e.Version_Text()));
  const int32_t count = e.Startup_Record_Count();
  line("  records " + std::to_string(count));
  // Install information is keyed by standard category: the keys without a record give the
  // entry's default record (or none), shown once.
  app_core::TStartup_Record record;
  int32_t defaults = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (e.General_Flag() && !e.Has_Install_Information(uint32_t(i))) {
      ++defaults;
      continue;
    }
    e.Startup_Record(i, record);
    line("  record " + std::to_string(i) + " " + record_text(record));
  }
  if (count == 0 || defaults > 0) {
    e.Startup_Record(count == 0 ? 0 : count, record);
    line("  default_record " + (record.Category.empty() ? std::string("none") : record_text(record)));
  }
  // Reading the records may file the work under further category keywords.
  line("  categories " + in_quotes(e.Categories()));
}

void dump() {
  app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  line("works " + std::to_string(catalogue.Count()));
  for (int32_t i = 0; i < catalogue.Count(); ++i) dump_entry(i, *catalogue.Get_Item(i));
}

TReference_Work_Info* find_work(const std::string& short_name) {
  app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  for (int32_t i = 0; i < catalogue.Count(); ++i)
    if (catalogue.Get_Item(i)->Short_Name() == short_name) return catalogue.Get_Item(i);
  return nullptr;
}

uint8_t kind_of(const std::string& name) { return foundation::Find_Data_Kind(name); }

// Collects the plain text a render hands over, paragraphs joined by one blank (or ended with a
// line end, as the display's buffer ends them).
class Tplain_renderer final : public Trender_interface_api {
 public:
  explicit Tplain_renderer(bool line_ends = false) : line_ends_(line_ends) {}
  std::string text;
  TUEC add_text(char* t, uint32_t length) override {
    if (t) text.append(t, length);
    return TUEC{0, 0};
  }
  void end_paragraph() override {
    if (line_ends_)
      text += "\r\n";
    else if (!text.empty() && text.back() != ' ')
      text += ' ';
  }
  void add_alignment(Talignment) override {}
  void add_bitmap_index(int32_t, uint32_t) override {}
  void add_break() override {}
  TUEC add_eol() override { return TUEC{0, 0}; }
  void add_horizontal_line() override {}
  void add_hot_spot(const tagRECT*, const Tuint_array_api_base*) override {}
  void add_hyphen() override {}
  TUEC add_tab() override { return TUEC{0, 0}; }
  void add_tag(Ttag) override {}
  void begin_paragraph(const Tparagraph_style_api*) override {}
  void end_blink() override {}
  void end_block(bool) override {}
  void end_strikethrough(int32_t) override {}
  int32_t get_version() override { return 2; }
  void render_complete() override {}
  void set_alignment(Talignment) override {}
  void set_background_color(uint32_t) override {}
  void set_center_tag(Ttag) override {}
  void set_color(uint32_t) override {}
  void set_direction(int32_t) override {}
  void set_scale(int32_t, int32_t) override {}
  void set_style(const Tcharacter_style_api*) override {}
  void start_blink() override {}
  void start_block(const Tnested_block_style*) override {}
  void start_strikethrough(int32_t) override {}
  void add_embedding(Tembedding_id, char*) override {}
  void add_page(int32_t) override {}

 private:
  bool line_ends_;
};

// The texts of keys as the program's display gives them, plain: a text section iterator over the
// work and the section, set to the key and rendered step by step to its end, every key one
// paragraph.
class Tplain_work_texts final : public app_core::TWork_Text_Renderer {
 public:
  std::string Render_Text(int32_t engine_index, uint32_t section, uint32_t key) override {
    if (engine_index < 0) return std::string();
    Tsection_iterator_api* iterator = app_core::Get_Engine().section_iterator(uint32_t(engine_index), section);
    if (!iterator) return std::string();
    Tplain_renderer text(true);
    iterator->api_set_paragraph_key_synch(true);
    iterator->api_set_key_range(Tkey_range(key, key));
    iterator->api_set_key(key);
    for (bool more = iterator->api_move_to_first(); more; more = iterator->api_move_to_next())
      iterator->api_render(&text, false);
    app_core::Destroy_Engine_Object(iterator);
    return text.text;
  }
};

void embedded(TReference_Work_Info& e) {
  const app_core::TRSK_List* list = e.Embedded_Content_List();
  line("embedded " + (list ? std::to_string(list->Count()) : std::string("none")));
  // The list holds one record per key of the section, in key order.
  uint32_t key = e.First_Key_Of(SECTION_EMBEDDED_CONTENT);
  for (int32_t i = 0; list && i < list->Count(); ++i, key = e.Next_Key_Of(SECTION_EMBEDDED_CONTENT, key)) {
    app_core::TRSK_Record record;
    list->Get_Record(i, record);
    const std::string text = e.Render_Text(SECTION_EMBEDDED_CONTENT, key);
    const std::string shown = foundation::Edit_Text(foundation::Edit_Text(text, foundation::ES_DROP_CONTROLS),
                                                    foundation::ES_DROP_LEADING | foundation::ES_DROP_TRAILING);
    line("place " + in_quotes(shown) + " -> " +
         foundation::Data_Kind_Name(record.Kind) + " " + std::to_string(int32_t(record.Key)) + " " +
         std::to_string(int32_t(record.First)) + " | " + e.Key_As_Text(record.Kind, int32_t(record.Key)) + " | " +
         e.Key_As_Text(record.Kind, int32_t(record.First)));
  }
}

void round_trips(TReference_Work_Info& e, uint32_t seed, uint32_t count) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  std::vector<uint32_t> keys;
  for (uint32_t book = bible.First_Bible_Book(); book <= bible.Last_Bible_Book(); ++book) {
    const std::string name = bible.Book_As_String(book, 0);
    if (name.empty()) continue;
    for (uint32_t chapter = 1; chapter <= bible.Chapters_In_Book(book); ++chapter)
      keys.push_back(bible.Parse_Reference(name + " " + std::to_string(chapter) + ":1"));
  }
  const uint32_t first = bible.First_Verse(), last = bible.Last_Verse();
  std::mt19937 random(seed);
  for (uint32_t i = 0; i < count; ++i) keys.push_back(first + random() % (last - first + 1));
  uint32_t mismatches = 0;
  for (uint32_t key : keys) {
    const std::string text = e.Key_As_Text(foundation::DK_Bible, int32_t(key));
    const int32_t back = e.Key_Of_Text(text, foundation::DK_Bible);
    if (back != int32_t(key)) {
      ++mismatches;
      line("mismatch " + std::to_string(key) + " " + in_quotes(text) + " " + std::to_string(back));
    }
  }
  line("round_trips " + std::to_string(keys.size()) + " mismatches " + std::to_string(mismatches));
}

void temporary(const std::string& file) {
  Treference_work_manager_api_base* manager = app_core::Get_Engine().get_reference_work_manager_global();
  const uint32_t before = manager->api_count();
  const uint32_t index = manager->api_install_reference_work(file.c_str());
  if (index == 0xFFFFFFFFu) {
    line("temporary not installed");
    return;
  }
  const uint32_t installed = manager->api_count();
  app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  TReference_Work_Info* entry = TReference_Work_Info::Create(int32_t(index));
  catalogue.Add(entry);
  entry->Mark_Temporary();
  entry->Attach_Work();
  entry->Attach_Work();
  entry->Detach_Work();
  const bool present_after_one = std::filesystem::exists(file);
  entry->Detach_Work();
  line("temporary works " + std::to_string(before) + "->" + std::to_string(installed) + "->" +
       std::to_string(manager->api_count()) + " after_first_release " + (present_after_one ? "present" : "deleted") +
       " file " + (std::filesystem::exists(file) ? "present" : "deleted") + " hidden " + yes_no(entry->Hidden()) +
       " engine_work " + yes_no(entry->Has_Engine_Work()));
}

// Carries out the commands; false for a wrong command line.
bool run_commands(const std::vector<std::string>& args) {
  if (args.empty()) {
    dump();
    return true;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& command = args[i];
    auto need = [&](size_t n) { return i + n < args.size(); };
    auto work = [&](const std::string& name) {
      TReference_Work_Info* e = find_work(name);
      if (!e) std::fprintf(stderr, "catalogue_dump: no work %s\n", name.c_str());
      return e;
    };
    if (command == "--dump") {
      dump();
    } else if ((command == "--hide" || command == "--show") && need(1)) {
      TReference_Work_Info* e = work(args[++i]);
      if (!e) return false;
      e->Set_Hidden(command == "--hide");
    } else if (command == "--participate" && need(3)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      e->Set_Participation(kind_of(args[i + 2]), args[i + 3] == "1");
      i += 3;
    } else if (command == "--commentary" && need(2)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      e->Set_Commentary_Participation(args[i + 2] == "1");
      i += 2;
    } else if (command == "--key" && need(3)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      const uint8_t kind = kind_of(args[i + 2]);
      const int32_t key = e->Key_Of_Text(args[i + 3], kind);
      line("key " + in_quotes(args[i + 3]) + " -> " + std::to_string(key) + " -> " + in_quotes(e->Key_As_Text(kind, key)));
      i += 3;
    } else if (command == "--verse-key" && need(2)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      line("verse_key " + in_quotes(args[i + 2]) + " -> " + std::to_string(e->Verse_Key(args[i + 2])));
      i += 2;
    } else if (command == "--has-note" && need(3)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      const uint32_t key = app_core::Bible_Info().Parse_Reference(args[i + 3]);
      line("has_note " + args[i + 2] + " " + in_quotes(args[i + 3]) + " " +
           yes_no(e->Has_Note(key == 0xFFFFFFFFu ? -1 : int32_t(key), kind_of(args[i + 2]))));
      i += 3;
    } else if (command == "--general-text" && need(2)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      e->Set_General_Text(args[i + 2]);
      line("general_text " + std::to_string(e->Last_Compile_Result()[0]) + " " +
           std::to_string(e->Last_Compile_Result()[1]) + " has_text " + yes_no(e->Has_Data_Of(SECTION_GENERAL_TEXT, 0)));
      i += 2;
    } else if (command == "--topics" && need(2)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      std::unique_ptr<app_core::TTopic_List> topics(e->Sorted_Topic_List(uint8_t(args[i + 2] == "1")));
      std::string names;
      for (int32_t t = 0; t < topics->Count(); ++t) names += (t ? " | " : " ") + topics->Strings(t);
      line("topics " + std::to_string(topics->Count()) + ":" + names);
      i += 2;
    } else if (command == "--outline-range" && need(3)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      line("outline_range " + args[i + 2] + " " + args[i + 3] + " " +
           in_quotes(e->Outline_Path_Range(uint32_t(std::stoul(args[i + 2])), uint32_t(std::stoul(args[i + 3])))));
      i += 3;
    } else if (command == "--compile" && need(4)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      const bool done = e->Compile_Key(kind_of(args[i + 2]), uint32_t(std::stoul(args[i + 3])), args[i + 4]);
      line("compile " + yes_no(done) + " " + std::to_string(e->Last_Compile_Result()[0]) + " " +
           std::to_string(e->Last_Compile_Result()[1]));
      i += 4;
    } else if (command == "--delete" && need(3)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      line("delete " + yes_no(e->Delete_Key(kind_of(args[i + 2]), uint32_t(std::stoul(args[i + 3])))));
      i += 3;
    } else if (command == "--last-key" && need(2)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      const uint8_t kind = kind_of(args[i + 2]);
      line("last_key " + args[i + 2] + " " + std::to_string(int32_t(e->Last_Key_Of(foundation::Data_Kind_Section(kind)))) +
           " " + std::to_string(int32_t(e->Last_Key(kind))));
      i += 2;
    } else if (command == "--render-key" && need(3)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      Tplain_renderer renderer;
      e->Render_Key(kind_of(args[i + 2]), uint32_t(std::stoul(args[i + 3])), &renderer, false);
      line("render " + args[i + 2] + " " + args[i + 3] + " -> " + in_quotes(renderer.text));
      i += 3;
    } else if (command == "--round-trips" && need(3)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      round_trips(*e, uint32_t(std::stoul(args[i + 2])), uint32_t(std::stoul(args[i + 3])));
      i += 3;
    } else if (command == "--find" && need(1)) {
      const std::string& text = args[++i];
      line("find " + in_quotes(text) + " -> " + std::to_string(app_core::Find_Reference_Work(text)) + " short -> " +
           std::to_string(app_core::Find_Reference_Work_By_Short_Name(text)));
    } else if (command == "--source-names") {
      line("source_names " + in_quotes(app_core::Greek_Interlinear_Name()) + " " +
           in_quotes(app_core::Greek_Strongs_Interlinear_Name()) + " " + in_quotes(app_core::Greek_Transliterated_Name()) +
           " " + in_quotes(app_core::Hebrew_Interlinear_Name()));
    } else if (command == "--remove" && need(1)) {
      TReference_Work_Info* e = work(args[++i]);
      if (!e) return false;
      const int32_t result = app_core::Remove_Reference_Work(e->Catalogue_Index(), true);
      line("remove " + args[i] + " -> " + std::to_string(result) + " listed " + yes_no(e->Is_Listed()));
    } else if (command == "--bibles" && need(1)) {
      for (const std::string& text : Bible_Shelf_Lines(args[++i])) line(text);
    } else if (command == "--search" && need(3)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      app_core::TSearch_Hit_List hits;
      e->Search(kind_of(args[i + 2]), 0, 0xFFFFFFFFu, args[i + 3], false, hits, 0xFFFFFFFFu);
      line("search " + in_quotes(args[i + 3]) + " " + std::to_string(hits.Count()));
      i += 3;
    } else if (command == "--pathmark" && need(5)) {
      TReference_Work_Info* e = work(args[i + 1]);
      TReference_Work_Info* source = work(args[i + 3]);
      if (!e || !source) return false;
      const uint8_t kind = kind_of(args[i + 2]), source_kind = kind_of(args[i + 4]);
      const int32_t key = source->Key_Of_Text(args[i + 5], source_kind);
      app_core::TSearch_Hit_List hits;
      const bool found = e->Pathmark_Search_Work(kind, source->Catalogue_Index(), source_kind, {uint32_t(key)}, hits,
                                                 0xFFFFFFFFu);
      std::string text = "pathmark " + in_quotes(args[i + 5]) + " " + yes_no(found) + " " + std::to_string(hits.Count());
      for (uint32_t h = 0; h < hits.Count(); ++h) {
        std::unique_ptr<Tsection_hit_base> hit(hits.Get_Hit(h));
        text += " | " + e->Key_As_Text(foundation::Section_Data_Kind(hit->section()), int32_t(hit->key()));
      }
      line(text);
      i += 5;
    } else if (command == "--pathmark-text" && need(3)) {
      // Whether the topics named in a text have Pathmarks in the work's section of the kind.
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      line("pathmark_text " + args[i + 2] + " " + in_quotes(args[i + 3]) + " " +
           yes_no(e->Pathmark_Available(kind_of(args[i + 2]), args[i + 3])));
      i += 3;
    } else if (command == "--reference-list" && need(4)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      const uint8_t kind = kind_of(args[i + 2]);
      const int32_t key = e->Key_Of_Text(args[i + 3], kind);
      Ttag range{};
      range.offset = uint32_t(std::stoul(args[i + 4]));
      Tbible_reference_list_api* list = e->Reference_List(kind, uint32_t(key), range);
      std::string text = "reference_list " + in_quotes(args[i + 3]) + " " + args[i + 4];
      if (!list) text += " none";
      else {
        text += " " + std::to_string(list->count()) + " " +
                in_quotes(list->get_as_string(app_core::Bible_Info().Default_Abbreviation_Style()));
        app_core::Destroy_Engine_Object(list);
      }
      line(text);
      i += 4;
    } else if (command == "--cross-references" && need(3)) {
      TReference_Work_Info* e = work(args[i + 1]);
      if (!e) return false;
      const uint8_t kind = kind_of(args[i + 2]);
      Tbible_reference_list_api* source = e->Reference_List(foundation::DK_Bible, app_core::Parse_Bible_Reference(args[i + 3]), Ttag{});
      std::unique_ptr<app_core::TSearch_Hit_List> hits(e->Cross_References(source, kind));
      app_core::Destroy_Engine_Object(source);
      std::string text = "cross_references " + in_quotes(args[i + 3]) + " " + std::to_string(hits->Count());
      for (uint32_t h = 0; h < hits->Count(); ++h) {
        std::unique_ptr<Tsection_hit_base> hit(hits->Get_Hit(h));
        text += " | " + e->Key_As_Text(foundation::Section_Data_Kind(hit->section()), int32_t(hit->key()));
      }
      line(text);
      i += 3;
    } else if (command == "--embedded" && need(1)) {
      TReference_Work_Info* e = work(args[++i]);
      if (!e) return false;
      embedded(*e);
    } else if (command == "--guess" && need(1)) {
      const std::string& text = args[++i];
      line("guess " + in_quotes(text) + " -> " + foundation::Data_Kind_Name(app_core::Guess_Reference_Kind(text)) +
           " completed " + in_quotes(app_core::Complete_Bible_Reference(text)));
    } else if (command == "--temporary" && need(1)) {
      temporary(args[++i]);
    } else {
      return false;
    }
  }
  return true;
}

void unload() {
  app_core::Unload_Engine();
  app_core::Finalize_Globals();
  foundation::Program_Units_Stop();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  foundation::Set_Process_Command_Line(foundation::Command_Line_Text({foundation::Program_File_Name()}));
  if (!foundation::Program_Units_Start()) return 0;
  Tprinted_box box;
  Twindow_kind_templates templates;
  Tprinted_broadcasts broadcasts;
  Tprinted_notices notices;
  Tplain_work_texts work_texts;
  app_core::Set_Work_Text_Renderer(&work_texts);
  app_core::Set_Program_Message_Carrier(&broadcasts);
  app_core::Set_Pane_Framework(&broadcasts);
  app_core::Set_Work_Change_Notices(&notices);
  app_core::Set_Message_Box_Face(&box);
  app_core::Set_Script_Class_Registry(&templates);
  platform::set_message_box_handler(plain_box);
  int result = 0;
  try {
    app_core::Create_Global_Managers();
    app_core::Application_Logger().Set_Buffering(false);
    app_core::Load_Reference_Work_List();
  } catch (const std::exception& e) {
    line("failed " + in_quotes(e.what()));
    result = 1;
  }
  if (result == 0) {
    try {
      if (!run_commands(args)) {
        std::fprintf(stderr, "usage: catalogue_dump [--dump | --hide WORK | --show WORK | ...] (see the source)\n");
        result = 2;
      }
    } catch (const std::exception& e) {
      line("exception " + in_quotes(e.what()));
      result = 3;
    }
  }
  if (result != 1) foundation::VAK_Set_Flag("\\Software\\Larkmoor\\Kavrel\\Clean");
  unload();
  app_core::Set_Script_Class_Registry(nullptr);
  app_core::Set_Program_Message_Carrier(nullptr);
  app_core::Set_Pane_Framework(nullptr);
  app_core::Set_Work_Change_Notices(nullptr);
  app_core::Set_Message_Box_Face(nullptr);
  app_core::Set_Work_Text_Renderer(nullptr);
  return result;
}
