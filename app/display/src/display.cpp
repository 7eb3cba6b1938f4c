// The display's content: building it at the insertion point (paragraphs, text, objects, blocks),
// removing it, and the questions that pass on to one paragraph.
#include "app_display/display.h"

#include <algorithm>

#include "app_display/display_object.h"
#include "engine_api/style_api.h"
#include "foundation/utility_numbers.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"
#include "platform/ui/windows.h"

namespace display {

bool Full_Repaint = false;

namespace {

// Hands out the static pointer by reference, so that the getter, the setter and the release below
// all change the same holder.
foundation::TXBrush*& default_brush() {
  static foundation::TXBrush* brush = nullptr;
  return brush;
}

}  // namespace

foundation::TXBrush* Default_Background_Brush() {
  foundation::TXBrush*& brush = default_brush();
  if (!brush) {
    // The system's window colour; the program-wide holder keeps one reference of its own.
    brush = new foundation::TXBrush(
        platform::ui::create_solid_brush(platform::ui::colour_value(platform::ui::to_qcolor(0x80000005u))));
    brush->Attach();
  }
  return brush;
}

// Replaces the holder's brush and gives up the holder's reference alone. Displays built earlier
// attached the former brush themselves and keep it until their background is set again, as Clear
// does.
void Set_Default_Background_Brush(platform::ui::GdiHandle brush) {
  foundation::TXBrush* previous = default_brush();
  default_brush() = new foundation::TXBrush(brush);
  default_brush()->Attach();
  if (previous) previous->Detach();
}

// The holder is null afterwards, so a later Default_Background_Brush makes a new brush in the
// system's colour.
void Release_Default_Background_Brush() {
  foundation::TXBrush* previous = default_brush();
  default_brush() = nullptr;
  if (previous) previous->Detach();
}

TDisplay::TDisplay(TObject_Manager* manager) : manager_(manager), serial_(debug_aids::Next_Display_Serial()) {
  background_brush_ = Default_Background_Brush();
  background_brush_->Attach();
  // A display keeps at least one paragraph while it is in use, because the insertion code indexes
  // paragraphs_ with paragraph_ without checking it.
  paragraphs_.push_back(New_Paragraph());
  debug_aids::Register_Object("TDisplay", this, serial_);
}

TDisplay::~TDisplay() {
  try {
    debug_aids::Unregister_Object("TDisplay", this, serial_);
  } catch (...) {
    // A destructor cannot raise: an object the registry does not list is let go as it is.
  }
  // Set before Clear runs, so that Clear leaves out resetting the view, taking the default
  // background and asking for a repaint.
  destroying_ = true;
  Release_Layouts();
  Clear();
  // Clear ends by adding a new empty paragraph, so the list has to be emptied once more.
  paragraphs_.clear();
  // Clear releases the temporary selections; the lasting ones are still here, and each may hold a
  // reference to its brush that has to be given back.
  for (TSelection_Info& s : selections_)
    if (s.Background_Brush) s.Background_Brush->Detach();
  selections_.clear();
  blink_rects_.clear();
  if (background_brush_) background_brush_->Detach();
}

// Gives a new paragraph the display's current settings and callbacks. A paragraph cut off by
// Split_Off does not come through here but gets its settings in Add_Paragraph, so a new
// display-wide setting has to be considered in both places.
std::unique_ptr<TParagraph> TDisplay::New_Paragraph() {
  auto p = std::make_unique<TParagraph>(Wrap_Width(), manager_);
  p->Set_Ignore_Margins(ignore_margins_);
  p->Set_Ignore_Indentation(ignore_indentation_);
  p->Set_No_Wrap(no_wrap_);
  p->Set_Height(height_);
  p->Set_Reflow_Alignment(alignment_);
  Wire(*p);
  return p;
}

// The callbacks capture this display, so a paragraph must not outlive it while they can still be
// called.
void TDisplay::Wire(TParagraph& p) {
  p.Owner = this;
  // Painting reports blinking content in the canvas's coordinates; the display keeps it in its own.
  p.On_Blink_Rect = [this](const platform::ui::Rect& r) {
    Add_Blink_Rect({r.left - Screen_Left(), r.top - Screen_Top(), r.right - Screen_Left(), r.bottom - Screen_Top()});
  };
  // A tag's record is the display's copy: told to whoever listens, then freed.
  p.On_Tag_Delete = [this](TParagraph&, int32_t, const TTag* tag) {
    if (!tag) return;
    if (On_Tag_Deletion) On_Tag_Deletion(*this, *tag);
    delete tag;
  };
}

int32_t TDisplay::Wrap_Width() const {
  switch (width_sizing_mode_) {
    case DISPLAY_Percentage:
    case DISPLAY_Fixed_Percentage:
      // The share is taken of the reference width, rounded down: 50 percent of 601 gives 300. From
      // 100 percent on the result is 32767, not the reference width.
      return width_sizing_value_ >= 100 ? 32767 : reference_width_ * width_sizing_value_ / 100;
    case DISPLAY_Fixed:
      return width_sizing_value_;
    default:
      // Never less than 1, even when offset and margin use up the width: 100 less 80 and 30 would
      // give -10.
      return std::max(width_ - horizontal_offset_ - margin_, 1);
  }
}

// Returns null for an index outside the list, negative ones included. The methods that pass a
// question on to a paragraph rely on this to turn a bad index into their own fallback value or
// exception.
TParagraph* TDisplay::Paragraph(int32_t index) const {
  return index >= 0 && index < int32_t(paragraphs_.size()) ? paragraphs_[size_t(index)].get() : nullptr;
}

void TDisplay::Drop_Caches() {
  bottom_cache_valid_ = position_cache_valid_ = size_cache_valid_ = top_number_cache_valid_ = false;
}

// Goes one level up: the parent is told through Set_Modified, which does not pass the change on to
// a parent of its own.
void TDisplay::Mark_Modified() {
  Set_Modified(true);
  if (parent_) parent_->Set_Modified(true);
}

// The listener hears of each change, even when the flag was already set; clearing the flag is
// silent.
void TDisplay::Set_Modified(bool on) {
  modified_ = on;
  if (on && On_Modified) On_Modified();
}

// ---- Building content ----

void TDisplay::Add_Text(const char* text, int32_t length) {
  debug_aids::Check_Object("TDisplay", this);
  Drop_Caches();
  if (!text) return;
  // A negative length means that the text ends at its null character.
  if (length < 0) length = int32_t(std::strlen(text));
  // While a block is open the text goes into it, though paragraph_ and insertion_offset_ still
  // belong to this display. The offset moves on by the block's measured growth and not by length,
  // since the block runs this same method and its paragraph may refuse the text.
  if (insertion_block_) {
    const int32_t before = insertion_block_->Size();
    insertion_block_->Add_Text(text, length);
    insertion_offset_ += insertion_block_->Size() - before;
    paragraphs_[size_t(paragraph_)]->Reset_Cache();
    paragraphs_[size_t(paragraph_)]->Changed();
    Mark_Modified();
    return;
  }
  // The offset moves on only when the paragraph took the text; otherwise it would point past
  // content that is not there.
  if (paragraphs_[size_t(paragraph_)]->Insert_Text(reinterpret_cast<const uint8_t*>(text), length, insertion_offset_))
    insertion_offset_ += length;
  Mark_Modified();
}

// Takes over what data points to. The object ends up in the open block or in the insertion
// paragraph, and a refusal by the paragraph lets it go below, so a caller must not free it after
// the call.
void TDisplay::Add_Object_Code(TObject_Type type, TObject_Data data) {
  Drop_Caches();
  if (insertion_block_) {
    const int32_t before = insertion_block_->Size();
    insertion_block_->Add_Object_Code(type, data);
    insertion_offset_ += insertion_block_->Size() - before;
    paragraphs_[size_t(paragraph_)]->Reset_Cache();
    paragraphs_[size_t(paragraph_)]->Changed();
    Mark_Modified();
    return;
  }
  if (paragraphs_[size_t(paragraph_)]->Add_Special_Object(type, data, insertion_offset_)) {
    // An object takes up one place in the paragraph, whatever its type.
    ++insertion_offset_;
  } else {
    // A full paragraph took nothing: what was handed over for it is let go here.
    switch (type) {
      // Shared handles are counted. Attaching and detaching lets go of one that nobody else holds,
      // as its count comes back to zero, while one held elsewhere keeps its other references.
      case OT_Background: reinterpret_cast<foundation::TXBrush*>(data)->Attach(), reinterpret_cast<foundation::TXBrush*>(data)->Detach(); break;
      case OT_Bitmap: reinterpret_cast<foundation::TXBitmap*>(data)->Attach(), reinterpret_cast<foundation::TXBitmap*>(data)->Detach(); break;
      case OT_Font: reinterpret_cast<foundation::TXFont*>(data)->Attach(), reinterpret_cast<foundation::TXFont*>(data)->Detach(); break;
      case OT_Control: reinterpret_cast<TDisplay_Object*>(data)->Attach(), reinterpret_cast<TDisplay_Object*>(data)->Detach(); break;
      // Blocks, comments, tags and embeddings are not counted but have a single owner, so they are
      // deleted outright.
      case OT_Block: delete reinterpret_cast<TDisplay*>(data); break;
      case OT_Comment_Start: delete reinterpret_cast<TComment*>(data); break;
      case OT_Tag: delete reinterpret_cast<TTag*>(data); break;
      case OT_Embedding: delete reinterpret_cast<TEmbedding_Object*>(data); break;
      default: break;
    }
  }
  Mark_Modified();
}

// A direction other than 0 or 1 adds nothing.
void TDisplay::Add_Direction(int32_t direction) {
  if (direction == 0) Add_Object_Code(OT_Direction_Left, 0);
  if (direction == 1) Add_Object_Code(OT_Direction_Right, 0);
}

void TDisplay::Add_Background(foundation::TXBrush* brush) { Add_Object_Code(OT_Background, reinterpret_cast<TObject_Data>(brush)); }
void TDisplay::Add_Bitmap(foundation::TXBitmap* bitmap) { Add_Object_Code(OT_Bitmap, reinterpret_cast<TObject_Data>(bitmap)); }
void TDisplay::Add_Control(TDisplay_Object* control) { Add_Object_Code(OT_Control, reinterpret_cast<TObject_Data>(control)); }
void TDisplay::Add_Font(foundation::TXFont* font) { Add_Object_Code(OT_Font, reinterpret_cast<TObject_Data>(font)); }

void TDisplay::Add_Comment_Start(int32_t value, const std::string& text) {
  Add_Object_Code(OT_Comment_Start, reinterpret_cast<TObject_Data>(new TComment{value, text}));
}

// The indent is packed into the data value itself and is not a pointer, so there is nothing to
// free when a paragraph refuses it.
void TDisplay::Add_Indent(int32_t value, TIndent_Type type) {
  Add_Object_Code(OT_Indent, TObject_Data(Pack_Indent(TIndent{value, type, false})));
}

// Stores a copy, so the caller keeps its own record. The handler set in Wire frees the copy when
// the paragraph reports the tag as deleted.
void TDisplay::Add_Tag(const TTag& tag) { Add_Object_Code(OT_Tag, reinterpret_cast<TObject_Data>(new TTag(tag))); }

void TDisplay::Add_Embedding(TEmbedding_Type type, const std::string& text) {
  Add_Object_Code(OT_Embedding, reinterpret_cast<TObject_Data>(new TEmbedding_Object(text, type)));
}

namespace {

// A paragraph's style from an engine paragraph style.
void take_style(TParagraph& p, const Tparagraph_style_api* made) {
  // Engine objects are reached through their abstract faces only: their code is the engine
  // library's.
  const Tparagraph_style_api_base* style = made;
  // Without a style the paragraph keeps the settings it has.
  if (!style) return;
  const uint32_t units = style->get_margin_units();
  const bool rtl = style->get_text_direction() == 1;
  p.Set_Margin_Units(TMargin_Units(std::min<uint32_t>(units, MARGIN_PIXELS)));
  p.Set_Margins(int32_t(style->get_margin_left()), int32_t(style->get_margin_top()), int32_t(style->get_margin_right()),
                int32_t(style->get_margin_bottom()));
  if (Ttab_set_api* tabs = style->get_tab_set()) {
    if (static_cast<Ttab_set_api_base*>(tabs)->get_count() > 0) p.Set_Tab_Set(tabs);
    // The tab set is given back whether it was used or not, so this has to come after Set_Tab_Set.
    static_cast<Tapi_base*>(tabs)->api_destroy();
  }
  TIndent indent;
  indent.Value = int32_t(style->get_indent());
  // Switches on the units as the engine gave them, not on the value capped for the margins: units
  // of 4 or more give no indent, while the margins are then set with MARGIN_PIXELS.
  switch (units) {
    case 0: indent.Type = rtl ? INDENT_Right_Percent : INDENT_Left_Percent; break;
    case 1: indent.Type = rtl ? INDENT_Right_Points : INDENT_Left_Points; break;
    case 2: indent.Type = rtl ? INDENT_Right_Tenths : INDENT_Left_Tenths; break;
    case 3: indent.Type = rtl ? INDENT_Right : INDENT_Left; break;
    default: indent.Type = INDENT_None; break;
  }
  // An indent of zero counts as none, whatever its unit and side.
  if (indent.Value == 0) indent.Type = INDENT_None;
  p.Set_First_Line_Indent(indent);
  p.Set_Text_Direction(rtl ? 1 : 0);
  p.Set_Alignment(TAlignment(std::min<uint32_t>(style->get_alignment(), ALIGN_Full)));
  p.Style_Name = style->get_name() ? style->get_name() : "";
}

// Everything a paragraph's settings hold, from one paragraph to another.
void copy_settings(TParagraph& from, TParagraph& to) {
  to.Set_Margin_Units(from.Margin_Units());
  to.Set_Margins(from.Margins()[0], from.Margins()[1], from.Margins()[2], from.Margins()[3]);
  to.Set_Alignment(from.Alignment());
  to.Set_Text_Direction(from.Text_Direction());
  // A source without a tab set leaves the target's tabs in place. That is why Add_Paragraph clears
  // the tabs itself before it copies a fresh paragraph's settings over the old ones.
  if (from.Tab_Manager().Tab_Set()) to.Set_Tab_Set(from.Tab_Manager().Tab_Set());
  to.Set_First_Line_Indent(from.First_Line_Indent());
  to.Key[0] = from.Key[0];
  to.Key[1] = from.Key[1];
  to.Style_Name = from.Style_Name;
}

}  // namespace

// Breaks the insertion paragraph at the insertion offset and returns the index of the paragraph
// where insertion goes on. An open block takes the call instead, and the result is then -1. The
// steps after the break shift whatever refers to a paragraph by index: the view, the focus and the
// selections.
int32_t TDisplay::Add_Paragraph(const Tparagraph_style_api* style, const int32_t key[2]) {
  Drop_Caches();
  Mark_Modified();
  if (insertion_block_) {
    const int32_t before = insertion_block_->Size();
    insertion_block_->Add_Paragraph(style, key);
    insertion_offset_ += insertion_block_->Size() - before;
    paragraphs_[size_t(paragraph_)]->Changed();
    return -1;
  }
  if (int32_t(paragraphs_.size()) >= MAXIMUM_PARAGRAPHS) throw EDisplay("Too Many Paragraphs");
  // Asked for from the start of the insertion paragraph to the end of the display, because a break
  // moves everything below it.
  Repaint_Range(Make_Position(paragraph_, 0), 0x7FFFFFFF);
  TParagraph& current = *paragraphs_[size_t(paragraph_)];
  auto set_key = [&](TParagraph& p) {
    if (key) {
      p.Key[0] = key[0];
      p.Key[1] = key[1];
    }
  };
  // A display without content gets no second paragraph: the one it has takes the style and the
  // key. Otherwise the first call would leave an empty paragraph on top.
  if (insertion_offset_ == 0 && Size() == 0) {
    take_style(current, style);
    set_key(current);
    return paragraph_;
  }
  const int32_t old_paragraph = paragraph_, offset = insertion_offset_;
  std::unique_ptr<TParagraph> made;
  if (offset < current.Size()) {
    // The content from the offset on moves to the new paragraph. At the very end of a paragraph
    // there is nothing to move, and an empty one is made instead.
    made = current.Split_Off(offset, current.Size() - 1);
    made->Set_Ignore_Margins(ignore_margins_);
    made->Set_Ignore_Indentation(ignore_indentation_);
    made->Set_No_Wrap(no_wrap_);
    made->Set_Reflow_Alignment(alignment_);
    Wire(*made);
  } else {
    made = New_Paragraph();
  }
  // This and current refer to the paragraphs themselves and not to the list's slots, so they stay
  // valid when the insert below moves the pointers.
  TParagraph& added = *made;
  paragraphs_.insert(paragraphs_.begin() + old_paragraph + 1, std::move(made));
  // The view: a top paragraph after the insertion paragraph moves down with it, and the
  // insertion paragraph's own top line when it went into the new paragraph.
  if (top_paragraph_ > old_paragraph) {
    ++top_paragraph_;
  } else if (top_paragraph_ == old_paragraph) {
    if (offset == 0) {
      ++top_paragraph_;
    } else if (current.Line_Of_Offset(offset) < top_line_ && added.Size() > 0) {
      ++top_paragraph_;
      top_line_ = 1;
      top_pixel_ = 0;
    }
  }
  // At offset 0 the whole content has gone to the new paragraph, so its settings follow it. The
  // old paragraph, now empty, goes back to a fresh paragraph's settings before it takes the style,
  // and stays the insertion paragraph. At any other offset the new paragraph takes the style and
  // insertion moves there.
  if (offset == 0) {
    copy_settings(current, added);
    added.Set_Text(current.Text());
    current.Tab_Manager().Clear_Tabs();
    TParagraph fresh(current.Width(), manager_);
    copy_settings(fresh, current);
    take_style(current, style);
    set_key(current);
  } else {
    ++paragraph_;
    take_style(added, style);
    set_key(added);
  }
  for (TParagraph* p : {&current, &added}) {
    p->Set_Reflow_Alignment(alignment_);
    p->Changed();
  }
  bool focus_moved = false;
  if (focus_paragraph_ > old_paragraph) {
    ++focus_paragraph_;
    focus_moved = true;
  } else if (focus_paragraph_ == old_paragraph && focus_point_ >= offset && offset > 0) {
    // Focus at or after the break goes along with its content: with a break at offset 5, a focus
    // at 8 lands at 3 in the next paragraph.
    ++focus_paragraph_;
    focus_point_ -= offset;
    focus_moved = true;
  }
  if (focus_moved && On_Focus_Changed) On_Focus_Changed();
  // Finds where a selection's end went. With a break at offset 4 of paragraph 2, offset 6 there
  // becomes offset 2 of paragraph 3, and what was in paragraph 3 is now in 4. Negative positions
  // stay as they are, as do an offset of 0xFFFF in the broken paragraph and a position whose
  // paragraph would reach 32767.
  auto moved = [&](int32_t position, bool& changed) {
    if (position < 0) return position;
    const int32_t p = Paragraph_With_Position(position), o = Position_Offset(position);
    int32_t np = p, no = o;
    if (p > old_paragraph) np = p + 1;
    else if (p == old_paragraph && o >= offset && o != 0xFFFF && offset > 0) {
      np = p + 1;
      no = o - offset;
    }
    if (np >= 32767 || (np == p && no == o)) return position;
    changed = true;
    return Make_Position(np, no);
  };
  for (size_t n = 0; n < selections_.size(); ++n) {
    bool start_changed = false, end_changed = false;
    selections_[n].Start = moved(selections_[n].Start, start_changed);
    selections_[n].End = moved(selections_[n].End, end_changed);
    if (start_changed && On_Selection_Start_Moved) On_Selection_Start_Moved(int32_t(n));
    if (end_changed && On_Selection_End_Moved) On_Selection_End_Moved(int32_t(n));
  }
  // Right for both cases: insertion goes on either in the new paragraph or in the old one, which
  // was emptied.
  insertion_offset_ = 0;
  Clamp_Top_Line();
  return paragraph_;
}

// Opens a block, a display of its own that is held as a single object at the insertion point. From
// here on text, objects and paragraphs added to this display go into the block, until End_Block
// closes it. Blocks may be nested.
void TDisplay::Start_Block(TDisplay_Sizing width_mode, int32_t width_value, TDisplay_Sizing height_mode,
                           int32_t height_value) {
  auto* block = new TDisplay(manager_);
  block->Set_Force_Fill(true);
  block->On_Paint_Notification = On_Paint_Notification;
  block->On_Tag_Deletion = [this](TDisplay&, const TTag& tag) {
    if (On_Tag_Deletion) On_Tag_Deletion(*this, tag);
  };
  block->Set_No_Wrap(no_wrap_);
  // A nested block gets the open block as its parent, which is how End_Block finds its way back
  // out.
  block->Set_Parent(insertion_block_ ? insertion_block_ : this);
  block->Set_Reference_Width(Wrap_Width());
  TDisplay* open = insertion_block_;
  insertion_block_ = nullptr;
  if (open) {
    insertion_block_ = open;
    Add_Object_Code(OT_Block, reinterpret_cast<TObject_Data>(block));
  } else {
    Add_Object_Code(OT_Block, reinterpret_cast<TObject_Data>(block));
  }
  // Done after the block's own code was added, since Add_Object_Code writes into insertion_block_:
  // set earlier, the block would be added to itself.
  insertion_block_ = block;
  block->Set_Width_Sizing(width_mode, width_value);
  block->Set_Height_Sizing(height_mode, height_value);
}

void TDisplay::End_Block(bool flag) {
  TDisplay* block = insertion_block_;
  if (!block) return;
  // The block closes over a null code at its end.
  const int32_t before = block->Size();
  block->Add_Object_Code(OT_Null, 0);
  // The closing null code makes the block longer too, so it counts in this display's offset like
  // any other content.
  insertion_offset_ += block->Size() - before;
  if (flag) {
    block->Set_Width_Sizing(TDisplay_Sizing(block->width_sizing_mode_), block->width_sizing_value_);
    block->Enable_Center_Tag(true);
  } else {
    block->Enable_Center_Tag(false);
  }
  // These calls bring no new sizes: they hand the block's own modes and values back to the setters
  // now that its content is complete.
  block->Set_Height_Sizing(TDisplay_Sizing(block->height_sizing_mode_), block->height_sizing_value_);
  block->Set_Width_Sizing(TDisplay_Sizing(block->width_sizing_mode_), block->width_sizing_value_);
  block->Set_Height_Sizing(TDisplay_Sizing(block->height_sizing_mode_), block->height_sizing_value_);
  block->Set_Width_Sizing(TDisplay_Sizing(block->width_sizing_mode_), block->width_sizing_value_);
  // Insertion goes back to the enclosing block, or to this display's own paragraph when the block
  // was an outermost one.
  insertion_block_ = block->Parent() == this ? nullptr : block->Parent();
  paragraphs_[size_t(paragraph_)]->Changed();
  Drop_Caches();
}

// ---- Removing content ----

void TDisplay::Delete_Paragraph(int32_t index) {
  if (index < 0 || index >= int32_t(paragraphs_.size())) throw EDisplay("Paragraph Out Of Range");
  // Temporary selections that lie wholly in the paragraph go with it. The loop runs backwards, so
  // a release that shortens the list does not make it skip an entry.
  for (int32_t n = int32_t(selections_.size()) - 1; n >= 0; --n) {
    const TSelection_Info& s = selections_[size_t(n)];
    if (s.Temporary && s.Start >= 0 && Paragraph_With_Position(s.Start) == index && Paragraph_With_Position(s.End) == index)
      Release_Selection(n);
  }
  paragraphs_.erase(paragraphs_.begin() + index);
  Drop_Caches();
  // While the display is being emptied or destroyed, the view, focus and selections are reset or
  // dropped as a whole, so they are not adjusted here.
  if (clearing_ || destroying_) return;
  Repaint_Range(Make_Position(index, 0), 0x7FFFFFFF);
  if (top_paragraph_ >= index && top_paragraph_ > 0) --top_paragraph_;
  const bool had_focus = focus_paragraph_ >= 0;
  bool focus_moved = false;
  if (focus_paragraph_ > index) {
    --focus_paragraph_;
    focus_moved = true;
  } else if (focus_paragraph_ == index) {
    // Focus in the deleted paragraph goes to the end of the one before it. For paragraph 0 this
    // gives -1, which is put right further down once a paragraph is sure to exist.
    focus_paragraph_ = index - 1;
    focus_point_ = focus_paragraph_ >= 0 ? Paragraph(focus_paragraph_)->Size() : 0;
    focus_moved = true;
  }
  if (paragraph_ >= index) {
    paragraph_ = std::max(paragraph_ - 1, 0);
    // The list may be empty at this point, as it is refilled only below, so the index is checked
    // before use.
    if (paragraph_ < int32_t(paragraphs_.size())) insertion_offset_ = paragraphs_[size_t(paragraph_)]->Size();
  }
  for (size_t n = 0; n < selections_.size(); ++n) {
    TSelection_Info& s = selections_[n];
    bool start_moved = false, end_moved = false;
    // A start in or after the deleted paragraph goes up by one and keeps its offset: paragraph 3,
    // offset 6 becomes paragraph 2, offset 6. An end in the deleted paragraph itself goes to the
    // last place of the paragraph before it.
    if (s.Start >= 0 && Paragraph_With_Position(s.Start) >= index) {
      s.Start = Make_Position(Paragraph_With_Position(s.Start) - 1, Position_Offset(s.Start));
      start_moved = true;
    }
    if (s.End >= 0) {
      const int32_t p = Paragraph_With_Position(s.End);
      if (p > index) {
        s.End = Make_Position(p - 1, Position_Offset(s.End));
        end_moved = true;
      } else if (p == index) {
        s.End = index > 0 ? Make_Position(index - 1, std::max(Paragraph(index - 1)->Size() - 1, 0)) : 0;
        end_moved = true;
      }
    }
    // Going up from paragraph 0 leaves a negative position, which elsewhere counts as not set, so
    // the display's start is used instead.
    if (start_moved && s.Start < 0) s.Start = 0;
    if (end_moved && s.End < 0) s.End = 0;
    if (start_moved && On_Selection_Start_Moved) On_Selection_Start_Moved(int32_t(n));
    if (end_moved && On_Selection_End_Moved) On_Selection_End_Moved(int32_t(n));
  }
  Mark_Modified();
  // Deleting the last remaining paragraph leaves an empty one in its place, to keep a valid
  // insertion paragraph.
  if (paragraphs_.empty()) {
    paragraphs_.push_back(New_Paragraph());
    paragraph_ = 0;
    insertion_offset_ = 0;
  }
  // Focus is negative here for one of two reasons. Either paragraph 0 was deleted under it, and
  // the listener is told, or none had been set, as after Clear, and it goes to the start silently.
  if (focus_paragraph_ < 0) {
    focus_paragraph_ = 0;
    focus_point_ = 0;
    focus_moved = index == 0 && had_focus;
  }
  if (focus_moved && On_Focus_Changed) On_Focus_Changed();
  Clamp_Top_Line();
}

// The content has to be appended first, because Delete_Paragraph frees the second paragraph. A
// missing paragraph, or the same index twice, changes nothing.
void TDisplay::Merge_Paragraphs(int32_t a, int32_t b) {
  TParagraph* first = Paragraph(a);
  TParagraph* second = Paragraph(b);
  if (!first || !second || a == b) return;
  first->Append(*second);
  Delete_Paragraph(b);
}

void TDisplay::Delete(int32_t start, int32_t end) {
  if (end < start) std::swap(start, end);
  for (int32_t n = int32_t(selections_.size()) - 1; n >= 0; --n) {
    const TSelection_Info& s = selections_[size_t(n)];
    if (s.Temporary && s.Start >= start && s.End <= end && s.Start >= 0) Release_Selection(n);
  }
  const int32_t focus = Focus_Position();
  // Focus inside the range goes to its start beforehand, so the reckoning below deals with a focus
  // at or behind the end. The end itself does not count as inside.
  if (focus >= start && focus < end) Set_Focus(std::max(start, 0));
  const int32_t last = int32_t(paragraphs_.size()) - 1;
  int32_t sp = Paragraph_With_Position(start), so = Position_Offset(start);
  int32_t ep = Paragraph_With_Position(end), eo = Position_Offset(end);
  if (start < 0 || sp < 0) sp = so = 0;
  // An end past the last paragraph is cut back to it, with 0xFFFF standing for the paragraph's
  // end.
  if (ep > last) {
    ep = last;
    eo = 0xFFFF;
  }
  const bool one = sp == ep;
  // What the last paragraph loses in front of the end offset. In a single paragraph from 3 to 7
  // that is 4, so a focus at 10 goes to 6; over several paragraphs it is the end offset itself.
  // The last step below takes it off and keeps the result within the paragraph.
  const int32_t take = one ? eo - so : eo;
  int32_t focus_take = 0, insertion_take = 0;
  if (focus_paragraph_ == ep && focus_point_ >= eo) focus_take = take;
  if (paragraph_ == ep && insertion_offset_ >= eo) insertion_take = take;
  // Runs from the last paragraph to the first, so that deleting one does not shift the index of
  // those still to come.
  for (int32_t p = ep; p >= sp; --p) {
    TParagraph* para = Paragraph(p);
    if (!para) continue;
    const int32_t from = p == sp ? so : 0;
    const int32_t to = p == ep ? eo : 0xFFFF;
    const bool whole = from == 0 && (to == 0xFFFF || to >= para->Size() - 1) && !one;
    // Paragraphs covered from end to end are removed, but the first is merely emptied: it stays to
    // be joined with the paragraph that follows it after the loop.
    if (whole && p != sp) {
      Delete_Paragraph(p);
    } else {
      para->Delete(from, to == 0xFFFF ? para->Size() - 1 : to);
    }
  }
  if (!one && sp + 1 < int32_t(paragraphs_.size()) && Paragraph_With_Position(start) == sp) Merge_Paragraphs(sp, sp + 1);
  Clamp_Top_Line();
  if (focus_paragraph_ < 0 || paragraph_ < 0) {
    focus_paragraph_ = std::max(focus_paragraph_, 0);
    paragraph_ = std::max(paragraph_, 0);
    focus_point_ = insertion_offset_ = 0;
  } else {
    focus_point_ = std::clamp(focus_point_ - focus_take, 0, Paragraph(focus_paragraph_)->Size());
    insertion_offset_ = std::clamp(insertion_offset_ - insertion_take, 0, Paragraph(paragraph_)->Size());
  }
  Drop_Caches();
  Mark_Modified();
}

void TDisplay::Clear() {
  // While this is set, Delete_Paragraph leaves out its bookkeeping.
  clearing_ = true;
  while (!paragraphs_.empty()) paragraphs_.pop_back();
  clearing_ = false;
  paragraphs_.push_back(New_Paragraph());
  Drop_Caches();
  if (!destroying_) {
    // A focus paragraph of -1 means that no focus has been set; Delete_Paragraph and Delete put it
    // to 0 when they meet it.
    focus_paragraph_ = -1;
    focus_point_ = 0;
    paragraph_ = insertion_offset_ = 0;
    insertion_block_ = nullptr;
    top_paragraph_ = 0;
    top_line_ = 1;
    top_pixel_ = 0;
    Set_Background(Default_Background_Brush());
    deferred_font_ = false;
  }
  blink_rects_.clear();
  if (!destroying_) Invalidate();
  // Lasting selections survive a Clear, together with their brushes; Clear_All is what removes
  // them as well.
  for (int32_t n = int32_t(selections_.size()) - 1; n >= 0; --n)
    if (selections_[size_t(n)].Temporary) Release_Selection(n);
}

void TDisplay::Clear_All() {
  Clear();
  for (TSelection_Info& s : selections_)
    if (s.Background_Brush) s.Background_Brush->Detach();
  selections_.clear();
}

// ---- Paragraph settings ----

TAlignment TDisplay::Paragraph_Alignment(int32_t index) const {
  const TParagraph* p = Paragraph(index);
  return p ? p->Alignment() : ALIGN_Default;
}

void TDisplay::Set_Paragraph_Alignment(int32_t index, TAlignment alignment) {
  TParagraph* p = Paragraph(index);
  if (!p) throw EDisplay("Invalid paragraph index");
  p->Set_Alignment(alignment);
}

// A negative index reads the key of paragraph 0, unlike Set_Paragraph_Key, which raises for it. An
// index past the end raises in both.
void TDisplay::Paragraph_Key(int32_t index, int32_t key[2]) const {
  const TParagraph* p = Paragraph(std::max(index, 0));
  if (!p) throw EDisplay("Paragraph index out of range");
  key[0] = p->Key[0];
  key[1] = p->Key[1];
}

void TDisplay::Set_Paragraph_Key(int32_t index, const int32_t key[2]) {
  TParagraph* p = Paragraph(index);
  if (!p) throw EDisplay("Invalid paragraph index");
  p->Key[0] = key[0];
  p->Key[1] = key[1];
}

int32_t TDisplay::Paragraph_Direction(int32_t index) const {
  const TParagraph* p = Paragraph(index);
  if (!p) throw EDisplay("Paragraph out of range");
  return p->Text_Direction();
}

int32_t TDisplay::Paragraph_Size(int32_t index) const {
  TParagraph* p = Paragraph(index);
  return p ? p->Size() : 0;
}

int32_t TDisplay::Paragraph_Height(int32_t index) const {
  TParagraph* p = Paragraph(index);
  return p ? p->Height_From_Line(1) : 0;
}

int32_t TDisplay::Paragraph_Changed_Rows(int32_t index) const {
  TParagraph* p = Paragraph(index);
  return p ? p->Changed_Rows() : 0;
}

bool TDisplay::Is_Soft_Line_End(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  return p && p->Is_Soft_Line_End(line);
}

// Drops the caches because the paragraphs may have become shorter, but does not mark the display
// as modified.
void TDisplay::Delete_Objects_Of_Type(int type) {
  for (auto& p : paragraphs_) p->Delete_Objects_Of_Type(type);
  Drop_Caches();
}

// Counts text characters alone, across paragraphs: with lengths of 5 and 8, character 7 is
// character 2 of the second paragraph. A negative n counts as 0, and one past the end gives
// position 0.
int32_t TDisplay::Text_Position(int32_t n) {
  n = std::max(n, 0);
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const int32_t length = paragraphs_[i]->Text_Length();
    if (n < length) return Make_Position(int32_t(i), paragraphs_[i]->Text_Character_Offset(n));
    n -= length;
  }
  return 0;
}

