#pragma once
// The engine's one entry point for clients: the C-linkage export `creator` returns the library's
// single Tcreator object, through whose operations a client makes, reaches and works every other
// engine object. The object lives from the library's load to its unload; a client never ends it,
// and two calls of `creator` give the same object.
//
// Table layout (what a client compiled against this header relies on): Tcreator has no data, only
// its table of 69 virtual operations, in this slot order (slot n at byte offset 8n of the table
// on a 64-bit build, no destructor slot):
//    0 initialize                    24 get_paragraph_type_manager_global  48 strongs_num_from_string
//    1 chapter_attachment_list       25 get_persistent_data_manager_global 49 get_strongs
//    2 englishmans_attachment_list   26 qa_interface                       50 dll_version
//    3 search_attachment_list        27 reference_work                     51 optimize
//    4 verse_attachment_list         28 get_reference_work_manager_global  52 presearch
//    5 bible_chapter                 29 search_engine                      53 compile
//    6 get_bible_info_global         30 section                            54 compile_key
//    7 bible_verse                   31 section_hits                       55 build
//    8 commentary_manager            32 section_iterator                   56 mark
//    9 cross_reference               33 pathmarker                         57 verify
//   10 dll_exception                 34 sorted_string_table                58 init_viewer
//   11 file_pointer                  35 unsorted_string_table              59 verify_viewer_reference_work_set
//   12 empty_generic_reference       36 tab_set                            60 bible_reference_list
//   13 explicit_generic_reference    37 test_suite                         61 get_bible_context
//   14 full_generic_reference        38 text_type                          62 note_attachment
//   15 unqualified_generic_reference 39 topic_interface                    63 ex_image
//   16 generic_reference_list        40 get_text_type_manager_global       64 install_interface
//   17 hidden_verse_mode             41 get_topic_database_global          65 repair_study_note
//   18 key_offset                    42 topic_list                         66 compare_date_ranges
//   19 key_offset_key_only           43 topic_list_with_reference_work     67 date_string
//   20 interlinear_interface         44 topic_list_with_all_topics         68 section_hit
//   21 outline_interface             45 treasury_interface
//   22 paragraph_style               46 uint_array1
//   23 paragraph_type                47 strongs_num
//
// Ownership: what a factory operation returns is new and belongs to the caller, who ends it with
// api_destroy (or DestroySelf for the utility library's value objects); what the get_..._global
// operations and commentary_manager return belongs to the engine.
//
// Errors: no C++ exception leaves an operation. An operation that fails records the failure in
// the engine error state (read through the error object of dll_exception) and returns null, no
// value, or the error pair {0xFFFFFFFF, 0xFFFFFFFF}; initialize, compile and compile_key return
// their error pairs.
#include <cstdint>

#include "engine_api/logger.h"
#include "engine_api/tapi.h"
#include "kvutil/uec.h"

class Tapi_base;
class Tattachment_list_api;
class Tsection_hits_api;
class Tbible_chapter_api;
class Tbible_info_api;
class Tbible_verse_api;
class Tcommentary_manager_api;
class Tcross_reference_api;
class Tdll_exception_api;
class Tgeneric_reference_api;
class Tgeneric_reference_list_api;
class Treference_work_api;
class Tkey_offset_api;
class Tinterlinear_interface_api;
class Toutline_interface_api;
class Tparagraph_style_api;
class Tparagraph_type_api;
class Tparagraph_type_manager_api;
class Tpersistent_data_manager_base;
class Tqa_interface_api;
class Treference_work_api_base;
class Treference_work_manager_api_base;
class Tsearch_engine_api;
class Tsection_api;
class Tsection_iterator_api;
class Tpathmarker_api;
class Tstring_table_api;
class Ttab_set_api;
class Ttest_suite_api;
class Ttext_type_api;
class Ttopic_interface_base;
class Ttext_type_manager_api;
class Ttopic_database_base;
class Ttopic_list_api;
class Ttreasury_interface_api;
class Tuint_array_api_base;
class Tstrongs_number_api;
class Tbible_reference_list_api;
class Tnote_attachment_api;
class Tex_image_api;
class Tinstall_interface_api;
class Tsection_hit_base;

// The tag record of get_bible_context, passed by value: type, value, offset, work id (only the
// offset is read).
struct Tcreator_tag {
  uint32_t type;
  uint32_t value;
  uint32_t offset;
  uint32_t reference_work_id;
};

