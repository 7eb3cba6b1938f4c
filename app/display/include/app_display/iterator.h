#pragma once
// Iterators: the bidirectional cursors over the keys of one data kind of one reference work
// through which panes, copying, printing and tooltips read keyed content. An editor positions its
// iterator, has it render the current key into a render interface, steps it while it needs more
// text, and takes its counts and indices for the scroll bar.
//
// A position is (index, key): the index is a sub-position inside the key (a paragraph or a
// segment), 0 for iterators without sub-positions. A range holds a first and a last position,
// both inside it; a key range the keys of a range without indices.
//
// The restart rule: setting a range (of keys or of positions) makes the next move land on an end
// of the range instead of stepping; setting a key or a position cancels that. So a caller that
// renders a range from its start sets the range and calls Move_To_Next first; a caller that starts
// at a given key sets the range, then the key, and renders before it moves. Callers use the
// non-virtual Set_... and Move_To_... operations; the underscore operations are what a class
// implements.
//
// Operations a class does not support raise EIterator with a fixed text ("Render() shouldn't be
// called", ...) and change nothing: no class answers a default in their place.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine_api/tag.h"
#include "engine_navigate/iterator_position.h"

namespace app_core {
class TReference_Work_Info;
}

namespace display {

class TRender_Interface;

class EIterator : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A position (index, key) with both fields given.
inline Titerator_position Make_Position(int32_t index, uint32_t key) { return Titerator_position(key, index); }

class TIterator {
 public:
  TIterator();
  virtual ~TIterator() = default;
  TIterator(const TIterator&) = delete;
  TIterator& operator=(const TIterator&) = delete;

  // The twenty base operations, in their order; the base behaviour is written beside each.
  // The key of Get_Position.
  virtual uint32_t Get_Key();
  // The first key of Get_Range's first position and the last key of its last.
  virtual Tkey_range Get_Key_Range();
  // Get_Range.
  virtual Titerator_range Get_Paragraphs_Range();
  // (0, 0).
  virtual Titerator_position Get_Position();
  // All zero.
  virtual Titerator_range Get_Range();
  // Set_Position with the first (last) position of Get_Range, then no restart and Valid; true.
  virtual bool _Move_To_First();
  virtual bool _Move_To_Last();
  // False.
  virtual bool _Move_To_Next();
  virtual bool _Move_To_Prior();
  // Nothing.
  virtual void _Set_Key(uint32_t key);
  virtual void _Set_Key_Range(Tkey_range range);
  virtual void _Set_Position(Titerator_position position);
  virtual void _Set_Range(Titerator_range range);
  // a minus b (negative, zero or positive; kept inside 32 bits).
  virtual int32_t Compare_Keys(uint32_t a, uint32_t b);
  // The key of Get_Position.
  virtual int32_t Position_Index();
  // 0.
  virtual int32_t Data_Size();
  // (0, index).
  virtual Titerator_position Index_To_Position(int32_t index);
  // Last key of the range minus its first key, plus 1.
  virtual int32_t Key_Count();
  // The position's key.
  virtual int32_t Position_To_Index(Titerator_position position);
  // Copies the current item's bytes into the buffer (at most size); the count copied. 0 here.
  virtual int32_t Read(char* buffer, int32_t size);

  // The operations every caller uses.
  // Restart_Pending := flag; Valid := true.
  void Set_Restart(bool flag);
  void Restart() { Set_Restart(true); }
  // _Set_Key (_Set_Position), then no restart.
  void Set_Key(uint32_t key);
  void Set_Position(Titerator_position position);
  // _Set_Key_Range (_Set_Range), then a restart pending.
  void Set_Key_Range(Tkey_range range);
  void Set_Range(Titerator_range range);
  // _Move_To_First (_Move_To_Last); on success no restart; Valid := the result.
  bool Move_To_First();
  bool Move_To_Last();
  // With a restart pending Move_To_First (Move_To_Last), else _Move_To_Next (_Move_To_Prior);
  // Valid := the result.
  bool Move_To_Next();
  bool Move_To_Prior();

  bool Restart_Pending() const { return restart_pending_; }
  bool Valid() const { return valid_; }
  uint32_t Iterator_Id() const { return iterator_id_; }