// Both parts are clamped, which keeps paragraph_ a valid index for the insertion code. An open
// block stays open, so new content still goes into it until End_Block.
void TDisplay::Set_Insertion_Point(int32_t position) {
  paragraph_ = std::clamp(Paragraph_With_Position(position), 0, int32_t(paragraphs_.size()) - 1);
  insertion_offset_ = std::clamp(Position_Offset(position), 0, paragraphs_[size_t(paragraph_)]->Size());
}

// ---- Settings ----

void TDisplay::Set_Height(int32_t height) {
  height_ = height;
  bottom_cache_valid_ = false;
  // The cached position is kept if it lies within the new height: with a cached y of 300, a height
  // of 400 keeps it and one of 200 drops it.
  if (position_cache_valid_ && height < cached_position_y_) position_cache_valid_ = false;
  for (auto& p : paragraphs_) p->Set_Height(height);
}

void TDisplay::Set_Tag(intptr_t tag) { tag_ = tag; }

void TDisplay::Set_Width(int32_t width) {
  if (width == width_) return;
  width_ = width;
  Drop_Caches();
  // The centre tag is off while the paragraphs wrap again, and marked again afterwards.
  const bool centred = enable_center_tag_ && !insertion_block_;
  if (centred) Enable_Center_Tag(false);
  Re_Wrap(true);
  if (centred) Enable_Center_Tag(true);
}

