#pragma once
// The footnote pane's source: the footnotes of the key that another pane shows, one position per
// footnote (the position's key is the footnote's index among those collected).
//
// The pane makes the iterator for the shown work and kind, hands it its editor and calls
// Load_Footnotes with the key of the pane it follows whenever that key changes. Rendering footnote
// i has the footnote's work render the footnote through a TFootnote_Filter, which puts, before
// the footnote's first paragraph, a TAG_KEYS tag of the index, the verse label (footnote 0 of a
// Bible-related kind only), the footnote's reference label and a TAG_FOOTNOTE_KEY tag of its
// number. The verse label is the loaded key's reference text, shortened to what follows the last
// blank before its first ":" (a book, chapter 3 and verse 16 give "3:16") unless the text holds a
// "-" (a verse range keeps its book). A key without footnotes renders the paragraph style
// "Missing Footnote", the verse label and the message "No footnote" in the text style
// "No Footnotes Message".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_display/fake_iterator.h"
#include "app_display/forwarding_render_interface.h"
#include "app_display/render_interface.h"

namespace app_core {
class TRSK_List;
}

namespace display {

class TVirtual_Editor;

// Passes every render operation to the target unchanged (see TForwarding_Render_Interface) but
// decorates the first paragraph of a footnote (see above). None of what it is given is owned.
class TFootnote_Filter : public TForwarding_Render_Interface {
 public:
  void Set_Footnotes(const app_core::TRSK_List* footnotes) { footnotes_ = footnotes; }
  void Set_Labels(const std::vector<std::string>* labels) { labels_ = labels; }
  void Set_Verse_Text(const std::string& text) { verse_text_ = text; }
  // A key other than the stored one is stored and the footnote counts as not yet begun.
  void Set_Key(uint32_t key);
  void Clear_Started() { started_ = false; }
  bool Started() const { return started_; }

  void begin_paragraph(const Tparagraph_style_api* style) override;

 private:
  bool started_ = false;
  uint32_t key_ = 0;
  const std::vector<std::string>* labels_ = nullptr;
  const app_core::TRSK_List* footnotes_ = nullptr;
  std::string verse_text_;
};

class TFootnote_Iterator : public TFake_Iterator {
 public:
  // Bound to the catalogue work (one use of its entry taken) for the kind's keys.
  TFootnote_Iterator(int32_t work, uint8_t data_kind);
  ~TFootnote_Iterator() override;

  // The pane's editor, searched for embeddings (not owned).
  void Set_Editor(TVirtual_Editor* editor) { editor_ = editor; }
  // Collects the footnotes of the key of the iterator's work and kind; the range's last key
  // becomes the footnote count - 1.
  void Load_Footnotes(uint32_t key);
  uint32_t Loaded_Key() const { return loaded_key_; }
  int32_t Footnote_Count() const;
  const std::vector<std::string>& Labels() const { return labels_; }
  const app_core::TRSK_List* Footnotes() const { return footnotes_.get(); }
  // The verse label of the loaded key (see above); "" for a kind that is not Bible-related.
  std::string Verse_Label();

  Tkey_range Get_Key_Range() override;
  bool _Move_To_First() override;
  bool _Move_To_Last() override;
  bool _Move_To_Next() override;
  bool _Move_To_Prior() override;
  uint8_t Get_Data_Kind() override { return data_kind_; }
  bool Get_Read_Only() override { return true; }
  bool Can_Change_Reference_Work() override { return true; }
  int32_t Key_Count() override { return Footnote_Count(); }
  int32_t Position_Count() override { return 1; }
  Titerator_position Index_To_Position(int32_t index) override { return Make_Position(0, uint32_t(index)); }
  int32_t Position_To_Index(Titerator_position position) override { return int32_t(position.key); }
  int32_t Position_Index() override { return 0; }
  bool Render(TRender_Interface* ri) override;

  // Embeddings are searched among the tags shown in the pane's editor. A position here is
  // (paragraph index, key) and an offset is a tag's offset, compared as a signed number (-1 comes
  // before every tag). Types match when equal, or when one
  // is TAG_ANY and the other is not TAG_KEYS, TAG_WORDS, TAG_BITMAP or TAG_FOOTNOTE_KEY.
  // Next: a paragraph at or past the editor's count gives type TAG_INVALID and offset -1; else the
  // first matching tag from the paragraph's start on whose offset is above the one given sets the
  // paragraph and the offset; with none, nothing changes. Previous: a paragraph at or past the
  // count is taken as the last; the first matching tag backward from before the paragraph's start
  // whose offset is below the one given sets them. Has_*: false for a position whose key is not
  // 0, without an editor or for TAG_INVALID; else whether the same walk finds a tag.
  void Get_Next_Embedding(Titerator_position& position, uint32_t& offset, Ttag_type& type) override;
  void Get_Previous_Embedding(Titerator_position& position, uint32_t& offset, Ttag_type& type) override;
  bool Has_Next_Embedding(Titerator_position position, uint32_t offset, Ttag_type type) override;
  bool Has_Previous_Embedding(Titerator_position position, uint32_t offset, Ttag_type type) override;

 private:
  void clear_started();
  // The first matching tag forward from the paragraph's start (offset above the one given) or
  // backward from before it (offset below); false when there is none.
  bool find_next(int32_t paragraph, uint32_t offset, Ttag_type type, int32_t& found_paragraph, uint32_t& found_offset);
  bool find_previous(int32_t paragraph, uint32_t offset, Ttag_type type, int32_t& found_paragraph,
                     uint32_t& found_offset);

  TVirtual_Editor* editor_ = nullptr;
  std::unique_ptr<TFootnote_Filter> filter_;
  std::vector<std::string> labels_;
  std::unique_ptr<app_core::TRSK_List> footnotes_;
  uint8_t data_kind_;
  uint32_t loaded_key_ = 0xFFFFFFFFu;
};

}  // namespace display