 private:
  bool restart_pending_ = false;
  bool valid_ = false;
  uint32_t iterator_id_;
};

// The iterator an editor reads: sixteen operations more. Those marked abstract have no base
// behaviour.
class TGeneric_Iterator : public TIterator {
 public:
  virtual bool Get_Paragraph_Key_Sync() = 0;
  // True.
  virtual bool Get_Read_Only();
  // -1.
  virtual int32_t Get_Reference_Work();
  // DK_Unknown.
  virtual uint8_t Get_Data_Kind();
  // Nothing.
  virtual void Set_Read_Only(bool flag);
  virtual void Set_Reference_Work(int32_t work);
  virtual void Set_Paragraph_Key_Sync(bool on) = 0;
  // Whether Set_Search may be called.
  virtual bool Set_Search_Supported() = 0;
  // The scroll unit of the current position at a percentage inside it.
  virtual int32_t Scroll_Position(int32_t percentage) = 0;
  // Nothing.
  virtual void Editor_Cleared();
  virtual bool Has_Data(uint32_t key) = 0;
  virtual void Invalidate_Cache();
  virtual bool Paragraph_Key_Sync_Supported() = 0;
  virtual bool Render(TRender_Interface* ri) = 0;
  virtual int32_t Position_Count() = 0;
  // Goes to a search hit (key and offset).
  virtual void Set_Search(uint32_t key, uint32_t offset) = 0;
};

// The common base of editable sources; it keeps every behaviour of TGeneric_Iterator.
class TEdit_Source : public TGeneric_Iterator {};

// An iterator bound to one reference work of the catalogue (a catalogue index, -1 for none). While
// it is bound it holds one use of the work's catalogue entry (Attach_Work), given back exactly once
// when it is destroyed.
class TReference_Work_Iterator : public TEdit_Source {
 public:
  // Binds the work: with a work, no restart pending and Valid, and one use taken of its entry. An
  // index outside the catalogue raises (foundation::EList_Error) and nothing is taken.
  explicit TReference_Work_Iterator(int32_t work);
  ~TReference_Work_Iterator() override;

  // Data_Size and Read: "Data_Size() shouldn't be called", "Read() shouldn't be called".
  int32_t Data_Size() override;
  int32_t Read(char* buffer, int32_t size) override;

  // False.
  bool Get_Paragraph_Key_Sync() override { return false; }
  // The entry's read-only state (true without a work).
  bool Get_Read_Only() override;
  int32_t Get_Reference_Work() override { return reference_work_; }
  // DK_Unknown.
  uint8_t Get_Data_Kind() override { return 0; }
  // Passes the flag to the entry.
  void Set_Read_Only(bool flag) override;
  // Refused with "Cannot change reference work on iterator" while Can_Change_Reference_Work is
  // false (nothing changes); else the use moves from the old entry to the new one.
  void Set_Reference_Work(int32_t work) override;
  // "Paragraph/Key Sync not supported".
  void Set_Paragraph_Key_Sync(bool on) override;
  bool Set_Search_Supported() override { return false; }
  // Position_Index x 100 + p - 1, p the percentage clamped to 1..100.
  int32_t Scroll_Position(int32_t percentage) override;
  void Editor_Cleared() override {}
  // Whether the entry holds data of Get_Data_Kind at the key.
  bool Has_Data(uint32_t key) override;
  void Invalidate_Cache() override {}
  bool Paragraph_Key_Sync_Supported() override { return false; }
  // "Render() shouldn't be called", "Position_Count() shouldn't be called", "Set_Search not
  // supported - use Set_Search_Supported to detect".
  bool Render(TRender_Interface* ri) override;
  int32_t Position_Count() override;
  void Set_Search(uint32_t key, uint32_t offset) override;

  virtual bool Can_Change_Reference_Work() { return false; }
  // "Render_As_Source() shouldn't be called".
  virtual bool Render_As_Source(TRender_Interface* ri);

  int32_t Serial_Number() const { return serial_number_; }

 protected:
  // The catalogue entry of the bound work; raises EIterator without one.
  app_core::TReference_Work_Info& Entry() const;

 private:
  int32_t reference_work_;
  int32_t serial_number_ = 0;
};

// Fills a tag with type TAG_KEYS, the value and offset 0; its work stays as it was.
void Make_Key_Tag(Ttag& tag, uint32_t value);

}  // namespace display