void TDisplay::Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  Set_Left(left);
  Set_Top(top);
  if (width != width_) Set_Width(width);
  if (height != height_) Set_Height(height);
}

void TDisplay::Set_Ignore_Indentation(bool on) {
  ignore_indentation_ = on;
  for (auto& p : paragraphs_) p->Set_Ignore_Indentation(on);
}

void TDisplay::Set_Ignore_Margins(bool on) {
  ignore_margins_ = on;
  for (auto& p : paragraphs_) p->Set_Ignore_Margins(on);
}

void TDisplay::Set_No_Wrap(bool on) {
  no_wrap_ = on;
  for (auto& p : paragraphs_) p->Set_No_Wrap(on);
}

void TDisplay::Set_Margin(int32_t margin) {
  margin_ = margin;
  Re_Wrap(true);
}

void TDisplay::Set_Background(foundation::TXBrush* brush) {
  // The new brush is attached before the old one is detached, so setting the brush already in use
  // cannot let its count fall to zero in between.
  if (brush) brush->Attach();
  if (background_brush_) background_brush_->Detach();
  background_brush_ = brush;
  if (!destroying_) Invalidate();
}

void TDisplay::Set_Alignment(TAlignment alignment) {
  if (alignment != alignment_) {
    alignment_ = alignment;
    bool changed = false;
    for (auto& p : paragraphs_) {
      // Paragraphs with an alignment of their own do not follow the display's. For the others a
      // default alignment is settled by text direction: right for a direction of 1, left
      // otherwise.
      if (p->Alignment() != ALIGN_Default) continue;
      TAlignment reflow = alignment;
      if (alignment == ALIGN_Default) reflow = p->Text_Direction() == 1 ? ALIGN_Right : ALIGN_Left;
      if (p->Reflow_Alignment() != reflow) {
        p->Set_Reflow_Alignment(reflow);
        changed = true;
      }
    }
    if (changed) Invalidate();
  }
  Clamp_Top_Line();
}

