#pragma once
// Three small render interfaces that let the engine's rendering serve other ends than a text
// buffer:
// - TStringList_Renderer turns a rendered key into lines of plain text, keeping on each line the
//   last hypertext tag met and the columns it covers (popup lists, link lists, plain copies);
// - TConversion_Renderer passes everything to another render interface but points topic links
//   into a second work (text of one work shown with its links resolved in another);
// - TBMP_Render_Interface renders a map or picture key into a picture view: it picks one bitmap
//   of the key, hands the view the hot spots and the scale, and loads the picked bitmap when the
//   rendering completes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_display/forwarding_render_interface.h"
#include "app_display/render_interface.h"

namespace foundation {
class TXBitmap;
}

namespace display {

class TString_List;

// Resolves a tag to the place it names: the target work (a catalogue index), data kind and
// key. False when it names none. An iterator over the rendered text gives it (its Resolve_Tag).
using TTag_Resolver = std::function<bool(const Ttag& tag, int32_t& work, uint8_t& kind, int32_t& key)>;

// The object kept on a line of a string-list renderer's list.
struct TTag_Object {
  int32_t Target_Key = 0;
  int32_t Target_Work = 0;
  uint8_t Target_Kind = 0;
  // 1-based column where the tagged text starts, and where it ends (0 while the tag is open).
  int32_t Start = 0;
  int32_t End = 0;
  // The tag as received.
  uint32_t Type = 0, Value = 0, Offset = 0, Work = 0;
};

class TStringList_Renderer : public TRender_Interface_Plus {
 public:
  // The list (not owned); the resolver may be empty. The tag objects hung on the list's lines
  // belong to the renderer and live as long as it does.
  explicit TStringList_Renderer(TString_List* list, TTag_Resolver resolver = nullptr)
      : list_(list), resolver_(std::move(resolver)) {}

  TUEC add_eol() override;
  void begin_paragraph(const Tparagraph_style_api*) override;
  TUEC add_text(char* text, uint32_t length) override;
  void add_tag(Ttag tag) override;
  void end_paragraph() override {}
  void set_style(const Tcharacter_style_api*) override {}

 private:
  TString_List* list_;
  TTag_Resolver resolver_;
  std::vector<std::unique_ptr<TTag_Object>> objects_;
};

// Passes every operation to the target unchanged (see TForwarding_Render_Interface) but points
// topic tags into the target work: a topic's name in the source work is
// looked up among the topics of the target work, and its key there (-1 when the target has no
// such topic) replaces the tag's value.
class TConversion_Renderer : public TForwarding_Render_Interface {
 public:
  // The target (not owned) and the two works as catalogue indexes.
  TConversion_Renderer(TRender_Interface* target, int32_t source_work, int32_t target_work)
      : TForwarding_Render_Interface(target), source_work_(source_work), target_work_(target_work) {}

  void add_tag(Ttag tag) override;

 protected:
  // The key in the target work of the source work's topic; -1 when the target has none.
  virtual int32_t Target_Topic(uint32_t source_topic);

 private:
  int32_t source_work_;
  int32_t target_work_;
};

// What the bitmap renderer needs of a picture view (the picture panes' view implements it).
class TBMPView {
 public:
  virtual ~TBMPView() = default;
  // Takes a reference to the picture (nullptr: none).
  virtual void Set_Picture(foundation::TXBitmap* picture) = 0;
  virtual void Set_Scale(int32_t x, int32_t y) = 0;
  // A hot spot for the rectangle: the first value is its topic; caret: the first name begins
  // with "^"; the hint is the names joined by ", ".
  virtual void Add_Hot_Spot(const tagRECT& rectangle, int32_t first_value, bool caret,
                            const std::vector<std::string>& names) = 0;
  virtual void Refresh() = 0;
};

class TBMP_Render_Interface : public TRender_Interface_Plus {
 public:
  // The view (not owned); the largest bitmap of a key is picked unless told otherwise.
  explicit TBMP_Render_Interface(TBMPView* view, bool pick_largest = true) : view_(view) { Set_Pick_Largest(pick_largest); }

  void Set_Pick_Largest(bool flag);
  int32_t Picked_Index() const { return picked_index_; }

  void add_bitmap_index(int32_t index, uint32_t work) override;
  void add_hot_spot(const tagRECT* rectangle, const Tuint_array_api_base* values) override;
  void set_scale(int32_t x, int32_t y) override;
  void render_complete() override;
  TUEC add_text(char*, uint32_t) override { return {0, 0}; }
  void add_tag(Ttag) override {}
  void begin_paragraph(const Tparagraph_style_api*) override {}
  void end_paragraph() override {}
  void set_style(const Tcharacter_style_api*) override {}

 protected:
  // The size of the work's bitmap (its data size); the names of its string table at the values.
  virtual uint32_t Bitmap_Size(int32_t work, int32_t index);
  virtual std::string Value_Name(int32_t work, uint32_t value);
  // A new holder of the picked bitmap.
  virtual foundation::TXBitmap* Load_Picked(int32_t work, int32_t index);

 private:
  TBMPView* view_;
  int32_t picked_index_ = -1;
  uint32_t picked_size_ = 0;
  bool pick_largest_ = true;
  int32_t work_ = -1;
};

}  // namespace display
