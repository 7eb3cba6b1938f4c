#pragma once
// In-memory data sources for the virtual editor's tests: numbered lines with a position count,
// and keys with gaps (a commentary that has notes at some keys only).
#include <string>
#include <vector>

#include "app_display/iterator.h"
#include "app_display/render_interface.h"
#include "app_display/string_list_iterator.h"

namespace display {

// The string list's iterator with a position count (one position a line), as a pane's source.
class TCounted_Lines : public TString_List_Iterator {
 public:
  using TString_List_Iterator::TString_List_Iterator;
  int32_t Position_Count() override { return Key_Count(); }
};

// Keys 0 to 400 of which only some have text (a commentary with gaps): setting a key lands on the
// nearest earlier key with text, which renders one paragraph beginning with its key tag.
class TSparse_Keys : public TReference_Work_Iterator {
 public:
  explicit TSparse_Keys(std::vector<uint32_t> keys) : TReference_Work_Iterator(-1), keys_(std::move(keys)) {}
  uint32_t Get_Key() override { return keys_[at_]; }
  Tkey_range Get_Key_Range() override { return Tkey_range(keys_.front(), keys_.back()); }
  Titerator_position Get_Position() override { return Titerator_position(keys_[at_], 0); }
  Titerator_range Get_Range() override {
    return Titerator_range(Titerator_position(keys_.front(), 0), Titerator_position(keys_.back(), 0));
  }
  void _Set_Key(uint32_t key) override {
    at_ = 0;
    while (at_ + 1 < keys_.size() && keys_[at_ + 1] <= key) ++at_;
  }
  void _Set_Position(Titerator_position position) override { _Set_Key(position.key); }
  bool _Move_To_First() override { return (at_ = 0, true); }
  bool _Move_To_Last() override { return (at_ = keys_.size() - 1, true); }
  bool _Move_To_Next() override { return at_ + 1 < keys_.size() ? (++at_, true) : false; }
  bool _Move_To_Prior() override { return at_ > 0 ? (--at_, true) : false; }
  int32_t Position_To_Index(Titerator_position position) override {
    _Set_Key(position.key);
    return int32_t(at_);
  }
  Titerator_position Index_To_Position(int32_t index) override { return Titerator_position(keys_[size_t(index)], 0); }
  int32_t Position_Count() override { return int32_t(keys_.size()); }
  bool Paragraph_Key_Sync_Supported() override { return true; }
  bool Render(TRender_Interface* ri) override {
    ri->begin_paragraph(nullptr);
    ri->add_tag(Ttag{TAG_KEYS, keys_[at_], 0, 0});
    std::string text = "Note on key " + std::to_string(keys_[at_]) + " with some words to fill a line or two";
    ri->add_text(text.data(), uint32_t(text.size()));
    return true;
  }

 private:
  std::vector<uint32_t> keys_;
  size_t at_ = 0;
};

}  // namespace display