// Temporary line ends are removed in every mode, but the size is worked out again just for the
// modes listed; a display with DISPLAY_Fixed keeps its width.
void TDisplay::Set_Reference_Width(int32_t width) {
  reference_width_ = width;
  Delete_Objects_Of_Type(OT_Temp_EOL);
  if (width_sizing_mode_ == DISPLAY_Percentage || width_sizing_mode_ == DISPLAY_Maximized ||
      width_sizing_mode_ == DISPLAY_Fixed_Percentage)
    Set_Width_Sizing(width_sizing_mode_, width_sizing_value_);
}

// ---- Questions passed on to a paragraph ----

bool TDisplay::BOB(int32_t paragraph, int32_t line, int32_t column) {
  TParagraph* p = Paragraph(paragraph);
  return p && line >= 1 && line <= p->Line_Count() && p->Is_At_Line_Start(line, column);
}

bool TDisplay::Is_In_Leading_Codes(int32_t paragraph, int32_t line, int32_t column) {
  TParagraph* p = Paragraph(paragraph);
  return p && line >= 1 && line <= p->Line_Count() && p->Is_In_Leading_Codes(line, column);
}

bool TDisplay::EOB(int32_t paragraph, int32_t line, int32_t column) {
  TParagraph* p = Paragraph(paragraph);
  return p && p->Is_At_Line_End(line, column);
}

