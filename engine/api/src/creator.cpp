// The creator object and its factory operations: which operation makes which object from which
// arguments. The start-up operations live in creator_startup.cpp, the service operations in
// creator_services.cpp.
#include "engine_api/creator.h"

#include <memory>
#include <vector>

#include "creator_guard.h"
#include "engine_api/exceptions.h"
#include "engine_api/interlinear_interface_api.h"
#include "engine_api/list_api.h"
#include "engine_api/reference_service_api.h"
#include "engine_api/search_engine_api.h"
#include "engine_api/string_table_api.h"
#include "engine_api/topic_list_api.h"
#include "engine_api/treasury_interface_api.h"
#include "engine_api/type_api.h"
#include "engine_api/work_service_api.h"
#include "engine_api/style_api.h"
#include "engine_navigate/englishmans_attachment_list.h"
#include "engine_navigate/outline_interface.h"
#include "engine_navigate/section_attachment_list.h"
#include "engine_navigate/section_iterator.h"
#include "engine_navigate/verse_attachment_lists.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/bible_keys.h"
#include "engine_refs/generic_reference.h"
#include "engine_refs/generic_reference_list.h"
#include "engine_refs/key_offset.h"
#include "engine_refs/section_hits.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "engine_search/pathmark.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "kvtopic/topics.h"
#include "kvutil/intset.h"
#include "kvutil/strtable.h"

using creator_detail::guarded;
using creator_detail::guarded_void;
using creator_detail::not_available;

namespace {

// The library's one creator object.
class Tengine_creator final : public Tcreator {};
Tengine_creator _creator;

// An outline interface that owns the handle of its work (the interface itself only borrows it).
struct Twork_holder {
  explicit Twork_holder(uint32_t id) : held_work(id) {}
  Treference_work held_work;
};
// The order of the bases matters: C++ constructs Twork_holder first and destroys it last, so
// held_work already exists when Toutline_interface receives its address and is still there while
// the interface ends. As a plain member of this class the handle would be constructed after the
// interface that points to it.
class Towned_outline_interface final : private Twork_holder, public Toutline_interface {
 public:
  explicit Towned_outline_interface(uint32_t id)
      : Twork_holder(id), Toutline_interface(&held_work) {}
};

// Handles that an object of another library keeps without owning them; freed at unload.
std::vector<std::unique_ptr<Treference_work>>& kept_handles() {
  // Each handle is allocated on its own, so its address stays the same when the vector grows and
  // moves its elements. Pointers given out earlier depend on that; storing Treference_work objects
  // directly in the vector would break them.
  static std::vector<std::unique_ptr<Treference_work>> handles;
  return handles;
}

// Copies key and offset out of the api object, so the result does not depend on the caller's
// object afterwards. A null pointer gives a default-constructed position rather than an error.
Tkey_offset key_offset_of(Tkey_offset_api* api) {
  if (!api) return Tkey_offset();
  return Tkey_offset(api->api_key(), api->api_offset());
}

}  // namespace

// The same object is answered on every call. It is a static of the library, so callers must never
// delete it.
extern "C" Tcreator* creator() { return &_creator; }

// This is the pattern of the factory operations below: the object is constructed inside guarded,
// an exception on the way turns into null with an error recorded, and on success the new object
// passes to the caller.
Tattachment_list_api* Tcreator::chapter_attachment_list(uint32_t priority) {
  return guarded<Tattachment_list_api*>(nullptr,
                                        [&] { return new Tchapter_attachment_list(priority); });
}

Tattachment_list_api* Tcreator::englishmans_attachment_list(uint32_t map, uint32_t pos,
                                                            Tsection_hits_api* hits) {
  return guarded<Tattachment_list_api*>(nullptr, [&]() -> Tattachment_list_api* {
    // The throw does not leave the library: guarded catches it and answers null, and the exception
    // has recorded the reason when it was made. Without the test, hits->hits() would be called
    // through a null pointer.
    if (!hits) throw Xinvalid_operation("No hit list was given.");
    return new Tenglishmans_attachment_list(pos, hits->hits(), Treference_work(map),
                                            Treference_work(hits->get_reference_work()));
  });
}

