#pragma once
// The catalogue entry of the interlinear view: a work of the program's own whose two source works
// are the Hebrew (0) and the Greek (1) interlinear works. Besides what every such work answers, it
// gathers the Bible references and the cross-reference hits of both sides.
#include <cstdint>

#include "app_display/fake_reference_work.h"

namespace display {

class TInterlinear_Reference_Work : public TFake_Reference_Work {
 public:
  TInterlinear_Reference_Work() = default;

  // The Bible references of the key from source 0 and from source 1 (a source of -1 or outside
  // the catalogue gives none): when source 0 gives a list, every verse of source 1's list is
  // added to it and source 1's list released; else source 1's list. nullptr when neither gives
  // one. The caller owns the list.
  Tbible_reference_list_api* Reference_List(uint8_t kind, uint32_t key, const Ttag& range) const override;
  // A new hit list (the caller's): for each verse of the list in order (each item's first verse),
  // one hit of this entry in the kind's section at the verse when source 0 or source 1 has data of
  // the kind there.
  app_core::TSearch_Hit_List* Cross_References(Tbible_reference_list_api* source, uint8_t kind) const override;
};

}  // namespace display