bool TDisplay::Is_On_Last_Item(int32_t paragraph, int32_t line, int32_t column) {
  TParagraph* p = Paragraph(paragraph);
  return p && p->Is_On_Last_Item(line, column);
}

int32_t TDisplay::First_Visible_Offset(int32_t paragraph) {
  TParagraph* p = Paragraph(paragraph);
  return p ? p->First_Visible_Offset() : -1;
}

int32_t TDisplay::Next_Visible_Offset(int32_t paragraph, int32_t offset) {
  TParagraph* p = Paragraph(paragraph);
  return p ? p->Next_Visible_Offset(offset) : -1;
}

int TDisplay::Object_At(int32_t position, TObject_Data& data) {
  // Cleared first, so that a position outside the display does not leave the caller an old value.
  data = 0;
  TParagraph* p = Paragraph(Paragraph_With_Position(position));
  return p ? p->Object_At(Position_Offset(position), data) : OT_Unused;
}

void TDisplay::Read_Text(int32_t position, uint8_t* buffer, int32_t& count) {
  TParagraph* p = Paragraph(Paragraph_With_Position(position));
  if (!p) {
    count = 0;
    return;
  }
  p->Read_Text(Position_Offset(position), buffer, count);
}

void TDisplay::Refresh_Objects() {
  for (auto& p : paragraphs_) p->Refresh_Objects();
}

