// The creator's service operations: the build tools of the compiler front end, the compilers,
// the Strong's number of a word, the Bible context of a place, the clean-up of empty study
// notes, and date ranges with the works' date keys.
#include <cstring>
#include <memory>
#include <string>

#include "creator_guard.h"
#include "engine_api/creator.h"
#include "engine_api/date_key.h"
#include "engine_api/exceptions.h"
#include "engine_api/list_api.h"
#include "engine_render/interlinear.h"
#include "engine_store/embedded_content.h"
#include "engine_kvcomp/adapters.h"
#include "engine_kvcomp/api_text_work.h"
#include "engine_refs/dates.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "engine_optimize/optimize.h"
#include "engine_source_tools/pp.h"
#include "engine_source_tools/verify.h"
#include "engine_store/build_static.h"
#include "engine_store/presearch.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "platform/paths.h"
#include "section_ids/section_ids.h"

using creator_detail::EXCEPTION_PAIR;
using creator_detail::guarded;
using creator_detail::guarded_void;

namespace {

// The status display of a tool run without one: it hears nothing and never stops the tool.
class Tsilent_status final : public Tquiet_status_display {};

Tstatus_display& display_or_silent(Tstatus_display* status) {
  static Tsilent_status silent;
  return status ? *status : silent;
}

std::string text_or_empty(const char* text) { return text ? text : ""; }

// The Strong's number at word offset `offset` of key k in the Englishman's section of work r:
// its number text without the testament, "?" when the record has none there.
std::string englishmans_strongs(uint32_t r, uint32_t k, uint32_t offset) {
  Treference_work work(r);
  Tapi_text_work text(&work);
  struct Tdestroy {
    void operator()(Toffset_converter_base* p) const { p->DestroySelf(); }
  };
  std::unique_ptr<Toffset_converter_base, Tdestroy> converter(
      offsetconv(r, SECTION_ENGLISHMANS, k, &text, UintConverter));
  if (!converter || !UintConverter) return "?";
  converter->set(r, SECTION_ENGLISHMANS, k);
  Tnumeric_array_base* codes = converter->data();
  if (!codes || offset >= codes->count()) return "?";
  const uint32_t code = (*codes)[offset];
  if (code == 0xFFFFFFFFu) return "?";
  Tstrongs_number number(UintConverter->offset(code));
  if (!number.is_valid()) return "?";
  return number.text(1);
}

char date_text[224];

// The valid-location lists of maps, photos and timelines that every compile of this engine adds
// its definitions to; made at the first compile, freed when the library unloads.
struct Tlocation_lists {
  Tvalid_location_base* map = validloc();
  Tvalid_location_base* photo = validloc();
  Tvalid_location_base* timeline = validloc();
  Tlocation_lists() = default;
  Tlocation_lists(const Tlocation_lists&) = delete;
  Tlocation_lists& operator=(const Tlocation_lists&) = delete;
  ~Tlocation_lists() {
    for (Tvalid_location_base* list : {map, photo, timeline})
      if (list) list->DestroySelf();
  }
};

Tlocation_lists& location_lists() {
  static Tlocation_lists lists;
  return lists;
}

template <typename T>
struct Tdestroy_self {
  void operator()(T* p) const { p->DestroySelf(); }
};

}  // namespace

void Tcreator::get_strongs(char* buffer, uint32_t r, uint32_t eng, uint32_t map, bool ot,
                           uint32_t k, uint32_t offset, bool include_testament) {
  guarded_void([&] {
    if (!buffer) return;
    std::string text;
    if (ReferenceWorkManager && ReferenceWorkManager->is_reference_work_valid(map)) {
      Tinterlinear_interface mapping(map, NO_REFERENCE_WORK, eng, eng, NO_REFERENCE_WORK);
      if (!mapping.kjv_to_strongs(k, offset, text)) text = "?";
    }
    else if (r == eng)
      text = englishmans_strongs(r, k, offset);
    else
      text = "???";
    if (include_testament) text = (ot ? "OT:" : "NT:") + text;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
  });
}

void Tcreator::optimize(const char* file, Tstatus_display* status) {
  guarded_void([&] { ::optimize tool(text_or_empty(file).c_str(), &display_or_silent(status)); });
}

void Tcreator::presearch(const char* file, Tstatus_display* status, void*) {
  guarded_void([&] { ::presearch tool(text_or_empty(file).c_str(), &display_or_silent(status)); });
}