// Takes only the hits themselves from the hit list; englishmans_attachment_list also needs the
// work the hits belong to and a mapping work.
Tattachment_list_api* Tcreator::search_attachment_list(uint32_t pos, Tsection_hits_api* hits) {
  return guarded<Tattachment_list_api*>(nullptr, [&]() -> Tattachment_list_api* {
    if (!hits) throw Xinvalid_operation("No hit list was given.");
    return new Tsearch_attachment_list(pos, hits->hits());
  });
}

Tattachment_list_api* Tcreator::verse_attachment_list(uint32_t pos) {
  return guarded<Tattachment_list_api*>(nullptr,
                                        [&] { return new Tverse_attachment_list(pos); });
}

Tbible_chapter_api* Tcreator::bible_chapter(uint32_t k) {
  return guarded<Tbible_chapter_api*>(nullptr, [&] { return new Tbible_chapter(k); });
}

// Answers the address of an engine global, not a new object. The same holds for the other
// operations here that return the address of a global: the caller borrows it and must not end it.
Tbible_info_api* Tcreator::get_bible_info_global() { return &BibleInfo; }

Tbible_verse_api* Tcreator::bible_verse(uint32_t k) {
  return guarded<Tbible_verse_api*>(nullptr, [&] { return new Tbible_verse(k); });
}

Tcommentary_manager_api* Tcreator::commentary_manager() { return &CommentaryManagerApi; }

Tcross_reference_api* Tcreator::cross_reference() {
  return guarded<Tcross_reference_api*>(nullptr, [] { return new Tcross_reference_api(); });
}

Tdll_exception_api* Tcreator::dll_exception() {
  return guarded<Tdll_exception_api*>(nullptr, [] { return new Tdll_exception_api(); });
}

void* Tcreator::file_pointer(const char*) { return nullptr; }

Tgeneric_reference_api* Tcreator::empty_generic_reference() {
  return guarded<Tgeneric_reference_api*>(nullptr, [] { return new Tgeneric_reference(); });
}

Tgeneric_reference_api* Tcreator::explicit_generic_reference(uint32_t id, uint32_t section,
                                                             uint32_t start_key,
                                                             uint32_t start_offset,
                                                             uint32_t end_key,
                                                             uint32_t end_offset) {
  return guarded<Tgeneric_reference_api*>(nullptr, [&]() -> Tgeneric_reference_api* {
    // The two positions are made for the call and ended after it.
    struct Tdestroy {
      // The positions come from a factory function and are ended through their own DestroySelf,
      // which the default delete of unique_ptr would bypass. For a null pointer unique_ptr does
      // not call this at all.
      void operator()(Tkey_offset_api_base* p) const { p->DestroySelf(); }
    };
    std::unique_ptr<Tkey_offset_api_base, Tdestroy> start(
        _create_keyoffset_offset(start_key, start_offset));
    std::unique_ptr<Tkey_offset_api_base, Tdestroy> end(_create_keyoffset_offset(end_key, end_offset));
    // Either creation may have answered null. If only one failed, the throw still ends the other
    // through its unique_ptr, and the caller gets null.
    if (!start || !end) throw Xlarkmoor("Out of memory.");
    // The numbers are copied into new Tkey_offset values before the two temporary positions end,
    // so the reference keeps no pointer to them.
    return new Tgeneric_reference(id, section, Tkey_offset(start->api_key(), start->api_offset()),
                                  Tkey_offset(end->api_key(), end->api_offset()));
  });
}

// Null is allowed for all three pointers: a missing work becomes NO_REFERENCE_WORK, and a missing
// start or end becomes a default position through key_offset_of. Only the id of the work is passed
// on, not the work object.
Tgeneric_reference_api* Tcreator::full_generic_reference(Treference_work_api* rw, uint32_t section,
                                                         Tkey_offset_api* start,
                                                         Tkey_offset_api* end) {
  return guarded<Tgeneric_reference_api*>(nullptr, [&]() -> Tgeneric_reference_api* {
    const uint32_t id = rw ? rw->api_id() : NO_REFERENCE_WORK;
    return new Tgeneric_reference(id, section, key_offset_of(start), key_offset_of(end));
  });
}

