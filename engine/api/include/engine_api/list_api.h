#pragma once
// The api wrappers of the engine's lists: Bible reference lists and section-hit lists. Each owns
// its list (ended through the list's DestroySelf with the wrapper) and keeps a result buffer for
// the texts it returns. Both serve as in-out arguments of other wrappers: a client makes an empty
// one, passes it, and reads it afterwards.
//
// Slot layout of the C-linkage table (slots 0 to 3 are those of Tapi: destructor, api_destroy,
// api_attach, api_detach):
//
// Tbible_reference_list_api
//   4 get_first_key (index)      global verse key of the first verse of range index;
//                                0xFFFFFFFF when index is not below count
//   5 get_last_key (index)       likewise for the last verse
//   6 get_as_string (style)      the whole list as text in the Bible style; result buffer
//   7 get_index_at_offset (offset)  the range in whose text (default style) the offset falls;
//                                count when it lies past the end
//   8 add (verse key)            appends a range of that one verse
//   9 count
//
// Tsection_hits_api
//   4 as_string (index, style)   the hit as text; result buffer
//   5 clear                      6 count          7 has_data          8 is_empty
//   9 get_reference_work        10 set_reference_work (id)
//  11 get_section               12 set_section (section id)
//  13 get_hit (index)            a new hit, a copy, owned by the caller (ended with delete)
//  14 set_hit (index, hit)       looks the index up and stores nothing: a hit list has no
//                                replacement in place
//  15 append (hit)               appends a copy of the hit
//  16 combine (engine hit list)  appends the other list's hits; an empty list also takes its work
//                                and section (for use inside the engine)
#include <cstdint>

#include "engine_api/bible_reference_list.h"
#include "engine_api/tapi.h"
#include "engine_api/wrapper_values.h"
#include "engine_refs/section_hits.h"

class ENGINE_INTERFACE Tbible_reference_list_api : public Tapi {
 public:
  static constexpr uint32_t NO_VERSE = 0xFFFFFFFFu;

  // A new empty list.
  Tbible_reference_list_api();
  // Takes the list; it ends with the wrapper.
  explicit Tbible_reference_list_api(Tbible_reference_list_base* list);
  ~Tbible_reference_list_api() override;
  Tbible_reference_list_api(const Tbible_reference_list_api&) = delete;
  Tbible_reference_list_api& operator=(const Tbible_reference_list_api&) = delete;

  virtual uint32_t get_first_key(uint32_t index);
  virtual uint32_t get_last_key(uint32_t index);
  virtual const char* get_as_string(uint32_t style);
  virtual uint32_t get_index_at_offset(uint32_t offset);
  virtual void add(uint32_t verse_key);
  virtual uint32_t count();

  // The held list, for the engine's operations on it.
  Tbible_reference_list_base* list() const { return _list; }
  Tbible_reference_list& engine_list() const;

 private:
  Tbible_reference_list_base* _list;
  Tresult_text _text;
};

class ENGINE_INTERFACE Tsection_hits_api : public Tapi {
 public:
  // A new empty list.
  Tsection_hits_api();
  // A new empty list for the work and section.
  Tsection_hits_api(uint32_t reference_work, uint32_t section);
  ~Tsection_hits_api() override;
  Tsection_hits_api(const Tsection_hits_api&) = delete;
  Tsection_hits_api& operator=(const Tsection_hits_api&) = delete;

  virtual const char* as_string(uint32_t index, uint32_t style);
  virtual void clear();
  virtual uint32_t count();
  virtual bool has_data();
  virtual bool is_empty();
  virtual uint32_t get_reference_work();
  virtual void set_reference_work(uint32_t id);
  virtual uint32_t get_section();
  virtual void set_section(uint32_t section);
  virtual Tsection_hit_base* get_hit(uint32_t index);
  virtual void set_hit(uint32_t index, const Tsection_hit_base* hit);
  virtual void append(const Tsection_hit_base* hit);
  virtual void combine(Tsection_hits_base* hits);

  // The held pointer itself, so that the engine may put another list in its place (the wrapper
  // then owns that list).
  Tsection_hits_base*& hits() { return _hits; }

 private:
  Tresult_text _string;
  Tsection_hits_base* _hits;
};
