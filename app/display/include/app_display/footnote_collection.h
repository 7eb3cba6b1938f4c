#pragma once
// The footnotes of one rendered key, gathered while the key renders: for each footnote a record
// (work, DK_Footnote, footnote number) and beside it the text that followed the footnote's tag
// (its reference label, such as a letter).
//
// TFootnote_Search_Renderer receives the rendering. A footnote tag whose work and number are
// already listed adds no record, and the text after it joins no record; any other footnote tag
// adds a record with an empty label and starts collecting; a tag of another type stops
// collecting. While collecting, each text received is appended to the last label. Every other
// render operation does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_display/render_interface.h"

namespace app_core {
class TRSK_List;
}

namespace display {

class TFootnote_Search_Renderer : public TRender_Interface {
 public:
  // The list and the labels stay the caller's.
  TFootnote_Search_Renderer(app_core::TRSK_List& footnotes, std::vector<std::string>& labels);

  void add_tag(Ttag tag) override;
  // A length of 0xFFFFFFFF reads the text up to its zero.
  TUEC add_text(char* text, uint32_t length) override;

  bool Collecting() const { return collecting_; }

 private:
  app_core::TRSK_List& footnotes_;
  std::vector<std::string>& labels_;
  bool collecting_ = false;
};

// A new list of the footnotes of the key of that kind in the catalogue work, the labels appended
// to the strings given (the caller owns the list). A work outside the catalogue gives an empty
// list.
std::unique_ptr<app_core::TRSK_List> Collect_Footnotes(int32_t work, uint8_t kind, uint32_t key,
                                                       std::vector<std::string>& labels);

}  // namespace display
