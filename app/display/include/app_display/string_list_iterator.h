#pragma once
// An iterator over the lines of a string list (a dictionary pane keeps one): the key is the line's
// index. Without a range of its own the range is the whole list (keys 0 to count - 1). The list is
// not owned and may be set later (the pane makes the iterator before it has a list).
//
// Render begins a paragraph of default values, sets the default font and the window-text colour
// and adds the current line (no paragraph end); false without a list or lines.
#include <cstdint>

#include "app_display/iterator.h"

class Tattachment_list_api;

namespace display {

class TString_List;

class TString_List_Iterator : public TReference_Work_Iterator {
 public:
  explicit TString_List_Iterator(TString_List* strings);

  void Set_Strings(TString_List* strings) { strings_ = strings; }
  TString_List* Strings() const { return strings_; }

  Titerator_position Get_Position() override { return Make_Position(0, current_); }
  Titerator_range Get_Range() override;
  void _Set_Key(uint32_t key) override { current_ = key; }
  void _Set_Position(Titerator_position position) override { current_ = position.key; }
  void _Set_Key_Range(Tkey_range range) override;
  void _Set_Range(Titerator_range range) override;
  bool _Move_To_First() override;
  bool _Move_To_Last() override;
  bool _Move_To_Next() override;
  bool _Move_To_Prior() override;
  // -1, 0 or 1.
  int32_t Compare_Keys(uint32_t a, uint32_t b) override;
  int32_t Position_Index() override { return 0; }
  // Counted from the first key of the range.
  Titerator_position Index_To_Position(int32_t index) override;
  int32_t Position_To_Index(Titerator_position position) override;
  int32_t Key_Count() override;
  // Copies at most size bytes of the current line; the count copied. A current index outside
  // the list raises EString_List_Error.
  int32_t Read(char* buffer, int32_t size) override;
  bool Get_Paragraph_Key_Sync() override { return true; }
  void Set_Paragraph_Key_Sync(bool) override {}
  bool Get_Read_Only() override { return read_only_; }
  void Set_Read_Only(bool flag) override { read_only_ = flag; }
  uint8_t Get_Data_Kind() override { return 0; }
  bool Render(TRender_Interface* ri) override;

  // A list keeps no attachment lists: Attach_List, Detach_By_Priority and Detach_List answer
  // false and do nothing.
  virtual bool Attach_List(Tattachment_list_api* list);
  // Deletes the current line; "Attempt to delete from read-only string list" while read-only.
  virtual void Delete_Key();
  virtual bool Detach_By_Priority(uint32_t priority);
  virtual bool Detach_List(Tattachment_list_api* list);

 private:
  bool empty() const;

  uint32_t current_ = 0;
  Titerator_range range_;
  bool read_only_ = false;
  bool range_set_ = false;
  TString_List* strings_;
};

}  // namespace display