int32_t TDisplay::Line_Direction(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  return p ? p->Line_Direction(line) : 0;
}

int32_t TDisplay::Line_End_Position(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  return p ? Make_Position(paragraph, p->Line_End_Offset(line)) : -1;
}

int32_t TDisplay::Line_Height(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  return p ? p->Line_Height(line) : 0;
}

int32_t TDisplay::Line_Full_Height(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  if (!p) return 0;
  // At most the display's height (a display of no height yet takes the line's own).
  const int32_t full = p->Line_Full_Height(line);
  return height_ > 0 ? std::min(full, height_) : full;
}

int32_t TDisplay::Line_Length(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  // One more than the paragraph's own count: 7 there comes back as 8, and 0 means that there is no
  // such paragraph. Offset_At works with the paragraph's count without the extra one.
  return p ? p->Line_Length(line) + 1 : 0;
}

int32_t TDisplay::Line_Begin_Position(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  if (!p) return -1;
  // The first line begins at offset 0 whatever the layout holds, so this is answered before the
  // line count is asked for.
  if (line <= 1) return Make_Position(paragraph, 0);
  if (line > p->Line_Count()) return -1;
  return Make_Position(paragraph, p->Line_Begin_Offset(line));
}

int32_t TDisplay::Offset_X(int32_t paragraph, int32_t line, int32_t column, int32_t direction) {
  TParagraph* p = Paragraph(paragraph);
  return p ? p->Offset_X(line, column, direction) : -1;
}

