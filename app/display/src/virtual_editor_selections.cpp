// The virtual editor's selections by source position: read from the editor on every change it
// reports, written back after every load of the window, and rendered (text, picture) also when
// they reach beyond the loaded window.
#include "app_display/virtual_editor_selections.h"

#include <algorithm>
#include <functional>

#include "app_display/buffer_render_interface.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/iterator.h"
#include "app_display/paragraph.h"
#include "app_display/virtual_editor.h"
#include "foundation/utility_numbers.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

namespace display {

// ---- The list ----

TVE_Selection::TVE_Selection() : Serial_Number(int32_t(foundation::utility::Next_Serial_Number())) {}

TVE_Selection& TVE_Selection_List::Entry(int32_t n) {
  while (Count() <= n) entries_.push_back(std::make_unique<TVE_Selection>());
  return *entries_[size_t(n)];
}

TVE_Selection* TVE_Selection_List::Find(int32_t n) {
  return n >= 0 && n < Count() ? entries_[size_t(n)].get() : nullptr;
}

void TVE_Selection_List::Cut_To(int32_t n) {
  if (n >= 0 && n < Count()) entries_.resize(size_t(n));
}

namespace {

int32_t Offset_At(int32_t paragraph, int32_t offset) { return TDisplay::Make_Position(paragraph, offset); }

// The program-wide picture of the last Selection_Bitmap call.
std::unique_ptr<foundation::TXBitmap>& Selection_Picture() {
  static std::unique_ptr<foundation::TXBitmap> picture;
  return picture;
}

// Holds an editor notification off while it lives.
template <class Handler>
class THeld_Handler {
 public:
  explicit THeld_Handler(Handler& handler) : handler_(handler), kept_(std::move(handler)) { handler_ = nullptr; }
  ~THeld_Handler() { handler_ = std::move(kept_); }

