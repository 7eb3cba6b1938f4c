#pragma once
// The persistent data manager: the engine's settings (kept through the registry data of
// kvpdm/regdata.h) and the fixed persistent data read from kavrel.dat: the Bible canon's range
// tables, the shared-word table, the Strong's numbers and the seeded topics.
//
// Every operation but get_last_error, DestroySelf and the three empty api operations first sets
// the last error to {65, 0}; most run the open step first (choose the store, read
// "Persistent Data Path", open kavrel.dat). Error pairs: {65, 0} success; {65, 1} no file view of
// kavrel.dat; {65, 2} the stored "Persistent Data Path" is empty; {65, 3} kavrel.dat is damaged
// (a record is missing, short or misplaced); otherwise the file view's own pair {0, code}.
//
// Texts returned by address live in a text kept per operation until that operation is called
// again. Caller buffers are passed with their size; texts copied into them are cut to fit and
// always terminated.
#include <cstdint>

#include "kvutil/api.h"
#include "kvutil/apibase.h"
#include "kvutil/blob.h"
#include "kvutil/blobarray.h"
#include "kvutil/intset.h"
#include "kvutil/numarray.h"
#include "kvutil/uec.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"

class Ishared;

// Error codes of facility 65.
enum : uint32_t {
  PDM_SUCCESS = 0,
  PDM_NO_FILE_VIEW = 1,
  PDM_NO_DATA_PATH = 2,
  PDM_DAMAGED_FILE = 3,
};

// The engine's directory of installed reference works: maps indexes to full names and back.
class KVUTIL_INTERFACE IReference_Work_Directory {
 public:
  virtual void DestroySelf() = 0;
  // The full name of work index, in a text kept by the directory until the next call.
  virtual const char* get_rw_full_name(uint32_t index) = 0;
  // The index of the work with that full name, 0xFFFFFFFF when there is none.
  virtual uint32_t get_rw_index(const char* full_name) = 0;

 protected:
  IReference_Work_Directory() = default;
  ~IReference_Work_Directory() = default;
};

// Install information of a reference work; stored as one byte.
struct Treference_work_install {
  bool publisher_view;
};

