#pragma once
// The renderer's fixture for tests: a settings work with the internal styles
// the labels use, and the work "Fixture" ("FIX") with a name in every names
// section, paragraph and text types, dates and footnote sets, registered with
// the engine's manager; and one record of every kind of code over those names.
// The renderer's goldens come from these records, and the text compiler reads
// their view-source text back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_refs/bible_info.h"
#include "engine_render/renderer.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace renderer_fixture {

std::string u32s(const std::vector<uint32_t>& values);

template <class Type>
std::string record_of(const Type& type) {
  Tblob_base* blob = _create_blob(0, 64);
  type.store(blob);
  std::string bytes(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
  blob->DestroySelf();
  return bytes;
}

void add_names(Tmemory_reference_work* work, uint32_t section, const std::vector<std::string>& names);
inline uint32_t verse(const char* text) { return BibleInfo.verse(text); }
inline uint32_t chapter(const char* text) { return BibleInfo.chapter(text); }

class Trenderer_fixture {
 public:
  Trenderer_fixture();
  virtual ~Trenderer_fixture();

  Tmemory_reference_work* add(const std::string& file, const std::string& full, const std::string& brief);
  uint32_t settings_id(Tmemory_reference_work* w) const;
  template <class Fill>
  static void text_type(Tmemory_reference_work* w, const std::string& name, Fill fill) {
    Ttext_type t;
    fill(t);
    add_names(w, SECTION_TEXT_TYPE_NAMES, {name});
    w->put(SECTION_TEXT_TYPES, w->string_table(SECTION_TEXT_TYPE_NAMES)->index(name.c_str()), record_of(t));
  }
  template <class Fill>
  static void paragraph_type(Tmemory_reference_work* w, const std::string& name, Fill fill) {
    Tparagraph_type p;
    fill(p);
    add_names(w, SECTION_PARAGRAPH_TYPE_NAMES, {name});
    w->put(SECTION_PARAGRAPH_TYPES, w->string_table(SECTION_PARAGRAPH_TYPE_NAMES)->index(name.c_str()), record_of(p));
  }

  static uint32_t tok(uint32_t range, uint32_t index) { return UintConverter->encoded(range, index); }
  static uint32_t ctl(uint32_t code) { return tok(CONTROL, code); }
  static uint32_t par(uint32_t value) { return tok(PARAMETER, value); }
  static uint32_t word(uint32_t local) { return tok(LOCAL_WORDS, local); }

  // The JSON lines of a render.
  std::string json(const std::vector<uint32_t>& codes, bool view_source, uint32_t unmerged = 0);
  // The text of a render (tabs and line ends as blanks, no markup).
  std::string text(const std::vector<uint32_t>& codes, bool view_source);
  Tnumeric_array_base* array(const std::vector<uint32_t>& codes);
  // Every "op" of the lines, in order, with the members that matter here.
  static std::vector<std::string> lines_with(const std::string& lines, const std::string& part) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = lines.substr(start, end - start);
      if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
  }

  Tengine_test_environment env;
  std::vector<Tmemory_reference_work*> works;
  std::vector<uint32_t> ids;
  Tmemory_reference_work* settings = nullptr;
  Tmemory_reference_work* work = nullptr;
  uint32_t id = NO_REFERENCE_WORK;
  Tnumeric_array_base* codes_ = nullptr;
};

struct Trecord_case {
  const char* name;
  std::vector<uint32_t> codes;
};

// One record of every kind of code, over the names of the fixture work.
std::vector<Trecord_case> record_cases();

}  // namespace renderer_fixture