int32_t TDisplay::Line_Of(int32_t position) {
  TParagraph* p = Paragraph(Paragraph_With_Position(position));
  return p ? p->Line_Of_Offset(Position_Offset(position)) : 0;
}

int32_t TDisplay::Lines_In_Paragraph(int32_t paragraph) {
  TParagraph* p = Paragraph(paragraph);
  return p ? p->Line_Count() : 0;
}

int32_t TDisplay::Line_Home_Position(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  return p ? Make_Position(paragraph, p->Line_Home_Offset(line)) : -1;
}

int32_t TDisplay::Line_Left_Position(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  if (!p) return -1;
  int32_t start = 0, end = 0;
  p->Column_At_X(line, 0, start, end);
  return Make_Position(paragraph, start);
}

int32_t TDisplay::Offset_At(int32_t paragraph, int32_t line, int32_t column) {
  TParagraph* p = Paragraph(paragraph);
  if (!p) return -1;
  const int32_t lines = p->Line_Count();
  // The line just after the last counts as the last: with four lines, 5 is taken as 4, while 6
  // gives -1. A column past the line's length is cut back to it.
  if (line == lines + 1) line = lines;
  if (line > lines || line < 1) return -1;
  column = std::min(column, p->Line_Length(line));
  return Make_Position(paragraph, p->Offset_Of_Column(line, column));
}

int32_t TDisplay::Line_Right_Position(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  if (!p) return -1;
  // A paragraph without lines still has a right end, its own start.
  if (line <= 1 && p->Line_Count() < 1) return Make_Position(paragraph, 0);
  if (line > p->Line_Count()) return -1;
  return Make_Position(paragraph, p->Line_Right_Offset(line));
}

int32_t TDisplay::Line_Far_Right_Position(int32_t paragraph, int32_t line) {
  TParagraph* p = Paragraph(paragraph);
  if (!p) return -1;
  int32_t start = 0, end = 0;
  // An x of 32767, the width Wrap_Width gives for 100 percent, asks for the far right of the line,
  // as Line_Left_Position asks for the left with an x of 0.
  p->Column_At_X(line, 32767, start, end);
  return Make_Position(paragraph, start);
}

// Searches forwards from the position. The offset counts in the starting paragraph alone; later
// ones are searched from their beginning. A result of -1 means that nothing was found.
TObject_Data TDisplay::Find_Object_Value(int type, int32_t position) {
  for (int32_t i = std::max(Paragraph_With_Position(position), 0); i < int32_t(paragraphs_.size()); ++i) {
    const int32_t from = i == Paragraph_With_Position(position) ? Position_Offset(position) : 0;
    const TObject_Data data = paragraphs_[size_t(i)]->Find_Object(type, from);
    if (data != -1) return data;
  }
  return -1;
}

// The position is both the starting point and the result; a negative one starts at the beginning.
// When nothing is found it keeps its value.
bool TDisplay::Find_Object(int type, int32_t& position, TObject_Data& data, int32_t low, int32_t high) {
  const int32_t first = position < 0 ? 0 : Paragraph_With_Position(position);
  for (int32_t i = std::max(first, 0); i < int32_t(paragraphs_.size()); ++i) {
    int32_t offset = position >= 0 && i == first ? Position_Offset(position) : 0;
    if (paragraphs_[size_t(i)]->Find_Object_Between(type, low, high, offset)) {
      position = Make_Position(i, offset);
      paragraphs_[size_t(i)]->Object_At(offset, data);
      return true;
    }
  }
  return false;
}

TObject_Data TDisplay::Find_Prior_Object_Value(int type, int32_t limit, int32_t& position) {
  TObject_Data data = -1;
  return Find_Prior_Object(type, limit, position, data, INT32_MIN, INT32_MAX) ? data : -1;
}

// Starts one place before the position given, so a caller can pass the last find back in and walk
// on towards the start. Position and data change only on a find.
bool TDisplay::Find_Prior_Object(int type, int32_t limit, int32_t& position, TObject_Data& data, int32_t low,
                                 int32_t high) {
  // Backwards, from the offset before the position down to the limit.
  int32_t at = position;
  while (true) {
    int32_t p = Paragraph_With_Position(at), o = Position_Offset(at) - 1;
    if (o < 0) {
      if (--p < 0) return false;
      o = Paragraph_Size(p) - 1;
    }
    at = Make_Position(p, o);
    if (at < limit || o < 0) return false;
    TObject_Data found = 0;
    const int t = Object_At(at, found);
    if (t == type) {
      // For the types listed the data is a pointer, whose number means nothing as a range, so low
      // and high apply to the other types alone.
      const bool valued = type != OT_Tag && type != OT_Font && type != OT_Bitmap && type != OT_Background &&
                          type != OT_Block && type != OT_Control && type != OT_Embedding;
      if (!valued || (found >= low && found <= high)) {
        position = at;
        data = found;
        return true;
      }
    }
  }
}

// Stays within the paragraph: a -1 from it is passed on instead of trying the next one.
// Prior_Caret_Position does the same in the other direction.
int32_t TDisplay::Next_Caret_Position(int32_t position) {
  TParagraph* p = Paragraph(Paragraph_With_Position(position));
  if (!p) return -1;
  const int32_t next = p->Next_Caret_Offset(Position_Offset(position));
  return next < 0 ? -1 : Make_Position(Paragraph_With_Position(position), next);
}

int32_t TDisplay::Prior_Caret_Position(int32_t position) {
  TParagraph* p = Paragraph(Paragraph_With_Position(position));
  if (!p) return -1;
  const int32_t prior = p->Prior_Caret_Offset(Position_Offset(position));
  return prior < 0 ? -1 : Make_Position(Paragraph_With_Position(position), prior);
}