class ENGINE_INTERFACE Tcreator {
 public:
  // 0: builds the engine's tables and services and installs the works of the search path;
  // {0, 0}, the persistent data manager's error pair, or {0xFFFFFFFF, 0xFFFFFFFF}.
  virtual TUEC initialize(bool standalone, TLogger* logger);
  // The attachment lists of Bible text, new, at the given priority; a list over a hit list
  // borrows the list that the hits object holds (null hits: null). The Englishman's list maps
  // the hits of that list's work through the mapping work map.
  virtual Tattachment_list_api* chapter_attachment_list(uint32_t priority);
  virtual Tattachment_list_api* englishmans_attachment_list(uint32_t map, uint32_t pos,
                                                            Tsection_hits_api* hits);
  virtual Tattachment_list_api* search_attachment_list(uint32_t pos, Tsection_hits_api* hits);
  virtual Tattachment_list_api* verse_attachment_list(uint32_t pos);
  // 5
  virtual Tbible_chapter_api* bible_chapter(uint32_t k);
  virtual Tbible_info_api* get_bible_info_global();
  virtual Tbible_verse_api* bible_verse(uint32_t k);
  virtual Tcommentary_manager_api* commentary_manager();
  virtual Tcross_reference_api* cross_reference();
  // 10: a new error object; the error state is not touched.
  virtual Tdll_exception_api* dll_exception();
  // Always null.
  virtual void* file_pointer(const char* p);
  virtual Tgeneric_reference_api* empty_generic_reference();
  virtual Tgeneric_reference_api* explicit_generic_reference(uint32_t id, uint32_t section,
                                                             uint32_t start_key,
                                                             uint32_t start_offset,
                                                             uint32_t end_key, uint32_t end_offset);
  virtual Tgeneric_reference_api* full_generic_reference(Treference_work_api* rw, uint32_t section,
                                                         Tkey_offset_api* start,
                                                         Tkey_offset_api* end);
  // 15
  virtual Tgeneric_reference_api* unqualified_generic_reference(uint32_t section,
                                                                Tkey_offset_api* start,
                                                                Tkey_offset_api* end);
  virtual Tgeneric_reference_list_api* generic_reference_list();
  // Pathmark's hidden-verse mode: on when the low byte of value is not 0.
  virtual void hidden_verse_mode(uint32_t value);
  virtual Tkey_offset_api* key_offset(uint32_t key, uint32_t offset);
  // The key with offset 0xFFFFFFFF.
  virtual Tkey_offset_api* key_offset_key_only(uint32_t key);
  // 20: interlinear, transliterated, Strong's, alternate and parsings work ids.
  virtual Tinterlinear_interface_api* interlinear_interface(uint32_t i, uint32_t t, uint32_t s,
                                                            uint32_t a, uint32_t p);
  virtual Toutline_interface_api* outline_interface(uint32_t rw_id);
  virtual Tparagraph_style_api* paragraph_style();
  virtual Tparagraph_type_api* paragraph_type(uint32_t rw_id, const char* s, bool b);
  virtual Tparagraph_type_manager_api* get_paragraph_type_manager_global();
  // 25
  virtual Tpersistent_data_manager_base* get_persistent_data_manager_global();
  virtual Tqa_interface_api* qa_interface(uint32_t r, uint32_t value);
  // Id 0xFFFFFFFF stands for the settings work.
  virtual Treference_work_api* reference_work(uint32_t id);
  virtual Treference_work_manager_api_base* get_reference_work_manager_global();
  virtual Tsearch_engine_api* search_engine(uint32_t r, uint32_t s, uint32_t f, uint32_t l);
  // 30
  virtual Tsection_api* section(uint32_t i);
  virtual Tsection_hits_api* section_hits();
  // Null when work r lacks section s.
  virtual Tsection_iterator_api* section_iterator(uint32_t r, uint32_t s);
  // A new wrapper over the engine's one Pathmark service.
  virtual Tpathmarker_api* pathmarker();
  // The wrapper does not own the table: ending it leaves the table allocated.
  virtual Tstring_table_api* sorted_string_table(bool cs, bool allow_dupes);
  // 35
  virtual Tstring_table_api* unsorted_string_table(bool case_sensitive, bool allow_dupes);
  virtual Ttab_set_api* tab_set();
  virtual Ttest_suite_api* test_suite();
  virtual Ttext_type_api* text_type(uint32_t rw_id, const char* s, bool b);
  // Freed through the topic library's interface.
  virtual Ttopic_interface_base* topic_interface(uint32_t r);
  // 40
  virtual Ttext_type_manager_api* get_text_type_manager_global();
  // Always null.
  virtual Ttopic_database_base* get_topic_database_global();
  virtual Ttopic_list_api* topic_list();
  virtual Ttopic_list_api* topic_list_with_reference_work(uint32_t rw, bool topics_with_text);
  virtual Ttopic_list_api* topic_list_with_all_topics(bool topics_with_text);
  // 45
  virtual Ttreasury_interface_api* treasury_interface(uint32_t r);
  // Ended through the utility library.
  virtual Tuint_array_api_base* uint_array1(uint32_t num_uints, uint32_t alloc_size);
  // A Strong's number is released with DestroySelf, never with api_destroy.
  virtual Tstrongs_number_api* strongs_num(uint32_t k);
  virtual Tstrongs_number_api* strongs_num_from_string(const char* str);
  // The Strong's number of the word at word offset `offset` of key k into the caller's buffer
  // (room for "OT:" and a number): "?" when the mapping has none, "???" when no work maps.
  virtual void get_strongs(char* buffer, uint32_t r, uint32_t eng, uint32_t map, bool ot,
                           uint32_t k, uint32_t offset, bool include_testament);
  // 50: 4, 0, 0.
  virtual void dll_version(uint32_t* Major, uint32_t* Minor, uint32_t* Build);
  // The build tools report through the status display (none: a silent one).
  virtual void optimize(const char* file, Tstatus_display* status);
  virtual void presearch(const char* file, Tstatus_display* status, void* ignored);
  // Compiles the source file into a new work; files it names are taken from its folder (the
  // name up to its last "\\", ":" or "/"). The source compiler's error pair.
  virtual TUEC compile(const char* file, Tstatus_display* status, TLogger* logger);
  // Compiles size bytes of source text (up to its NUL when size is 0) as key k of section sid of
  // work rwid; on success the work's string tables are written. The key compiler's error pair.
  virtual TUEC compile_key(uint32_t rwid, uint32_t sid, uint32_t k, const char* buff,
                           uint32_t size, TLogger* logger);
  // 55
  virtual void build(const char* file, Tstatus_display* status);
  virtual void mark(const char* file, Tstatus_display* status);
  virtual void verify(const char* file, Tstatus_display* status);
  // Replaces the installed works by those of the ","-separated list.
  virtual void init_viewer(const char* rw_name_list);
  // The problems of the list as text ("" when it is usable), valid until the next call.
  virtual const char* verify_viewer_reference_work_set(const char* rw_name_list);
  // 60
  virtual Tbible_reference_list_api* bible_reference_list();
  virtual void get_bible_context(Tbible_reference_list_api* l, uint32_t r, uint32_t s, uint32_t k,
                                 Tcreator_tag t, uint32_t ignored);
  // A new note attachment with its own verse attachment list at that priority.
  virtual Tnote_attachment_api* note_attachment(uint32_t priority);
  virtual Tex_image_api* ex_image(uint32_t rw, uint32_t key);
  // Null when the work's install interface is not valid.
  virtual Tinstall_interface_api* install_interface(uint32_t rw_id);
  // 65: the number of empty verse-range notes removed.
  virtual uint32_t repair_study_note(uint32_t rw_id);
  // 0 before, 1 overlapping the start, 2 inside, 3 overlapping the end, 4 after, 5 invalid or
  // containing.
  virtual uint32_t compare_date_ranges(const char* date_1, const char* date_2);
  // The date range at position index of the work's date-key table, valid until the next call.
  virtual const char* date_string(uint32_t refwork_id, uint32_t index);
  virtual Tsection_hit_base* section_hit(uint32_t r, uint32_t s, uint32_t k, uint32_t f,
                                         uint32_t l, int32_t p);

 protected:
  // Only the library makes the object; nobody destroys it through this face.
  Tcreator() = default;
  ~Tcreator() = default;
};

// The export: the library's one Tcreator object.
extern "C" ENGINE_INTERFACE Tcreator* creator();