 private:
  Handler& handler_;
  Handler kept_;
};
template <class Handler>
THeld_Handler(Handler&) -> THeld_Handler<Handler>;

}  // namespace

// ---- Reading and writing back ----

bool TVirtual_Editor::Offset_Loaded(int32_t offset) {
  if (!window_loaded_ || offset < 0 || offset == AFTER_WINDOW) return false;
  const int32_t paragraph = Display().Paragraph_With_Position(offset);
  return paragraph >= 0 && paragraph < Paragraph_Count();
}

// The key of a selection's end names the key of its last selected character. An end preceded in
// its paragraph by nothing but tags (the key tag and the marks before a verse's text) selects no
// text of that paragraph: the last selected character is the end of the paragraph before.
int32_t TVirtual_Editor::Last_Selected_Offset(int32_t start, int32_t end) {
  const int32_t paragraph = Display().Paragraph_With_Position(end);
  const int32_t paragraph_start = Offset_At(paragraph, 0);
  if (paragraph <= 0 || start >= paragraph_start || end < paragraph_start) return end;
  if (end > paragraph_start) {
    // The display renders through its end position: the selection's own end is not selected.
    TBuffer_Render_Interface before(1);
    before.Ignore_Soft_EOL = true;
    Display().Render(&before, paragraph_start, end - 1, false, false);
    if (!before.Get_Text().empty()) return end;
  }
  return paragraph_start - 1;
}

void TVirtual_Editor::Read_Selection(int32_t set) {
  if (set < 0) return;
  TVE_Selection& entry = selections_.Entry(set);
  if (set >= editor_->Selection_Count()) {
    entry.Record.Active = 0;
    return;
  }
  const TSelection_Record& record = editor_->Selection(set);
  entry.Record.Active = record.Active;
  entry.Record.Dragging = record.Dragging;
  if (!source_) return;
  if (record.Active) {
    const int32_t start = Selection_Start_Offset(set), end = Selection_End_Offset(set);
    if (Offset_Loaded(start)) {
      const int32_t paragraph = Display().Paragraph_With_Position(start);
      entry.Start_Position = Paragraph_Position(paragraph);
      entry.Start_Key = Key_Of_Offset(start);
      entry.Start_Offset = start - Offset_At(paragraph, 0);
    }
    if (Offset_Loaded(end)) {
      const int32_t paragraph = Display().Paragraph_With_Position(end);
      entry.End_Position = Paragraph_Position(paragraph);
      entry.End_Key = Key_Of_Offset(Last_Selected_Offset(start, end));
      entry.End_Offset = end - Offset_At(paragraph, 0);
    }
  }
  if (Offset_Loaded(record.Anchor)) {
    const int32_t paragraph = Display().Paragraph_With_Position(record.Anchor);
    entry.Anchor_Position = Paragraph_Position(paragraph);
    entry.Anchor_Offset = record.Anchor - Offset_At(paragraph, 0);
  }
}

void TVirtual_Editor::Read_All_Selections() {
  selections_.Cut_To(editor_->Selection_Count());
  for (int32_t set = 0; set < editor_->Selection_Count(); ++set) Read_Selection(set);
}

void TVirtual_Editor::Write_Back_Selections() {
  if (!source_) return;
  THeld_Handler held{editor_->On_Selection_Change};
  for (int32_t set = 0; set < selections_.Count(); ++set) {
    const TVE_Selection& entry = *selections_.Find(set);
    const bool editor_has = set < editor_->Selection_Count();
    if (entry.Record.Active) {
      if (editor_has) {
        const TSelection_Record& record = editor_->Selection(set);
        if (record.Background_Mode > SELECTION_Force) throw EVirtual_Editor("Background_Mode out of range");
        if (record.Foreground_Mode > SELECTION_Force) throw EVirtual_Editor("Foreground_Mode out of range");
        if (record.Active != entry.Record.Active) {
          TSelection_Record changed = record;
          changed.Active = entry.Record.Active;
          editor_->Set_Selection(set, changed);
        }
      }
      const int32_t start_paragraph = Paragraph_Of_Position(entry.Start_Position);
      int32_t start = BEFORE_WINDOW;
      if (window_loaded_ && start_paragraph >= 0)
        start = Offset_At(start_paragraph, 0) + entry.Start_Offset;
      else if (Compare_Positions(entry.Start_Position, first_position_) != 0 && int32_t(entry.Start_Position.key) >= 0)
        start = AFTER_WINDOW;
      const int32_t end_paragraph = Paragraph_Of_Position(entry.End_Position);
      int32_t end = BEFORE_WINDOW;
      if (window_loaded_ && end_paragraph >= 0)
        end = Offset_At(end_paragraph, 0) + entry.End_Offset;
      else if (Compare_Positions(entry.End_Position, last_position_) == 2)
        end = AFTER_WINDOW;
      if (start == end && (start == BEFORE_WINDOW || start == AFTER_WINDOW)) {
        // The whole selection lies on one side of the window: the display shows nothing of it,
        // and the set stays active so that it comes back with its paragraphs.
        Display().Set_Selection(set, start, end);
      } else {
        editor_->Set_Selection_Range(set, start, end, false);
      }
    }
    if (set < editor_->Selection_Count()) {
      const int32_t anchor_paragraph = Paragraph_Of_Position(entry.Anchor_Position);
      int32_t anchor = BEFORE_WINDOW;
      if (window_loaded_ && anchor_paragraph >= 0)
        anchor = Offset_At(anchor_paragraph, 0) + entry.Anchor_Offset;
      else if (Compare_Positions(entry.Anchor_Position, last_position_) == 2)
        anchor = AFTER_WINDOW;
      TSelection_Record record = editor_->Selection(set);
      if (record.Anchor != anchor || record.Dragging != entry.Record.Dragging) {
        record.Anchor = anchor;
        record.Dragging = entry.Record.Dragging;
        editor_->Set_Selection(set, record);
      }
    }
  }
}

// ---- Questions ----

bool TVirtual_Editor::Has_Selection(int32_t set) {
  if (set < 0 || set >= selections_.Count() || set >= editor_->Selection_Count()) return false;
  if (!editor_->Selection(set).Active) return false;
  const int32_t start = Selection_Start_Offset(set);
  return start != Selection_End_Offset(set) || start == BEFORE_WINDOW;
}

bool TVirtual_Editor::Has_Selection_Set(int32_t set) {
  if (set < 0 || set >= editor_->Selection_Count()) return false;
  return Has_Selection(set);
}

bool TVirtual_Editor::Any_Selection() {
  for (int32_t set = 0; set < editor_->Selection_Count(); ++set)
    if (Has_Selection(set)) return true;
  return false;
}

bool TVirtual_Editor::Selection_Active(int32_t set) {
  return Has_Selection(set) && editor_->Selection(set).Active != 0;
}

int32_t TVirtual_Editor::Selection_Start_Offset(int32_t set) {
  if (set < 0 || set >= Display().Selection_Count()) return -1;
  return Display().Selection_Start(set);
}

int32_t TVirtual_Editor::Selection_End_Offset(int32_t set) {
  if (set < 0 || set >= Display().Selection_Count()) return -1;
  return Display().Selection_End(set);
}

uint32_t TVirtual_Editor::Selection_Start_Key(int32_t set) {
  const TVE_Selection* entry = selections_.Find(set);
  return entry ? entry->Start_Key : 0;
}

uint32_t TVirtual_Editor::Selection_End_Key(int32_t set) {
  const TVE_Selection* entry = selections_.Find(set);
  return entry ? entry->End_Key : 0;
}

void TVirtual_Editor::Selection_Start_Position(int32_t set, Titerator_position& position) {
  if (const TVE_Selection* entry = selections_.Find(set)) position = entry->Start_Position;
}

void TVirtual_Editor::Selection_End_Position(int32_t set, Titerator_position& position) {
  if (const TVE_Selection* entry = selections_.Find(set)) position = entry->End_Position;
}

int32_t TVirtual_Editor::Selection_Anchor_Key(int32_t set) {
  const TVE_Selection* entry = selections_.Find(set);
  if (!entry || !Has_Selection(set)) return -1;
  return int32_t(entry->Anchor_Position.key);
}

TSelection_Mode TVirtual_Editor::Selection_Background_Mode(int32_t set) {
  if (set < 0 || set >= editor_->Selection_Count()) return SELECTION_Invert;
  return TSelection_Mode(editor_->Selection(set).Background_Mode);
}

TSelection_Mode TVirtual_Editor::Selection_Foreground_Mode(int32_t set) {
  if (set < 0 || set >= editor_->Selection_Count()) return SELECTION_Invert;
  return TSelection_Mode(editor_->Selection(set).Foreground_Mode);
}

uint32_t TVirtual_Editor::Selection_Foreground_Color(int32_t set) {
  if (set < 0 || set >= editor_->Selection_Count()) return 0;
  return editor_->Selection(set).Foreground_Color;
}

// ---- Attributes ----

namespace {

// The editor's record of the set, or an all-zero one for a set it does not have yet.
TSelection_Record Record_Of(TEditor& editor, int32_t set) {
  if (set >= 0 && set < editor.Selection_Count()) return editor.Selection(set);
  TSelection_Record zero{};
  zero.Background_Mode = zero.Foreground_Mode = 0;
  return zero;
}

}  // namespace

void TVirtual_Editor::Set_Selection_Background_Brush(int32_t set, foundation::TXBrush* brush) {
  if (set < 0) return;
  TSelection_Record record = Record_Of(*editor_, set);
  record.Brush = brush;
  editor_->Set_Selection(set, record);
  Read_Selection(set);
}

void TVirtual_Editor::Set_Selection_Background_Mode(int32_t set, TSelection_Mode mode) {
  if (set < 0) return;
  TSelection_Record record = Record_Of(*editor_, set);
  record.Background_Mode = uint8_t(mode);
  editor_->Set_Selection(set, record);
  Read_Selection(set);
}

void TVirtual_Editor::Set_Selection_Foreground_Color(int32_t set, uint32_t colour) {
  if (set < 0) return;
  TSelection_Record record = Record_Of(*editor_, set);
  record.Foreground_Color = colour;
  editor_->Set_Selection(set, record);
  Read_Selection(set);
}

void TVirtual_Editor::Set_Selection_Foreground_Mode(int32_t set, TSelection_Mode mode) {
  if (uint32_t(mode) > uint32_t(SELECTION_Force))
    throw EVirtual_Editor("Call to TVirtual_Editor.Set_Selection_Foreground_Mode with out-of-range Value");
  if (set < 0) return;
  TSelection_Record record = Record_Of(*editor_, set);
  record.Foreground_Mode = uint8_t(mode);
  editor_->Set_Selection(set, record);
  Read_Selection(set);
}

void TVirtual_Editor::Set_Selection_Range_With_Tag(int32_t set, int32_t start, int32_t end) {
  if (set < 0) return;
  editor_->Set_Selection_Range(set, start, end, true);
  if (start == end) return;
  if (int32_t(selection_tag_offsets_.size()) <= set) selection_tag_offsets_.resize(size_t(set) + 1, -1);
  int32_t at = start + 1;
  TTag tag{};
  Display().Prior_Tag(0, at, tag);
  selection_tag_offsets_[size_t(set)] = tag.type == TAG_INVALID ? -1 : int32_t(tag.offset);
}

int32_t TVirtual_Editor::Selection_Tag_Offset(int32_t set) {
  if (set < 0) throw EVirtual_Editor("Invalid selection set");
  return set < int32_t(selection_tag_offsets_.size()) ? selection_tag_offsets_[size_t(set)] : -1;
}

// ---- Rendering a selection ----

void TVirtual_Editor::Render_Beyond_Window(TRender_Interface& out, const TVE_Selection& entry) {
  TDisplay& d = Display();
  // The scratch paragraphs must not disturb the window: no trimming, loading or reading of
  // selections while they exist, and every set's ends, the insertion point and the source's
  // position as they were.
  const bool was_busy = busy_;
  busy_ = true;
  THeld_Handler held_scroll{editor_->On_Scroll};
  THeld_Handler held_request{editor_->On_Data_Request};
  THeld_Handler held_selection{editor_->On_Selection_Change};
  std::vector<std::pair<int32_t, int32_t>> ends;
  for (int32_t set = 0; set < d.Selection_Count(); ++set) ends.emplace_back(d.Selection_Start(set), d.Selection_End(set));
  const int32_t insertion = d.Insertion_Point();
  const Titerator_position source_at = source_->Get_Position();
  const int32_t n = Paragraph_Count();
  auto drop_scratch = [&] {
    while (Paragraph_Count() > n) d.Delete_Paragraph(Paragraph_Count() - 1);
  };
  struct TRestore {
    std::function<void()> action;
    ~TRestore() { action(); }
  } restore{[&] {
    drop_scratch();
    for (int32_t set = 0; set < int32_t(ends.size()); ++set) d.Set_Selection(set, ends[size_t(set)].first, ends[size_t(set)].second);
    d.Set_Insertion_Point(insertion);
    source_->Set_Position(source_at);
    busy_ = was_busy;
  }};
  // Renders the source's current position as the first scratch paragraph; false when nothing
  // came.
  auto render_scratch = [&] {
    const int32_t last = Paragraph_Count() - 1;
    d.Set_Insertion_Point(Offset_At(last, d.Paragraph_Size(last)));
    source_->Render(render_interface_.get());
    return Paragraph_Count() > n;
  };
  source_->Set_Position(entry.Start_Position);
  if (!render_scratch()) return;
  int32_t from = Offset_At(n, 0) + entry.Start_Offset;
  while (Compare_Positions(Paragraph_Position(n), entry.End_Position) != 1) {
    d.Render(&out, from, Offset_At(n, 0xFFFF), false, false);
    out.end_paragraph();
    drop_scratch();
    if (!source_->Move_To_Next() || !render_scratch()) return;
    from = Offset_At(n, 0);
  }
  if (entry.End_Offset > 0) d.Render(&out, from, Offset_At(n, 0) + entry.End_Offset - 1, false, false);
}

void TVirtual_Editor::Render_Selection_Range(TRender_Interface& out, int32_t set, bool exclusive_end) {
  const int32_t start = Selection_Start_Offset(set), end = Selection_End_Offset(set);
  if (Offset_Loaded(start) && Offset_Loaded(end)) {
    Display().Render(&out, start, exclusive_end ? end - 1 : end, false, false);
    return;
  }
  const TVE_Selection* entry = selections_.Find(set);
  if (entry && source_) Render_Beyond_Window(out, *entry);
}

std::string TVirtual_Editor::Selection_Text(int32_t set, bool ignore_soft_line_ends, bool include_tags) {
  if (!Has_Selection_Set(set)) return {};
  TBuffer_Render_Interface buffer(1);
  buffer.Ignore_Soft_EOL = ignore_soft_line_ends;
  buffer.Plain = !include_tags;
  Render_Selection_Range(buffer, set, true);
  return buffer.Get_Text();
}

std::string TVirtual_Editor::Selection_Text_Unblocked(int32_t set, bool ignore_soft_line_ends, bool include_tags) {
  return Selection_Text(set, editor_->Nested_Blocks ? false : ignore_soft_line_ends, include_tags);
}

foundation::TXBitmap* TVirtual_Editor::Selection_Bitmap(int32_t set) {
  if (!Has_Selection_Set(set)) return nullptr;
  TBuffer_Render_Interface buffer(1);
  Render_Selection_Range(buffer, set, true);
  foundation::TXBitmap* last = buffer.Last_Bitmap();
  if (!last || !last->Handle()) return nullptr;
  const platform::ui::Size size = platform::ui::bitmap_size(last->Handle());
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  Selection_Picture() = std::make_unique<foundation::TXBitmap>(
      platform::ui::copy_bitmap(last->Handle(), platform::ui::Rect{0, 0, size.cx, size.cy}));
  return Selection_Picture().get();
}

void TVirtual_Editor::Render_Selection(TRender_Interface* render_interface, int32_t set) {
  if (!render_interface || set < 0) return;
  Read_Selection(set);
  Render_Selection_Range(*render_interface, set, false);
}

std::string TVirtual_Editor::Caret_Paragraph_Text() {
  const int32_t paragraph = editor_->Caret_Paragraph();
  if (!window_loaded_ || paragraph < 0 || paragraph >= Paragraph_Count()) return {};
  TBuffer_Render_Interface buffer(1);
  buffer.Ignore_Soft_EOL = true;
  Display().Render(&buffer, Offset_At(paragraph, 0), Offset_At(paragraph, 0xFFFF), false, false);
  return buffer.Get_Text();
}

}  // namespace display