// Uses the constructor without a work id, so nothing is filled in for the work here; null
// positions are treated as in full_generic_reference.
Tgeneric_reference_api* Tcreator::unqualified_generic_reference(uint32_t section,
                                                                Tkey_offset_api* start,
                                                                Tkey_offset_api* end) {
  return guarded<Tgeneric_reference_api*>(nullptr, [&]() -> Tgeneric_reference_api* {
    return new Tgeneric_reference(section, key_offset_of(start), key_offset_of(end));
  });
}

Tgeneric_reference_list_api* Tcreator::generic_reference_list() {
  return guarded<Tgeneric_reference_list_api*>(nullptr,
                                               [] { return new Tgeneric_reference_list(); });
}

// Only the lowest byte of the value decides: 1 and 0x101 turn the mode on, while 0 and 0x100 turn
// it off, because 0x100 & 0xFF is 0.
void Tcreator::hidden_verse_mode(uint32_t value) {
  Pathmarker().hidden_verse_mode() = (value & 0xFFu) != 0;
}

Tkey_offset_api* Tcreator::key_offset(uint32_t key, uint32_t offset) {
  return guarded<Tkey_offset_api*>(nullptr, [&] { return new Tkey_offset(key, offset); });
}

// Gives the same result as key_offset with an offset of 0xFFFFFFFF; changing that number here
// would make the two ways of writing such a position differ.
Tkey_offset_api* Tcreator::key_offset_key_only(uint32_t key) {
  return guarded<Tkey_offset_api*>(nullptr, [&] { return new Tkey_offset(key, 0xFFFFFFFFu); });
}

Tinterlinear_interface_api* Tcreator::interlinear_interface(uint32_t i, uint32_t t, uint32_t s,
                                                            uint32_t a, uint32_t p) {
  return guarded<Tinterlinear_interface_api*>(
      nullptr, [&] { return new Tinterlinear_interface_api(i, t, s, a, p); });
}

// The caller gives only an id, so there is no outside handle for the interface to borrow. The
// owned variant is made so that the handle lives exactly as long as the interface.
Toutline_interface_api* Tcreator::outline_interface(uint32_t rw_id) {
  return guarded<Toutline_interface_api*>(nullptr,
                                          [&] { return new Towned_outline_interface(rw_id); });
}

Tparagraph_style_api* Tcreator::paragraph_style() {
  return guarded<Tparagraph_style_api*>(nullptr, [] { return new Tparagraph_style_api(); });
}

Tparagraph_type_api* Tcreator::paragraph_type(uint32_t rw_id, const char* s, bool b) {
  return guarded<Tparagraph_type_api*>(nullptr,
                                       [&] { return new Tparagraph_type_api(rw_id, s, b); });
}

Tparagraph_type_manager_api* Tcreator::get_paragraph_type_manager_global() {
  return &ParagraphTypeManager;
}

Tpersistent_data_manager_base* Tcreator::get_persistent_data_manager_global() {
  return PersistentDataManager;
}

Tqa_interface_api* Tcreator::qa_interface(uint32_t r, uint32_t value) {
  return guarded<Tqa_interface_api*>(nullptr, [&] { return new Tqa_interface_api(r, value); });
}

Treference_work_api* Tcreator::reference_work(uint32_t id) {
  return guarded<Treference_work_api*>(nullptr, [&] {
    // NO_REFERENCE_WORK asks for the settings work when there is one; without it the id goes to
    // the constructor unchanged. The lambda captures id by reference, but id is this operation's
    // own copy, so the caller's value stays as it was.
    if (id == NO_REFERENCE_WORK && SettingsReferenceWork) id = SettingsReferenceWork->id();
    return new Treference_work(id);
  });
}

