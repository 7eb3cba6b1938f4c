#pragma once
// The one-position iterator that renders a text held in memory: the base of the footnote,
// interlinear and parsings iterators and of other panes' synthetic content (toolbar information,
// study notes). It is a text section iterator made with no reference work, so it has no engine
// iterator; every operation works on its own position and range.
//
// Render: nothing and false while a restart is pending; nothing and true for an empty text; else
// the paragraph style "Normal", the text style "Note" and colour 255, then the text: a tab sends the text
// collected before it (add_text) and add_tab, a carriage return ends the text collected so far (add_text, add_eol), every other
// character (line feeds too) is collected; the rest ends with add_text and add_eol.
#include <cstdint>
#include <string>

#include "app_display/text_section_iterator.h"

namespace display {

class TFake_Iterator : public TText_Section_Iterator {
 public:
  // The control is not used; the data kind's low 8 bits are kept by the base and not answered.
  TFake_Iterator(void* control, int32_t data_kind);

  void Set_Text(const std::string& text) { text_ = text; }
  const std::string& Text() const { return text_; }

  uint32_t Get_Key() override { return position_.key; }
  Tkey_range Get_Key_Range() override { return Tkey_range(range_.first.key, range_.last.key); }
  Titerator_range Get_Paragraphs_Range() override { return Get_Range(); }
  Titerator_position Get_Position() override { return position_; }
  Titerator_range Get_Range() override { return range_; }
  void _Set_Key(uint32_t key) override { position_ = Make_Position(0, key); }
  void _Set_Key_Range(Tkey_range range) override;
  void _Set_Position(Titerator_position position) override { position_ = position; }
  void _Set_Range(Titerator_range range) override { range_ = range; }
  bool _Move_To_First() override { return true; }
  bool _Move_To_Last() override { return true; }
  bool _Move_To_Next() override { return false; }
  bool _Move_To_Prior() override { return false; }
  int32_t Compare_Keys(uint32_t a, uint32_t b) override { return TIterator::Compare_Keys(a, b); }
  int32_t Position_Index() override { return 0; }
  int32_t Position_To_Index(Titerator_position) override { return 0; }
  Titerator_position Index_To_Position(int32_t) override { return Make_Position(0, 0); }
  int32_t Key_Count() override { return 1; }
  int32_t Position_Count() override { return 1; }
  // "TFake_Iterator.Data_Size() shouldn't be called".
  int32_t Data_Size() override;
  bool Get_Read_Only() override { return true; }
  uint8_t Get_Data_Kind() override { return 0; }
  void Set_Read_Only(bool) override {}
  void Invalidate_Cache() override {}
  void Set_Search(uint32_t, uint32_t) override {}
  bool Get_Paragraph_Key_Sync() override { return false; }
  void Set_Paragraph_Key_Sync(bool) override {}
  bool Paragraph_Key_Sync_Supported() override { return false; }
  bool Attach_List(Tattachment_list_api*) override { return true; }
  bool Detach_List(Tattachment_list_api*) override { return true; }
  bool Detach_By_Priority(uint32_t) override { return true; }
  void Get_Next_Embedding(Titerator_position&, uint32_t&, Ttag_type&) override {}
  void Get_Previous_Embedding(Titerator_position&, uint32_t&, Ttag_type&) override {}
  bool Has_Next_Embedding(Titerator_position, uint32_t, Ttag_type) override { return false; }
  bool Has_Previous_Embedding(Titerator_position, uint32_t, Ttag_type) override { return false; }
  bool Render(TRender_Interface* ri) override;

 private:
  std::string text_;
  Titerator_position position_ = Make_Position(0, 0);
  Titerator_range range_ = Titerator_range(Make_Position(0, 0), Make_Position(0, 0));
};

}  // namespace display
