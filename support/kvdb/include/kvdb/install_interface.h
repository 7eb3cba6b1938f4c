#pragma once
// The install interface of a reference work: how the main program offers the work on its
// bookshelf and in its automatic cross-reference (Pathmark) bar, per category of work and per
// menu item.
//
// Stored form: one record per key in section 14 of the work, a separated text whose first byte is
// the separator (byte 1) and precedes each of eight fields, then a terminating zero. Example: the
// category record with only the menu text "&Bible" set reads
//   01 01 26 42 69 62 6C 65 01 01 01 01 01 01 00
// A missing record is read as eight empty fields. Two general-data items are kept up to date:
// (10, 24) the start-up text of all categories, zero-terminated, and (10, 38) one byte, the
// modified flag.
//
// Fields of a category record (key = category number) and of a menu-item record:
//   field  category                        menu item
//   0      includes disabled ("Y"/"N")     window type
//   1      menu text                       menu placement
//   2      open available hint             bitmap
//   3      open button name                bitmap count (decimal)
//   4      open not available hint         category ("NAME" or "NAME\more")
//   5      pathmark available hint         disabled hint
//   6      pathmark button name            enabled hint
//   7      pathmark not available hint     menu item text
// Getters answer a default built from the work's full name when a field is empty, and tell
// whether the stored field was used. Texts go into the caller's buffer of `size` bytes, cut to
// fit and always terminated.
#include <cstdint>

#include "kvutil/apibase.h"
#include "kvutil/blob.h"
#include "platform/export.h"
#include "rwapi/reference_work_api.h"

class Tinstall_interface_base {
 public:
  // The number of the category whose display name (or "TIMELINE", 18) is the text, letter case
  // ignored; -1 when none.
  virtual int32_t category_id(const char* text) = 0;
  virtual uint32_t current_key() = 0;
  virtual bool get_includes_disabled(uint32_t key, bool& value) = 0;
  virtual bool get_menu_text(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_open_available_hint(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_open_button_name(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_open_not_available_hint(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_pathmark_available_hint(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_pathmark_button_name(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_pathmark_not_available_hint(uint32_t key, char* text, uint32_t size) = 0;
  // The start-up entries of all categories as one new text that the caller releases with free();
  // whether it is not empty.
  virtual bool get_startup(char*& text) = 0;
  virtual bool get_startup(uint32_t category, char* text, uint32_t size) = 0;
  virtual bool has_startup() = 0;
  virtual bool has_startup(uint32_t category) = 0;
  virtual void set_includes_disabled(uint32_t key, bool value) = 0;
  virtual void set_menu_text(uint32_t key, const char* text) = 0;
  virtual void set_open_available_hint(uint32_t key, const char* text) = 0;
  virtual void set_open_button_name(uint32_t key, const char* text) = 0;
  virtual void set_open_not_available_hint(uint32_t key, const char* text) = 0;
  virtual void set_pathmark_available_hint(uint32_t key, const char* text) = 0;
  virtual void set_pathmark_button_name(uint32_t key, const char* text) = 0;
  virtual void set_pathmark_not_available_hint(uint32_t key, const char* text) = 0;
  virtual bool get_bitmap(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_bitmap_count(uint32_t key, uint32_t& count) = 0;
  virtual bool get_category(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_disabled_hint(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_enabled_hint(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_menu_item_text(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_menu_placement(uint32_t key, char* text, uint32_t size) = 0;
  virtual bool get_window_type(uint32_t key, char* text, uint32_t size) = 0;
  // 0 when no key is current, else the current key + 1.
  virtual uint32_t next_key() = 0;
  virtual void set_bitmap(uint32_t key, const char* text) = 0;
  virtual void set_bitmap_count(uint32_t key, const char* text) = 0;
  // Stores "NAME" + the rest of the text from its first "\" when NAME is a category; otherwise
  // stores nothing and answers false.
  virtual bool set_category(uint32_t key, const char* text) = 0;
  virtual void set_disabled_hint(uint32_t key, const char* text) = 0;
  virtual void set_enabled_hint(uint32_t key, const char* text) = 0;
  virtual void set_menu_item_text(uint32_t key, const char* text) = 0;
  virtual void set_menu_placement(uint32_t key, const char* text) = 0;
  // Whether the text is one of the 13 known window types (it is stored in any case).
  virtual bool set_window_type(uint32_t key, const char* text) = 0;
  // The current record's fields as a string-array image; whether there were any.
  virtual bool store(Tblob_base* blob) = 0;
  // Writes the current record to (14, key) and the modified flag to (10, 38).
  virtual void write() = 0;
  // Refreshes (10, 24) on a writable work when needed, then frees the interface.
  virtual void DestroySelf() = 0;

 protected:
  ~Tinstall_interface_base() = default;
};

// A new interface over the work (which must outlive it); null when it cannot be made.
VELDARO_EXPORT Tinstall_interface_base* create_installint(Treference_work_api_base* work);