// Hands out the engine's pointer as it stands at this moment, so the answer is null while there is
// no manager. The caller has to test it, as get_strongs does before using the same pointer.
Treference_work_manager_api_base* Tcreator::get_reference_work_manager_global() {
  return ReferenceWorkManager;
}

Tsearch_engine_api* Tcreator::search_engine(uint32_t r, uint32_t s, uint32_t f, uint32_t l) {
  return guarded<Tsearch_engine_api*>(nullptr, [&] { return new Tsearch_engine_api(r, s, f, l); });
}

Tsection_api* Tcreator::section(uint32_t i) {
  return guarded<Tsection_api*>(nullptr, [&] { return new Tsection(i); });
}

Tsection_hits_api* Tcreator::section_hits() {
  return guarded<Tsection_hits_api*>(nullptr, [] { return new Tsection_hits_api(); });
}

// Null has two causes: the work lacks the section, which is answered without raising an error, or
// an exception was caught. The lambda names its return type because nullptr and the iterator
// pointer would otherwise be deduced as two different types.
Tsection_iterator_api* Tcreator::section_iterator(uint32_t r, uint32_t s) {
  return guarded<Tsection_iterator_api*>(nullptr, [&]() -> Tsection_iterator_api* {
    const Treference_work work(r);
    if (!work.has_section(s)) return nullptr;
    return new Tsection_iterator(work, s);
  });
}

Tpathmarker_api* Tcreator::pathmarker() {
  return guarded<Tpathmarker_api*>(nullptr, [] { return new Tpathmarker_api(); });
}

Tstring_table_api* Tcreator::sorted_string_table(bool cs, bool allow_dupes) {
  return guarded<Tstring_table_api*>(nullptr, [&]() -> Tstring_table_api* {
    Isorted_string_table* table = _create_sorttbl(cs, allow_dupes);
    // The table factory reports failure by null, not by an exception. Raising the error here
    // records it and keeps a wrapper from being made around a null table.
    if (!table) throw Xlarkmoor("Out of memory.");
    return new Tstring_table_api(table, false, true);
  });
}

Tstring_table_api* Tcreator::unsorted_string_table(bool case_sensitive, bool allow_dupes) {
  return guarded<Tstring_table_api*>(nullptr, [&]() -> Tstring_table_api* {
    Iunsorted_string_table* table = _create_unsrttbl(case_sensitive, allow_dupes);
    if (!table) throw Xlarkmoor("Out of memory.");
    // The last argument is what tells the wrapper the two kinds apart: true for the sorted table
    // above, false for this one. It must match the kind of table passed, or the wrapper is told
    // the wrong kind.
    return new Tstring_table_api(table, false, false);
  });
}

Ttab_set_api* Tcreator::tab_set() {
  return guarded<Ttab_set_api*>(nullptr, [] { return new Ttab_set_api(); });
}

Ttest_suite_api* Tcreator::test_suite() {
  return guarded<Ttest_suite_api*>(nullptr, [] { return new Ttest_suite_api(); });
}

Ttext_type_api* Tcreator::text_type(uint32_t rw_id, const char* s, bool b) {
  return guarded<Ttext_type_api*>(nullptr, [&] { return new Ttext_type_api(rw_id, s, b); });
}

Ttopic_interface_base* Tcreator::topic_interface(uint32_t r) {
  return guarded<Ttopic_interface_base*>(nullptr, [&]() -> Ttopic_interface_base* {
    // The topic interface keeps the handle without owning it; the engine keeps it until unload.
    kept_handles().push_back(std::make_unique<Treference_work>(r));
    // back() is the handle pushed just before, so the two statements belong together. Each call
    // adds a handle of its own, even for a work asked for earlier, and ending the topic interface
    // does not remove it from the list.
    return _create_topicint(kept_handles().back().get(), UintConverter, TopicDatabase);
  });
}

Ttext_type_manager_api* Tcreator::get_text_type_manager_global() { return &TextTypeManager; }

Ttopic_database_base* Tcreator::get_topic_database_global() { return nullptr; }