// Works in two steps: the manager turns type and data into its index, and the paragraphs are then
// asked which of them holds that index. It gives -1 if either step fails.
int32_t TDisplay::Object_Position(int type, TObject_Data data) {
  const int32_t index = manager_->Find_Object(TObject_Type(type), data);
  if (index < 0) return -1;
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const int32_t offset = paragraphs_[i]->Offset_Of_Object(index);
    if (offset >= 0) return Make_Position(int32_t(i), offset);
  }
  return -1;
}

int32_t TDisplay::Offset_At_X(int32_t paragraph, int32_t line, int32_t x) {
  TParagraph* p = Paragraph(paragraph);
  return p ? p->Offset_At_X(line, x) : -1;
}

int32_t TDisplay::Column_Of(int32_t position) {
  TParagraph* p = Paragraph(Paragraph_With_Position(position));
  return p ? p->Column_Of_Offset(Position_Offset(position)) : 0;
}

void TDisplay::Column_At_X(int32_t paragraph, int32_t line, int32_t x, int32_t& start, int32_t& end) {
  TParagraph* p = Paragraph(paragraph);
  if (!p) {
    start = end = -1;
    return;
  }
  p->Column_At_X(line, x, start, end);
}

int32_t TDisplay::Paragraph_With_ID(const uint8_t id[8]) {
  for (size_t i = 0; i < paragraphs_.size(); ++i)
    if (paragraphs_[i]->Same_ID(id)) return int32_t(i);
  return -1;
}

int32_t TDisplay::Paragraph_With_Line(int32_t n) {
  if (n < 1) return -1;
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const int32_t lines = paragraphs_[i]->Line_Count();
    if (n <= lines) return int32_t(i);
    n -= lines;
  }
  return -1;
}

bool TDisplay::Is_Beyond_Line_Content(int32_t paragraph, int32_t line, int32_t column) {
  TParagraph* p = Paragraph(paragraph);
  return p && p->Is_Beyond_Line_Content(line, column);
}

bool TDisplay::Is_In_Same_Block(int32_t start, int32_t end) {
  if (Paragraph_With_Position(start) != Paragraph_With_Position(end)) return false;
  TParagraph* p = Paragraph(Paragraph_With_Position(start));
  return p && p->Is_In_Same_Block(Position_Offset(start), Position_Offset(end));
}

// The sum is kept until Drop_Caches, so code that changes a paragraph's content has to drop the
// caches, or later calls return the old size. Add_Paragraph does so before it asks whether the
// display is empty.
int32_t TDisplay::Size() {
  if (size_cache_valid_) return cached_size_;
  int32_t size = 0;
  for (auto& p : paragraphs_) size += p->Size();
  cached_size_ = size;
  size_cache_valid_ = true;
  return size;
}

bool TDisplay::Is_Right_To_Left_At(int32_t position) {
  TParagraph* p = Paragraph(Paragraph_With_Position(position));
  if (!p) return false;
  const int32_t offset = Position_Offset(position);
  const int32_t line = p->Line_Of_Offset(offset);
  return p->Is_Right_To_Left_At(line, p->Column_Of_Offset(offset));
}

int32_t TDisplay::Text_Length() {
  int32_t length = 0;
  for (auto& p : paragraphs_) length += p->Text_Length();
  return length;
}

// Turns a text character into an offset that also counts objects. If the first paragraph has 5
// characters in a size of 7, character 6 lies at 7 plus the offset of character 1 in the second.
// Past the end this gives -1, where Text_Offset_Of_Character gives the total size.
int32_t TDisplay::Buffer_Offset_Of_Text(int32_t n) {
  int32_t before = 0;
  for (auto& p : paragraphs_) {
    const int32_t length = p->Text_Length();
    if (n < length) return before + p->Text_Character_Offset(n);
    n -= length;
    before += p->Size();
  }
  return -1;
}

// ---- The display as a block: its paragraphs as one run of offsets ----

int32_t TDisplay::Text_Position_Of_Offset(int32_t offset) {
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const int32_t size = paragraphs_[i]->Size();
    // The last paragraph takes whatever is left, cut to its size: with sizes of 4 and 6, offset 7
    // becomes offset 3 of the second paragraph and offset 20 becomes its end, 6.
    if (offset < size || i + 1 == paragraphs_.size()) return Make_Position(int32_t(i), std::min(offset, size));
    offset -= size;
  }
  return 0;
}

int32_t TDisplay::Line_Of_Text_Offset(int32_t offset) {
  int32_t lines = 0;
  for (auto& p : paragraphs_) {
    const int32_t size = p->Size();
    if (offset < size) return lines + p->Line_Of_Offset(offset);
    offset -= size;
    lines += p->Line_Count();
  }
  // An offset at or past the end belongs to the last line, and the result is at least 1 even if no
  // paragraph has lines.
  return std::max(lines, 1);
}

// The index is the manager's number for the object, as in Object_Position, but the result is a
// running offset over all the paragraphs.
int32_t TDisplay::Text_Offset_Of_Object(int32_t index) {
  int32_t before = 0;
  for (auto& p : paragraphs_) {
    const int32_t at = p->Offset_Of_Object(index);
    if (at >= 0) return before + at;
    before += p->Size();
  }
  return -1;
}

int32_t TDisplay::First_Visible_Text_Offset() {
  int32_t before = 0;
  for (auto& p : paragraphs_) {
    const int32_t at = p->First_Visible_Offset();
    if (at >= 0) return before + at;
    before += p->Size();
  }
  return -1;
}

int32_t TDisplay::Text_Offset_Of_Character(int32_t n) {
  int32_t before = 0;
  for (auto& p : paragraphs_) {
    const int32_t length = p->Text_Length();
    if (n < length) return before + p->Text_Character_Offset(n);
    n -= length;
    before += p->Size();
  }
  return before;
}

int TDisplay::Object_At_Text_Offset(int32_t offset, TObject_Data& data) {
  const int32_t position = Text_Position_Of_Offset(offset);
  return Object_At(position, data);
}

// The offset is written on a find alone, and its value on entry is not used: the search starts at
// the beginning.
bool TDisplay::Find_Object_In_Text(int type, int32_t low, int32_t high, int32_t& offset) {
  int32_t before = 0;
  for (auto& p : paragraphs_) {
    int32_t at = 0;
    if (p->Find_Object_Between(type, low, high, at)) {
      offset = before + at;
      return true;
    }
    before += p->Size();
  }
  return false;
}

// A zero byte in the buffer marks an object's place. A block there adds its own text at that
// point, through this same method, and other objects add nothing. Paragraphs are joined without a
// separator, so "ab" and "cd" give "abcd".
std::string TDisplay::Plain_Text() {
  std::string text;
  for (auto& p : paragraphs_) {
    const TBuffer& b = p->Buffer();
    for (int32_t i = 0; i < b.Size(); ++i)
      if (b.Byte_At(i) != 0) text.push_back(char(b.Byte_At(i)));
      else if (TDisplay* block = b.Display_At(i)) text += block->Plain_Text();
  }
  return text;
}

}  // namespace display
