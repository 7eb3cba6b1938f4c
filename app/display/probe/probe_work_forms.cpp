#include "probe_work_forms.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/search_hit_list.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/buffer_render_interface.h"
#include "app_display/render_interface.h"
#include "app_display/search_source.h"
#include "app_display/tag_targets.h"
#include "app_display/tagged_source_renderer.h"
#include "app_display/text_section_iterator.h"
#include "app_core/engine_accessor.h"
#include "engine_store/reference_work.h"
#include "probe_keys.h"
#include "app_display/source_renderer.h"
#include "charsets/charsets.h"
#include "engine_api/creator.h"
#include "engine_navigate/section_iterator_api.h"
#include "engine_refs/sections.h"
#include "foundation/data_kinds.h"
#include "probe_client.h"
#include "probe_common.h"
#include "section_ids/section_ids.h"

namespace {

std::string utf8(const std::string& bytes) { return charsets::to_utf8(charsets::Tcharset::windows_1252, bytes); }

// Line ends and backslashes written so that one text stays on one line.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

class Tprobe_prompts final : public display::TSource_Export_Prompts {
 public:
  explicit Tprobe_prompts(display::TOverwrite_Answer answer) : answer_(answer) {}
  void Show_Message(const std::string& text, int32_t) override {
    std::fprintf(stderr, "message: %s\n", utf8(text).c_str());
  }
  display::TOverwrite_Answer Ask_Overwrite(const std::string& file) override {
    std::fprintf(stderr, "overwrite? %s\n", file.c_str());
    return answer_;
  }

 private:
  display::TOverwrite_Answer answer_;
};

// The engine's source text of a position: its paragraphs, each on a line of its own, with the
// pieces of text the engine sends one after the other.
class Tsource_capture final : public display::TRender_Interface_Plus {
 public:
  TUEC add_text(char* text, uint32_t length) override {
    if (text) this->text.append(text, length == 0xFFFFFFFFu ? std::strlen(text) : length);
    return {0, 0};
  }
  void begin_paragraph(const Tparagraph_style_api*) override { text += '\n'; }
  std::string text;
};

// The catalogue index of the work named (a file installed alone, or a name); -1.
int32_t find_work(Tprobe_client& client, const std::string& name) {
  const bool file = name.find_first_of("/.") != std::string::npos;
  uint32_t id = 0xFFFFFFFFu;
  if (file) id = client.install(name);
  app_core::Load_Reference_Work_List();
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  for (int32_t i = 0; i < list.Count(); ++i) {
    app_core::TReference_Work_Info* entry = list.Get_Item(i);
    if (!entry) continue;
    if (file ? uint32_t(entry->Engine_Index()) == id : (entry->Short_Name() == name || entry->Work_Name() == name))
      return i;
  }
  return -1;
}

int export_work(int32_t work, const std::string& folder, display::TOverwrite_Answer answer) {
  const app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(work);
  const std::string file = folder + "/" + entry.Short_Name() + ".KTX";
  Tprobe_prompts prompts(answer);
  if (!display::Render_Source_Definitions(file, work, prompts)) return fail("the export to " + file + " failed");
  std::printf("exported %s\n", file.c_str());
  return 0;
}

int render_all(int32_t work) {
  const app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(work);
  Tcreator& engine = app_core::Get_Engine();
  for (uint32_t section = 0; section < SECTION_COUNT; ++section) {
    app_core::Tengine_owned<Tsection_api> kind(engine.section(section));
    if (!kind || !kind->api_is_text() || !entry.Has_Section(section)) continue;
    app_core::Tengine_owned<Tsection_iterator_api> plain(
        engine.section_iterator(uint32_t(entry.Engine_Index()), section));
    app_core::Tengine_owned<Tsection_iterator_api> source(
        engine.section_iterator(uint32_t(entry.Engine_Index()), section));
    if (!plain || !source) continue;
    // Keys in the iterator's order, each with its paragraphs' texts.
    std::vector<uint32_t> order;
    std::map<uint32_t, std::string> plain_texts, source_texts;
    std::unique_ptr<display::TBuffer_Render_Interface> buffer;
    uint32_t current = 0xFFFFFFFFu;
    auto finish = [&] {
      if (buffer) {
        buffer->render_complete();
        plain_texts[current] += buffer->Get_Text();
      }
      buffer.reset();
    };
    for (bool more = plain->api_move_to_first(); more; more = plain->api_move_to_next()) {
      const uint32_t key = plain->api_get_key();
      if (key != current) {
        finish();
        current = key;
        if (!plain_texts.count(key)) order.push_back(key);
        buffer = std::make_unique<display::TBuffer_Render_Interface>();
        buffer->Plain = false;
      }
      plain->api_render(buffer.get(), false);
    }
    finish();
    for (bool more = source->api_move_to_first(); more; more = source->api_move_to_next()) {
      Tsource_capture capture;
      source->api_render(&capture, true);
      source_texts[source->api_get_key()] += capture.text;
    }
    for (uint32_t key : order) {
      std::printf("key %u %u\nplain %s\nsource %s\n", section, key, escaped(utf8(plain_texts[key])).c_str(),
                  escaped(utf8(source_texts[key])).c_str());
    }
  }
  return 0;
}

// Messages of the searches go to standard error.
class Tprobe_message_box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t kind,
                           bool&, int32_t) override {
    std::fprintf(stderr, "message: %s\n", utf8(text).c_str());
    return kind;
  }
};