// The three topic list operations all read from the one TopicDatabase of the engine and differ
// only in the further arguments they pass to the list's constructor.
Ttopic_list_api* Tcreator::topic_list() {
  return guarded<Ttopic_list_api*>(nullptr, [] { return new Ttopic_list_api(TopicDatabase); });
}

Ttopic_list_api* Tcreator::topic_list_with_reference_work(uint32_t rw, bool topics_with_text) {
  return guarded<Ttopic_list_api*>(
      nullptr, [&] { return new Ttopic_list_api(TopicDatabase, rw, topics_with_text); });
}

Ttopic_list_api* Tcreator::topic_list_with_all_topics(bool topics_with_text) {
  return guarded<Ttopic_list_api*>(
      nullptr, [&] { return new Ttopic_list_api(TopicDatabase, topics_with_text); });
}

Ttreasury_interface_api* Tcreator::treasury_interface(uint32_t r) {
  return guarded<Ttreasury_interface_api*>(nullptr, [&] { return new Ttreasury_interface_api(r); });
}

// A null answer of _create_ua_api goes to the caller as it is, with no error raised here, unlike
// the string table operations, which turn null into an out-of-memory error.
Tuint_array_api_base* Tcreator::uint_array1(uint32_t num_uints, uint32_t alloc_size) {
  return guarded<Tuint_array_api_base*>(nullptr,
                                        [&] { return _create_ua_api(num_uints, alloc_size); });
}

Tstrongs_number_api* Tcreator::strongs_num(uint32_t k) {
  return guarded<Tstrongs_number_api*>(nullptr, [&] { return new Tstrongs_number(k); });
}

// Null reads as empty text, since constructing a std::string from a null pointer is undefined. The
// string is built inside the guarded lambda, so running out of memory there also ends in a null
// answer.
Tstrongs_number_api* Tcreator::strongs_num_from_string(const char* str) {
  return guarded<Tstrongs_number_api*>(
      nullptr, [&] { return new Tstrongs_number(std::string(str ? str : "")); });
}

// Each part is written only when its pointer is given, so a caller who wants just the major number
// may pass null for the other two.
void Tcreator::dll_version(uint32_t* Major, uint32_t* Minor, uint32_t* Build) {
  if (Major) *Major = EngineVersion.major;
  if (Minor) *Minor = EngineVersion.minor;
  if (Build) *Build = EngineVersion.build;
}

Tbible_reference_list_api* Tcreator::bible_reference_list() {
  return guarded<Tbible_reference_list_api*>(nullptr, [] { return new Tbible_reference_list_api(); });
}

Tnote_attachment_api* Tcreator::note_attachment(uint32_t priority) {
  return guarded<Tnote_attachment_api*>(nullptr,
                                        [&] { return new Tnote_attachment_api(priority); });
}

// The picture is decoded while the object is constructed, so an exception during decoding shows up
// here as a null answer and not later, when the data is fetched.
Tex_image_api* Tcreator::ex_image(uint32_t rw, uint32_t key) {
  return guarded<Tex_image_api*>(nullptr, [&] { return new Tex_image_api(rw, key); });
}

Tinstall_interface_api* Tcreator::install_interface(uint32_t rw_id) {
  return guarded<Tinstall_interface_api*>(nullptr, [&]() -> Tinstall_interface_api* {
    // The constructor does not fail when the work has no install interface; it leaves an empty
    // wrapper, which is why valid() must be asked. An empty wrapper is deleted by the unique_ptr
    // and null is answered; a filled one is released to the caller.
    std::unique_ptr<Tinstall_interface_api> iface(new Tinstall_interface_api(rw_id));
    return iface->valid() ? iface.release() : nullptr;
  });
}

// The section arrives as a plain number and is wrapped as a Tsection_id here; the other values
// pass through unchanged, with p as the only signed one.
Tsection_hit_base* Tcreator::section_hit(uint32_t r, uint32_t s, uint32_t k, uint32_t f,
                                         uint32_t l, int32_t p) {
  return guarded<Tsection_hit_base*>(
      nullptr, [&] { return new Tsection_hit(r, Tsection_id(s), k, f, l, p); });
}