TUEC Tcreator::compile(const char* file, Tstatus_display* status, TLogger* logger) {
  return guarded<TUEC>(EXCEPTION_PAIR, [&]() -> TUEC {
    const std::string name = text_or_empty(file);
    // The source folder: the name up to and including its last separator or ":".
    const std::string directory = platform::folder_of(name);
    Treference_work work;
    Tlocation_lists& lists = location_lists();
    std::unique_ptr<Tsource_compiler_base, Tdestroy_self<Tsource_compiler_base>> compiler(
        srccomp(name.c_str(), &display_or_silent(status), &work, UintConverter, TopicDatabase,
                lists.map, lists.photo, lists.timeline, SharedWords, ReferenceWorkManager,
                directory.c_str(), logger));
    if (!compiler) throw Xlarkmoor("The source compiler cannot be made.");
    return compiler->get_last_error();
  });
}

TUEC Tcreator::compile_key(uint32_t rwid, uint32_t sid, uint32_t k, const char* buff,
                           uint32_t size, TLogger* logger) {
  return guarded<TUEC>(EXCEPTION_PAIR, [&]() -> TUEC {
    Treference_work work(rwid);
    std::unique_ptr<Tsection_api_base, Tdestroy_self<Tsection_api_base>> section(
        _create_section_id(Tsection_id(sid)));
    if (!section) throw Xlarkmoor("Out of memory.");
    Tlocation_lists& lists = location_lists();
    TUEC result;
    {
      // The key's record is written when the compiler ends.
      std::unique_ptr<Tkey_compiler_base, Tdestroy_self<Tkey_compiler_base>> compiler(
          keycompsection(&work, section.get(), k, buff, UintConverter, TopicDatabase, lists.map,
                         lists.photo, lists.timeline, SharedWords, size, logger));
      if (!compiler) throw Xlarkmoor("The key compiler cannot be made.");
      result = compiler->get_last_error();
      // The words the text added to the work's tables are stored before the record that names
      // them, so a process killed between the two never leaves a key showing a word as nothing.
      if (result.Code == 0 && !work.flush_string_tables())
        throw Xio("The words of the text cannot be stored.");
    }
    if (result.Code == 0) Treference_work(rwid).flush_string_tables();
    return result;
  });
}

void Tcreator::build(const char* file, Tstatus_display* status) {
  guarded_void([&] { build_static tool(text_or_empty(file).c_str(), &display_or_silent(status)); });
}

void Tcreator::mark(const char* file, Tstatus_display* status) {
  guarded_void([&] { preprocess_source tool(text_or_empty(file), display_or_silent(status)); });
}

void Tcreator::verify(const char* file, Tstatus_display* status) {
  guarded_void([&] { verify_source tool(text_or_empty(file), display_or_silent(status)); });
}

void Tcreator::get_bible_context(Tbible_reference_list_api* l, uint32_t r, uint32_t s, uint32_t k,
                                 Tcreator_tag t, uint32_t) {
  guarded_void([&] {
    if (!l) return;
    Treference_work work(r);
    Tembedded_content content(&work, UintConverter, nullptr);
    content.get_bible_context(l->list(), r, Tsection_id(s), k, t.offset);
  });
}

uint32_t Tcreator::repair_study_note(uint32_t rw_id) {
  return guarded<uint32_t>(0, [&] {
    const Treference_work work(rw_id);
    constexpr uint32_t S = SECTION_VERSE_RANGE_COMMENTARY;
    constexpr uint32_t NONE = 0xFFFFFFFFu;
    const uint32_t last = work.last_key(S);
    uint32_t key = work.first_key(S);
    // A section of one key is left as it is.
    if (key == last) return 0u;
    // The key after each one is taken before that key may go, so that a deletion never loses
    // the place in the key order; every key from the first to the last is looked at once.
    // Twice the number of keys bounds the walk even when a damaged order would lead it round.
    const uint64_t bound = 2 * uint64_t(work.key_count(S, key, last)) + 2;
    uint32_t count = 0;
    for (uint64_t step = 0; key != NONE && step < bound; ++step) {
      const uint32_t next = key == last ? NONE : work.next_key(S, key);
      if (!work.has_data(S, key)) {
        work.delete_key(S, key);
        ++count;
      }
      key = next;
    }
    return count;
  });
}

uint32_t Tcreator::compare_date_ranges(const char* date_1, const char* date_2) {
  return guarded<uint32_t>(Invalid_Date, [&] {
    const Tdate_range a{std::string_view(text_or_empty(date_1))};
    const Tdate_range b{std::string_view(text_or_empty(date_2))};
    return uint32_t(::compare_date_ranges(a, b));
  });
}

const char* Tcreator::date_string(uint32_t refwork_id, uint32_t index) {
  date_text[0] = '\0';
  guarded_void([&] {
    Tdate_key key(index, refwork_id, true);
    Tdate_range range(key.as_key());
    const std::string text = range.text(1, 0, true);
    const size_t length = std::min(text.size(), sizeof date_text - 1);
    std::memcpy(date_text, text.data(), length);
    date_text[length] = '\0';
  });
  return date_text;
}