// The key's tagged source. Tags resolve to their targets as a pane's iterator resolves them.
int tagged(int32_t work, const std::string& range) {
  const app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(work);
  Tcreator& engine = app_core::Get_Engine();
  app_core::Tengine_owned<Treference_work_api_base> engine_work(engine.reference_work(uint32_t(entry.Engine_Index())));
  if (!engine_work) return fail("no work");
  const std::vector<Tkey> keys = keys_of(engine, range, *engine_work);
  if (keys.empty()) return fail("\"" + range + "\" names no key");
  Tsection_iterator_api* iterator = engine.section_iterator(uint32_t(entry.Engine_Index()), keys[0].section);
  if (!iterator) return fail("no text");
  // Strong's numbers and topics lead to the first category of their kind that lists a work; the
  // probe files the catalogue's lexicons and encyclopedias the way the bookshelf does at start.
  for (const uint8_t kind : {foundation::DK_Lexicon, foundation::DK_Encyclopedia}) {
    const int32_t category = app_core::Category_List().Add_Category(false, kind == foundation::DK_Lexicon ? "LEXICONS" : "ENCYCLOPEDIAS", kind);
    const app_core::TReference_Work_List& list = app_core::Reference_Work_List();
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Get_Item(i)->Has_Kind(kind))
        app_core::Category_List().Get_Item(category)->Bookshelf->Add_Entry(i, kind, 0, 0, list.Get_Item(i)->Short_Name());
  }
  // Owns the engine iterator, which the loop below steps itself.
  display::TText_Section_Iterator shown(work, iterator);
  display::TKavrel_Render_Interface markup(work, [&shown](const Ttag& tag, int32_t& target, uint8_t& kind, int32_t& key) {
    const display::TTag_Target to = display::Resolve_Tag(shown, tag);
    target = to.Work;
    kind = to.Kind;
    key = to.Key;
    return to.Key >= 0;
  });
  iterator->api_set_paragraph_key_synch(true);
  iterator->api_set_key_range(Tkey_range(keys[0].key, keys[0].key));
  for (bool more = iterator->api_move_to_first(); more; more = iterator->api_move_to_next())
    if (iterator->api_get_key() == keys[0].key) iterator->api_render(&markup, false);
  markup.render_complete();
  std::printf("%s\n", utf8(markup.Get_Text()).c_str());
  return 0;
}

// The hits of a query over the work's main text, or of a Strong's search between two references.
int search(int32_t work, const std::string& query, const std::vector<std::string>& strongs) {
  const app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(work);
  Tprobe_message_box box;
  app_core::Set_Message_Box_Face(&box);
  // The work's main text: the first of these kinds it has.
  uint8_t kind = 0;
  for (uint8_t k : {foundation::DK_Bible, foundation::DK_Commentary_Verse, foundation::DK_Lexicon,
                    foundation::DK_Dictionary, foundation::DK_Encyclopedia, foundation::DK_Book,
                    foundation::DK_Englishmans})
    if (kind == 0 && entry.Has_Kind(k)) kind = k;
  std::unique_ptr<app_core::TSearch_Hit_List> hits(
      strongs.empty() ? display::Search_Work(entry.Work_Name(), kind, 0, uint32_t(-2), query, false, 0)
                      : display::Strongs_Search(query, entry.Work_Name(), strongs[0], strongs[1]));
  app_core::Set_Message_Box_Face(nullptr);
  if (!hits) return fail("no search");
  std::printf("query %s\n", escaped(utf8(hits->Query_Text())).c_str());
  for (uint32_t i = 0; i < hits->Count(); ++i) std::printf("%s\n", utf8(hits->Hit_Text(i, 0)).c_str());
  std::printf("hits %u\n", hits->Count());
  return 0;
}

}  // namespace

bool Is_Work_Form_Command(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string command = argv[1];
  return command == "--export" || command == "--tagged" || command == "--search" || command == "--render-all";
}

int Run_Work_Form_Command(int argc, char** argv) {
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  display::TOverwrite_Answer answer = display::TOverwrite_Answer::No;
  size_t needed = command == "--render-all" ? 1 : 2;
  if (command == "--export" && args.size() == 4 && args[2] == "--overwrite") {
    static const std::map<std::string, display::TOverwrite_Answer> kAnswers = {
        {"yes", display::TOverwrite_Answer::Yes},           {"no", display::TOverwrite_Answer::No},
        {"yes-all", display::TOverwrite_Answer::Yes_To_All}, {"no-all", display::TOverwrite_Answer::No_To_All},
        {"cancel", display::TOverwrite_Answer::Cancel}};
    const auto found = kAnswers.find(args[3]);
    if (found == kAnswers.end()) return fail("--overwrite takes yes, no, yes-all, no-all or cancel");
    answer = found->second;
    needed = 4;
  }
  std::vector<std::string> strongs;
  if (command == "--search" && args.size() == 5 && args[2] == "--strongs") {
    strongs = {args[3], args[4]};
    needed = 5;
  }
  if (args.size() != needed) return fail("usage: display_probe " + command + (needed == 1 ? " WORK" : " WORK ARGUMENT"));
  const std::string& name = args[0];
  const bool file = name.find_first_of("/.") != std::string::npos;
  Tprobe_client client;
  std::string error;
  if (!client.start(error, !file)) return fail(error);
  app_core::Use_Engine(&client.creator());
  int status = 2;
  try {
    app_core::Create_Global_Managers();
    const int32_t work = find_work(client, name);
    if (work < 0) {
      status = fail("no work " + name);
    } else if (command == "--export") {
      status = export_work(work, args[1], answer);
    } else if (command == "--render-all") {
      status = render_all(work);
    } else if (command == "--tagged") {
      status = tagged(work, args[1]);
    } else if (command == "--search") {
      status = search(work, args[1], strongs);
    }
  } catch (const std::exception& e) {
    status = fail(std::string("failed: ") + e.what());
  }
  std::fflush(stdout);
  app_core::Reference_Work_List().Forget();
  app_core::Finalize_Globals();
  app_core::Use_Engine(nullptr);
  return status;
}
