#pragma once
// The interlinear pane's data source: verse by verse, the Hebrew (Old Testament) or Greek (New
// Testament) text word by word with the lines the user chose under each word. No single work
// holds this, so the iterator joins two binary-section iterators over the verse keys of the
// Hebrew and the Greek interlinear works, one for each testament, and renders each verse through
// the engine's interlinear object of its testament (with the transliteration, Strong's and
// parsings works of that side).
//
// The New Testament begins at First_NT_Reference (NT below): keys below it belong to the Old
// Testament half, keys from it on to the New Testament half. The canon's keys run on without a
// gap, so NT - 1 is the Old Testament's last verse (Malachi 4:6): it renders like any other, and
// the step forward from it goes on to the New Testament's first verse. A side whose interlinear
// work is not installed has no half: the iterator runs over the other side alone, and nothing
// fails when it is made.
//
// A verse renders as one paragraph: in the horizontal layout a row of word blocks (a verse
// label first), each block the chosen lines of one word group one under the other; in the
// vertical layout one line per word group with the chosen lines side by side, tab-separated.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_display/binary_section_iterator.h"
#include "app_display/fake_iterator.h"

class Tinterlinear_interface_api;

namespace display {

// What the iterator reads of its pane's interlinear options: the captions of the chosen lines in
// their order (Interlinear_Selected) and four check boxes.
class TInterlinear_Options_Source {
 public:
  virtual ~TInterlinear_Options_Source() = default;
  virtual std::vector<std::string> Interlinear_Selected() const = 0;
  virtual bool Interlinear_Horizontal_Display() const = 0;
  virtual bool Show_9999() const = 0;
  virtual bool Reverse_Hebrew() const = 0;
  virtual bool Reverse_English_In_OT() const = 0;
};

// The kind of a line by its caption, compared with the message texts: 1 "Original Greek/Hebrew"
// (346), 2 "Transliterated Greek/Hebrew" (347), 3 "English Translation" (348), 4 "Nestle's
// Strong's Numbers" (349), 5 "Textus Receptus Strong's Numbers" (350), 6 "Strong's Numbers"
// (351), 7 "Parsings" (1342); 0 for anything else. When several texts match, the highest kind.
int32_t Interlinear_Line_Kind(const std::string& caption);

// The catalogue index of the work whose short name is "Parsings" (-1 when none), as the last
// interlinear iterator made found it.
int32_t Interlinear_Parsings_Work();

class TInterlinear_Iterator : public TFake_Iterator {
 public:
  // Looks up the works of both sides by their names (see the .cpp) and makes the halves and the
  // engine objects of the sides that are installed; the data kind is the halves' (DK_Interlinear).
  // When neither side's work is installed and the work given is a word mapping, it serves both
  // sides, each half kept to its testament.
  TInterlinear_Iterator(int32_t work, int32_t data_kind);
  ~TInterlinear_Iterator() override;

  // The pane's options (not owned); without options no line is chosen and the layout is vertical.
  void Set_Options(const TInterlinear_Options_Source* options) { options_ = options; }
  const TInterlinear_Options_Source* Options() const { return options_; }
  // Set: the New Testament "Strong's Numbers" line shows the Textus Receptus numbers.
  void Set_Textus_Receptus(bool on) { textus_receptus_ = on ? 1 : 0; }
  bool Textus_Receptus() const { return textus_receptus_ != 0; }

