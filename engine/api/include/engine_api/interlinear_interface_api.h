#pragma once
// The api wrapper of the interlinear view of one verse. Works cross as their ids, verses as
// global verse keys; segment indices are the caller's to keep below segment_count.
//
// Slot layout of the C-linkage table (slots 0 to 3 are those of Tapi: destructor, api_destroy,
// api_attach, api_detach):
//   4 interlinear              id of the interlinear work
//   5 reverse_mapping          6 reverse_source          7 reverse_target
//   8 segment_count            9 source (id)            10 target (id)
//  11 verse (key)             12 set_render_interface (render interface)
//  13 set_reverse_mapping     14 set_reverse_source     15 set_reverse_target
//  16 set_show_9999_numbers   17 set_verse (verse key)  18 show_9999_numbers
//  19 render_source (segment) 20 render_target          21 render_alternate_strongs
//  22 render_strongs          23 render_transliterated  24 reverse_parsings
//  25 set_reverse_parsings    26 render_parsings        27 parsings (id)
// The flags take effect at the next set_verse. The render operations draw into the interface of
// set_render_interface; the source line of an Old Testament verse is set right to left, and the
// direction back to left to right after it.
#include <cstdint>

#include "engine_api/tapi.h"
#include "engine_render/interlinear.h"

class ENGINE_INTERFACE Tinterlinear_interface_api : public Tapi {
 public:
  // Work ids in this order: interlinear, transliterated, Strong's, alternate Strong's,
  // parsings (0xFFFFFFFF for none).
  Tinterlinear_interface_api(uint32_t interlinear, uint32_t transliterated, uint32_t strongs,
                             uint32_t alternate_strongs, uint32_t parsings);

  virtual uint32_t interlinear();
  virtual bool reverse_mapping();
  virtual bool reverse_source();
  virtual bool reverse_target();
  virtual uint32_t segment_count();
  virtual uint32_t source();
  virtual uint32_t target();
  virtual uint32_t verse();
  virtual void set_render_interface(Trender_interface_api* ri);
  virtual void set_reverse_mapping(bool flag);
  virtual void set_reverse_source(bool flag);
  virtual void set_reverse_target(bool flag);
  virtual void set_show_9999_numbers(bool flag);
  virtual bool set_verse(uint32_t verse_key);
  virtual bool show_9999_numbers();
  virtual void render_source(uint32_t segment);
  virtual void render_target(uint32_t segment);
  virtual void render_alternate_strongs(uint32_t segment);
  virtual void render_strongs(uint32_t segment);
  virtual void render_transliterated(uint32_t segment);
  virtual bool reverse_parsings();
  virtual void set_reverse_parsings(bool flag);
  virtual void render_parsings(uint32_t segment);
  virtual uint32_t parsings();

  Tinterlinear_interface& interlinear_interface() { return interface; }

 private:
  Tinterlinear_interface interface;
};
