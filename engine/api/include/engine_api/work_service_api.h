#pragma once
// The api wrappers of the services around single reference works: the decoded picture of a key,
// the question and answer of a key, the install information of a work, and the test-suite entry.
//
// Slot layout of the C-linkage table (slots 0 to 3 are those of Tapi: destructor, api_destroy,
// api_attach, api_detach):
//
// Tex_image_api (reads and decodes the picture in construction, never again)
//   4 get_data_buff      the first byte of the decoded picture
//   5 get_length         the number of bytes of the decoded picture
//
// Tqa_interface_api
//   4 caption            the question of the key (kept after the first call); result buffer
//   5 is_writable        always true
//   6 get_text           the answer ("" when none); result buffer
//   7 set_text (text)    stores the text, with its zero, as the answer
//
// Tinstall_interface_api (texts go into the caller's buffer, which must hold INSTALL_TEXT_SIZE
// bytes; a text getter answers whether the copied text is not empty)
//   4 glyph_count (key)  2 when the key includes a disabled glyph, else 1
//   5 menu_text          6 open_available_hint   7 open_button_name   8 open_not_available_hint
//   9 pathmark_available_hint  10 pathmark_button_name  11 pathmark_not_available_hint
//  12 bitmap            13 bitmap_count (key, count out)  14 category   15 disabled_hint
//  16 enabled_hint      17 menu_item_text       18 menu_placement
//  19 new_startup (placement, window type)  a new key holding both; that key
//  20 window_type       21 set_bitmap           22 set_bitmap_count (key, count)
//  23 set_category      24 set_disabled_hint    25 set_enabled_hint   26 set_menu_item_text
//  27 set_window_type   (each setter changes only the key the interface stands at and answers
//                        false for any other)
//  28 write             29 valid (whether the wrapper holds an install interface)
//
// Ttest_suite_api
//   4 run_test_suite     true; does nothing else
//
// Tnote_attachment_api (puts the notes of a study-notes work into Bible text: the verse
// attachment list it makes gives each verse its number and, for a verse with a range note of the
// note work, the note icon)
//   4 get_verse_attachment_list      the list, an api object of its own: ending the wrapper
//                                    leaves it, and its holder ends it with api_destroy
//   5 set_verse_attachment_list (list)  does nothing
//   6 get_note_reference_work        the note work's id; 0xFFFFFFFF for none (the start)
//   7 set_note_reference_work (id)
#include <cstdint>

#include "engine_api/tapi.h"
#include "engine_api/wrapper_values.h"
#include "engine_navigate/verse_attachment_lists.h"
#include "engine_store/image_interface.h"
#include "engine_store/qa_interface.h"
#include "engine_store/reference_work.h"
#include "platform/loader.h"

class Tinstall_interface_base;

class ENGINE_INTERFACE Tex_image_api : public Tapi {
 public:
  Tex_image_api(uint32_t work, uint32_t key);

  virtual const void* get_data_buff();
  virtual uint32_t get_length();

 private:
  Treference_work _work;
  Timage_interface _ii;
};

class ENGINE_INTERFACE Tqa_interface_api : public Tapi {
 public:
  Tqa_interface_api(uint32_t work, uint32_t key);

  virtual const char* caption();
  virtual bool is_writable();
  virtual const char* get_text();
  virtual void set_text(const char* text);

 private:
  Tqa_interface _qa;
  Tresult_text _caption;
  Tresult_text _text;
};

class ENGINE_INTERFACE Tinstall_interface_api : public Tapi {
 public:
  // The size of the caller's buffer for the install texts, terminator included.
  static constexpr uint32_t INSTALL_TEXT_SIZE = 1024;

  // Binds the work's install interface through the record-database library; stays empty (valid
  // false) when the library, its export or the interface is missing.
  explicit Tinstall_interface_api(uint32_t work);
  ~Tinstall_interface_api() override;
  Tinstall_interface_api(const Tinstall_interface_api&) = delete;
  Tinstall_interface_api& operator=(const Tinstall_interface_api&) = delete;

  virtual uint32_t glyph_count(uint32_t key);
  virtual bool menu_text(uint32_t key, char* buffer);
  virtual bool open_available_hint(uint32_t key, char* buffer);
  virtual bool open_button_name(uint32_t key, char* buffer);
  virtual bool open_not_available_hint(uint32_t key, char* buffer);
  virtual bool pathmark_available_hint(uint32_t key, char* buffer);
  virtual bool pathmark_button_name(uint32_t key, char* buffer);
  virtual bool pathmark_not_available_hint(uint32_t key, char* buffer);
  virtual bool bitmap(uint32_t key, char* buffer);
  virtual bool bitmap_count(uint32_t key, uint32_t& count);
  virtual bool category(uint32_t key, char* buffer);
  virtual bool disabled_hint(uint32_t key, char* buffer);
  virtual bool enabled_hint(uint32_t key, char* buffer);
  virtual bool menu_item_text(uint32_t key, char* buffer);
  virtual bool menu_placement(uint32_t key, char* buffer);
  virtual uint32_t new_startup(const char* placement, const char* window_type);
  virtual bool window_type(uint32_t key, char* buffer);
  virtual bool set_bitmap(uint32_t key, const char* text);
  virtual bool set_bitmap_count(uint32_t key, const int32_t& count);
  virtual bool set_category(uint32_t key, const char* text);
  virtual bool set_disabled_hint(uint32_t key, const char* text);
  virtual bool set_enabled_hint(uint32_t key, const char* text);
  virtual bool set_menu_item_text(uint32_t key, const char* text);
  virtual bool set_window_type(uint32_t key, const char* text);
  virtual void write();
  virtual bool valid();

 private:
  using Tgetter = bool (Tinstall_interface_base::*)(uint32_t, char*, uint32_t);
  bool text(Tgetter get, uint32_t key, char* buffer);
  // Runs the store on the current key only.
  template <class Store>
  bool at_current(uint32_t key, Store store);

  Treference_work* _work = nullptr;
  platform::LibraryHandle _library = nullptr;
  Tinstall_interface_base* iface = nullptr;
};

class ENGINE_INTERFACE Tnote_attachment_api : public Tapi {
 public:
  explicit Tnote_attachment_api(uint32_t priority);
  Tnote_attachment_api(const Tnote_attachment_api&) = delete;
  Tnote_attachment_api& operator=(const Tnote_attachment_api&) = delete;

  virtual Tattachment_list_api* get_verse_attachment_list();
  virtual void set_verse_attachment_list(Tattachment_list_api* list);
  virtual uint32_t get_note_reference_work();
  virtual void set_note_reference_work(uint32_t id);

 private:
  Tverse_attachment_list* _verse_attachment_list;
};

class ENGINE_INTERFACE Ttest_suite_api : public Tapi {
 public:
  virtual bool run_test_suite();
};