  uint32_t Get_Key() override { return current_key_; }
  // The first key of the Old Testament half's range and the last key of the New Testament
  // half's (each the other half's when one is missing).
  Tkey_range Get_Key_Range() override;
  Titerator_position Get_Position() override { return Make_Position(0, current_key_); }
  Titerator_range Get_Range() override;
  bool _Move_To_First() override;
  bool _Move_To_Last() override;
  // Steps the half that holds the current key; from NT - 1 the next verse is the New
  // Testament's first, from NT the prior one the Old Testament's last.
  bool _Move_To_Next() override;
  bool _Move_To_Prior() override;
  // A key inside a half's range goes to that half; a key between the halves' ranges lands on
  // the New Testament's first key when moving forward, else on the Old Testament's last.
  void _Set_Key(uint32_t key) override;
  void _Set_Position(Titerator_position position) override { _Set_Key(position.key); }
  // Each half keeps to the part of the range inside its own verses; a half with none of them is
  // left out of the steps, the counts and the indexes until a range reaches it again (a range of
  // one verse reads that verse alone).
  void _Set_Key_Range(Tkey_range range) override;
  void _Set_Range(Titerator_range range) override;
  int32_t Key_Count() override;
  // The half's index, counted on from the Old Testament's Key_Count in the New Testament.
  int32_t Position_Index() override;
  int32_t Position_To_Index(Titerator_position position) override;
  Titerator_position Index_To_Position(int32_t index) override;
  int32_t Position_Count() override;
  // The half's operations.
  int32_t Data_Size() override;
  int32_t Read(char* buffer, int32_t size) override;
  bool Render_As_Source(TRender_Interface* ri) override;
  void Delete_Key() override;
  // No embeddings: the position's key becomes -1.
  void Get_Next_Embedding(Titerator_position& position, uint32_t& offset, Ttag_type& type) override;
  void Get_Previous_Embedding(Titerator_position& position, uint32_t& offset, Ttag_type& type) override;
  bool Has_Next_Embedding(Titerator_position, uint32_t, Ttag_type) override { return false; }
  bool Has_Previous_Embedding(Titerator_position, uint32_t, Ttag_type) override { return false; }
  // Renders the current verse (see the .cpp); whether the verse exists in the interlinear object.
  bool Render(TRender_Interface* ri) override;

  // The halves and engine objects (nullptr for a side that is not installed).
  TBinary_Section_Iterator* Old_Testament() const { return old_testament_.get(); }
  TBinary_Section_Iterator* New_Testament() const { return new_testament_.get(); }
  Tinterlinear_interface_api* Old_Testament_Object() const { return old_object_; }
  Tinterlinear_interface_api* New_Testament_Object() const { return new_object_; }
  bool Mapping_Only() const { return mapping_only_; }
  // The Strong's number of each word group of the verse, as the numbers line shows its first one
  // with its testament ("G3056", "H7225"); "" for a group without a number. Empty for a verse the
  // interlinear does not hold.
  std::vector<std::string> Segment_Numbers(uint32_t key);

 private:
  // The half that holds the key (the other one when that half is missing).
  TBinary_Section_Iterator* Half_Of(uint32_t key) const;
  TBinary_Section_Iterator& Half() const;
  // The halves the key range reaches (nullptr for one it leaves out or that is missing).
  TBinary_Section_Iterator* Old_In_Range() const { return old_in_range_ ? old_testament_.get() : nullptr; }
  TBinary_Section_Iterator* New_In_Range() const { return new_in_range_ ? new_testament_.get() : nullptr; }
  bool Step(bool forward);
  void Render_Verse_Label(TRender_Interface& ri, uint32_t key);
  void Render_Line(TRender_Interface& ri, Tinterlinear_interface_api& view, int32_t kind, uint32_t segment,
                   bool horizontal, bool old_testament);
  // The original-language and transliteration lines of a word mapping: the lexicons' lemmas of
  // the segment's Strong's numbers (the mapping has no original words of its own). True when the
  // line was made a right-to-left row (Hebrew lemmas); the caller turns the direction back.
  bool Render_Lemmas(TRender_Interface& ri, Tinterlinear_interface_api& view, uint32_t segment, bool transliterated);

  std::unique_ptr<TBinary_Section_Iterator> old_testament_;
  std::unique_ptr<TBinary_Section_Iterator> new_testament_;
  Tinterlinear_interface_api* old_object_ = nullptr;
  Tinterlinear_interface_api* new_object_ = nullptr;
  uint32_t current_key_ = 0;
  const TInterlinear_Options_Source* options_ = nullptr;
  uint8_t textus_receptus_ = 0;
  uint32_t first_key_ = 0;
  uint32_t last_key_ = 0;
  uint32_t nt_ = 0;
  // Each half's own verses, as they were when the iterator was made, and whether the key range
  // reaches them.
  Tkey_range old_verses_{0, 0};
  Tkey_range new_verses_{0, 0};
  bool old_in_range_ = true;
  bool new_in_range_ = true;
  // No original-language interlinear is installed: the iterator's own word mapping serves both
  // testaments, and the lexicons give the original-language lines.
  bool mapping_only_ = false;
};

}  // namespace display