class KVUTIL_INTERFACE Tpersistent_data_manager_base : public Tapi_base {
 public:
  // Option operations take (application flag, work index, value name): the value lives under
  // "\Veldaro\Application Options" when the flag is set, else under
  // "\Veldaro\Reference Work Options\<full name of the work>"; a "\" in the name moves its
  // leading part into the key.
  virtual uint32_t api_buffer_size(bool application, uint32_t work, const char* name) = 0;
  // The key "\Veldaro" when program is true, else "\Kavrel".
  virtual uint32_t api_buffer_size_specific(bool program, const char* name) = 0;
  virtual void api_delete_entry(bool application, uint32_t work, const char* name) = 0;
  virtual uint32_t api_desktop_size() = 0;
  // A new uint array api object; the caller releases it.
  virtual Tuint_array_api_base* api_get_reference_preferences(const char* name) = 0;
  // Copies "Persistent Data Path" into the buffer; returns its length + 1 (a null buffer with
  // size 0 asks for the length).
  virtual uint32_t api_program_file_path(char* buffer, uint32_t size) = 0;
  virtual void api_read_binary(bool application, uint32_t work, const char* name, void* buffer,
                               uint32_t size) = 0;
  virtual bool api_read_boolean(bool application, uint32_t work, const char* name) = 0;
  virtual uint32_t api_read_integer(bool application, uint32_t work, const char* name) = 0;
  virtual void api_read_string(bool application, uint32_t work, const char* name, char* buffer,
                               uint32_t size) = 0;
  virtual void api_read_string_specific(bool program, const char* name, char* buffer,
                                        uint32_t size) = 0;
  virtual void api_read_toolbar_values(const char* name, void* buffer, uint32_t size) = 0;
  virtual uint32_t api_reference_work_path(char* buffer, uint32_t size) = 0;
  virtual void api_restore_desktop(void* buffer, uint32_t size) = 0;
  virtual void api_save_desktop(const void* data, uint32_t size) = 0;
  virtual void api_set_reference_preferences(const char* name, Tuint_array_api_base* list) = 0;
  virtual bool api_value_exists(bool application, uint32_t work, const char* name) = 0;
  virtual void api_write_binary(bool application, uint32_t work, const char* name,
                                const void* data, uint32_t size) = 0;
  virtual void api_write_boolean(bool application, uint32_t work, const char* name, bool value) = 0;
  virtual void api_write_integer(bool application, uint32_t work, const char* name,
                                 uint32_t value) = 0;
  virtual void api_write_string(bool application, uint32_t work, const char* name,
                                const char* text) = 0;
  virtual void api_write_string_specific(bool program, const char* name, const char* text) = 0;
  virtual void api_write_toolbar_values(const char* name, const void* data, uint32_t size) = 0;
  virtual const char* api_get_username() = 0;
  // A name holding "\" or "/", or "." or "..", is refused (the name stays as it was).
  virtual void api_set_username(const char* name) = 0;
  virtual void DestroySelf() = 0;
  virtual void set_path(const char* store_path) = 0;
  virtual bool Read_Value(bool application, int32_t work, const char* name, int32_t& type,
                          int32_t& size, void*& data) = 0;
  virtual bool advanced_display_setup() = 0;
  virtual const char* book_names(const uint32_t& book) = 0;
  virtual const char* category_names() = 0;
  virtual uint32_t chapter_count() = 0;
  // New range tables over kavrel.dat; the caller releases them (null when reading fails).
  virtual Trangetbl_base* chapters_in_book() = 0;
  virtual void common_values(Tnumeric_array_base*& values) = 0;
  virtual Tblob_base* default_paragraph_style() = 0;
  virtual Tblob_base* default_character_style() = 0;
  virtual uint32_t default_verse_format() = 0;
  virtual const char* error_font() = 0;
  virtual const char* default_db_dll() = 0;
  virtual void set_default_db_dll(const char* name) = 0;
  virtual const char* dll_and_extensions() = 0;
  virtual void set_dll_and_extensions(const char* text) = 0;
  virtual bool get_reference_work_active(const char* id) = 0;
  virtual void get_reference_preferences(const char* name, Tnumeric_array_base*& list) = 0;
  virtual bool get_ref_work_install_info(const char* id, Treference_work_install& info) = 0;
  // The two texts stay valid until the next call of this operation.
  virtual void get_settings_and_notes(const char*& settings, const char*& notes, bool& same) = 0;
  // Records 4 and 5 of kavrel.dat, in place (null when reading fails). They stay readable for
  // the manager's life, also when another store path opens another file.
  virtual const void* get_strongs_number_strings() = 0;
  virtual const void* get_strongs_number_indexes() = 0;
  virtual const char* reference_work_path() = 0;
  // Record 6 of kavrel.dat in place, a NUL-terminated text (null when the record holds none).
  virtual const char* seeded_topics() = 0;
  virtual void set_advanced_display_setup(bool value) = 0;
  virtual void set_book_names(const uint32_t& book, const char* names) = 0;
  virtual void set_category_names(const char* names) = 0;
  virtual void set_default_verse_format(uint32_t format) = 0;
  virtual void set_error_font(const char* font) = 0;
  virtual void set_reference_preferences(const char* name, Tnumeric_array_base* list) = 0;
  virtual void set_reference_work_active(const char* id, bool active) = 0;
  virtual void set_reference_work_path(const char* path) = 0;
  virtual void set_ref_work_install_info(const char* id, const Treference_work_install& info) = 0;
  virtual void set_settings_and_notes(const char* settings, const char* notes, bool same) = 0;
  virtual void set_undefined_paragraph_style(const Tblob_base* style) = 0;
  virtual void set_undefined_character_style(const Tblob_base* style) = 0;
  // Record 3 of kavrel.dat, in place (null when reading fails).
  virtual const void* shared_words_table() = 0;
  virtual Tblob_base* undefined_paragraph_style() = 0;
  virtual Tblob_base* undefined_character_style() = 0;
  virtual void update_reference_work_name(const char* old_name, const char* new_name) = 0;
  virtual Trangetbl_base* verses_in_book() = 0;
  virtual Trangetbl_base* verses_in_chapter() = 0;
  virtual uint32_t read_integer(bool application, uint32_t work, const char* name) = 0;
  virtual void write_integer(bool application, uint32_t work, const char* name, uint32_t value) = 0;
  virtual void common_values2(Tnumeric_array_base*& values, Tuint_converter_base* converter,
                              Ishared* shared_words) = 0;
  virtual TUEC get_last_error() = 0;
  // A batch of settings reads: the settings read between begin_settings_read and the matching
  // end_settings_read come from one snapshot of the store, read in one transaction; a setting
  // written between them is still committed at once, and read back as written. Batches nest.
  // A start that reads some hundreds of settings pays for locking the store once. Neither
  // changes the last error.
  virtual void begin_settings_read() = 0;
  virtual void end_settings_read() = 0;

 protected:
  Tpersistent_data_manager_base() = default;
  ~Tpersistent_data_manager_base() override = default;
};

// Makes the manager (nothing is opened yet). The directory stays the caller's.
VELDARO_EXPORT Tpersistent_data_manager_base* create_pdm(IReference_Work_Directory* directory,
                                                         const char* store_path);
