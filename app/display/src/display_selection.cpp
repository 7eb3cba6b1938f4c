// Selection sets, the focus, the centre tag, finding text and tags, and replaying content.
#include <algorithm>

#include "app_core/engine_bridge.h"
#include "app_display/display.h"
#include "app_display/render_interface.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "foundation_ui/shared_handles.h"

namespace display {

// Grows the list on demand, so writing to a set that does not exist creates it and any missing
// ones before it. A negative number means set 0. The getters below differ: they throw instead of
// creating.
TSelection_Info& TDisplay::Set(int32_t n) {
  if (n < 0) n = 0;
  if (size_t(n) >= selections_.size()) selections_.resize(size_t(n) + 1);
  return selections_[size_t(n)];
}

bool TDisplay::Selection_Temporary(int32_t n) const {
  if (n < 0 || n >= int32_t(selections_.size())) throw EDisplay("Accessing non-existant selection set");
  return selections_[size_t(n)].Temporary;
}

int32_t TDisplay::Selection_End(int32_t n) const {
  if (n < 0 || n >= int32_t(selections_.size())) throw EDisplay("Accessing non-existant selection set");
  return selections_[size_t(n)].End;
}

void TDisplay::Set_Selection_Background_Brush(int32_t n, foundation::TXBrush* brush) {
  TSelection_Info& s = Set(n);
  // The new brush is attached before the old one is detached, so passing the brush already in use
  // does not drop its last reference in between. Null removes the brush.
  if (brush) brush->Attach();
  if (s.Background_Brush) s.Background_Brush->Detach();
  s.Background_Brush = brush;
}

// Works out whether the selection covers anything that can be seen, not merely whether its ends
// differ. It has to run after each change of Start or End.
void TDisplay::Recompute_Visible(TSelection_Info& s) {
  if (s.Start == -1 || s.End == -1) {
    // -1 marks an end that is not set. Two unset ends give an invisible selection; one unset end
    // with one set gives a visible one.
    s.Visible = s.Start != s.End;
    return;
  }
  const int32_t ps = Paragraph_With_Position(s.Start), pe = Paragraph_With_Position(s.End);
  if (ps != pe) {
    s.Visible = true;
    return;
  }
  TParagraph* p = Paragraph(ps);
  if (!p) {
    s.Visible = false;
    return;
  }
  const int32_t ls = p->Line_Of_Offset(Position_Offset(s.Start)), le = p->Line_Of_Offset(Position_Offset(s.End));
  // Ends with different offsets can still fall on the same x of the same line, as when just codes
  // without width lie between them; such a selection shows nothing.
  s.Visible = !(ls == le && p->X_Of_Column(ls, p->Column_Of_Offset(Position_Offset(s.Start))) ==
                                p->X_Of_Column(le, p->Column_Of_Offset(Position_Offset(s.End))));
}

namespace {

// An end in a paragraph past the last stands for the end of the last paragraph plus one. The
// largest position is kept: a virtual editor marks with it an end that lies after its window.
int32_t clamp_end(TDisplay& d, int32_t position) {
  // Negative values pass through, so -1 still means that no end is set.
  if (position < 0 || position == 0x7FFFFFFF) return position;
  const int32_t last = d.Paragraph_Count() - 1;
  // With three paragraphs, the last of size 12, an end in paragraph 5 becomes paragraph 2, offset
  // 13.
  if (d.Paragraph_With_Position(position) > last) return TDisplay::Make_Position(last, d.Paragraph_Size(last) + 1);
  return position;
}

}  // namespace

void TDisplay::Set_Selection_Start(int32_t n, int32_t position) {
  TSelection_Info& s = Set(n);
  if (s.Start == position) return;
  const int32_t old = s.Start;
  s.Start = position;
  // Just the stretch between the old and the new start changes its look, so the rest of the
  // selection is not repainted.
  if (!repaint_suspended_) Repaint_Range(std::min(old, position), std::max(old, position));
  // The entry is looked up again by number instead of through the reference taken before the
  // repaint.
  Recompute_Visible(Set(n));
}

void TDisplay::Set_Selection_End(int32_t n, int32_t position) {
  // Clamped before the comparison, so that asking again for the same end past the content is seen
  // as no change.
  position = clamp_end(*this, position);
  TSelection_Info& s = Set(n);
  if (s.End == position) return;
  const int32_t old = s.End;
  s.End = position;
  if (!repaint_suspended_) Repaint_Range(std::min(old, position), std::max(old, position));
  Recompute_Visible(Set(n));
}

void TDisplay::Set_Selection(int32_t n, int32_t start, int32_t end) {
  end = clamp_end(*this, end);
  TSelection_Info& s = Set(n);
  if (!repaint_suspended_) {
    if (s.Start == -1 && s.End == -1) {
      Repaint_Range(std::min(start, end), std::max(start, end));
    } else {
      // The two ends are repainted separately: going from 10..20 to 12..25 repaints 10..12 and
      // 20..25 and leaves the middle alone. Both calls need the old ends, so the new ones are
      // stored afterwards.
      Repaint_Range(std::min(s.Start, start), std::max(s.Start, start));
      Repaint_Range(std::min(s.End, end), std::max(s.End, end));
    }
  }
  s.Start = start;
  s.End = end;
  Recompute_Visible(s);
}

int32_t TDisplay::Allocate_Selection(int32_t from) {
  for (int32_t n = std::max(from, 0); n < int32_t(selections_.size()); ++n) {
    TSelection_Info& s = selections_[size_t(n)];
    // Handed_Out keeps a set from being given out twice. A set just handed out still has both ends
    // at -1 and would otherwise look free until its holder fills it.
    if (s.Temporary && !s.Handed_Out && s.Start == -1 && s.End == -1) {
      s.Handed_Out = true;
      return n;
    }
  }
  selections_.emplace_back();
  selections_.back().Temporary = true;
  selections_.back().Handed_Out = true;
  return int32_t(selections_.size()) - 1;
}

void TDisplay::Release_Selection(int32_t n) {
  if (n < 0 || n >= int32_t(selections_.size())) return;
  TSelection_Info& s = selections_[size_t(n)];
  if (s.Temporary) {
    // The last temporary set is removed. One further down is just emptied and marked free, because
    // removing it would shift the numbers that holders of later sets still use.
    if (n == int32_t(selections_.size()) - 1) {
      if (s.Background_Brush) s.Background_Brush->Detach();
      selections_.pop_back();
    } else {
      s.Start = s.End = -1;
      s.Visible = false;
      s.Handed_Out = false;
    }
    if (!destroying_) Invalidate();
  } else {
    // A set that is not temporary keeps its place and brush and merely loses its ends.
    Set_Selection(n, -1, -1);
  }
}

// The old range is repainted before the ends are reset, since it cannot be found afterwards.
// repaint_suspended_ is not consulted here, unlike in Set_Selection.
void TDisplay::Clear_Selection(int32_t n) {
  TSelection_Info& s = Set(n);
  Repaint_Range(std::min(s.Start, s.End), std::max(s.Start, s.End));
  s.Start = s.End = -1;
  s.Visible = false;
}

// ---- Focus ----

int32_t TDisplay::Focus_Position() {
  if (focus_paragraph_ < 0) return -1;
  TParagraph* p = Paragraph(focus_paragraph_);
  if (!p) return -1;
  const int32_t visible = p->Next_Visible_Offset(focus_point_);
  // The reported position skips ahead to the next visible object if that is on the same line;
  // otherwise it would jump to another line. focus_point_ itself stays as it is.
  if (visible >= focus_point_ && p->Line_Of_Offset(visible) == p->Line_Of_Offset(focus_point_))
    return Make_Position(focus_paragraph_, visible);
  return Make_Position(focus_paragraph_, focus_point_);
}

// -1 takes the focus away; other positions are clamped to an existing paragraph and offset, which
// needs at least one paragraph. On_Focus_Changed runs on each call, even if the position is the
// same.
void TDisplay::Set_Focus(int32_t position) {
  if (position == -1) {
    focus_paragraph_ = -1;
  } else {
    focus_paragraph_ = std::clamp(Paragraph_With_Position(position), 0, int32_t(paragraphs_.size()) - 1);
    TParagraph& p = *paragraphs_[size_t(focus_paragraph_)];
    focus_point_ = std::clamp(Position_Offset(position), 0, p.Size());
    const int32_t visible = p.Next_Visible_Offset(focus_point_);
    const int32_t line = p.Line_Of_Offset(focus_point_);
    // Among the codes that open a line, the stored point itself moves on to the first visible
    // object, unlike the adjustment in Focus_Position, which affects just the answer.
    if (focus_point_ < visible && p.Line_Count() > 0 && p.Is_In_Leading_Codes(line, p.Column_Of_Offset(focus_point_)))
      focus_point_ = visible;
  }
  if (On_Focus_Changed) On_Focus_Changed();
}

// ---- Centre tag ----

void TDisplay::Set_Center_Tag(const TTag& tag) {
  // With an insertion block the tag is kept there and center_tag_ here is left alone.
  // Enable_Center_Tag takes the same route, so the tag and its switch end up in the same object.
  if (insertion_block_) {
    insertion_block_->Set_Center_Tag(tag);
    return;
  }
  center_tag_ = tag;
}

void TDisplay::Enable_Center_Tag(bool on) {
  if (insertion_block_) {
    insertion_block_->Enable_Center_Tag(on);
    return;
  }
  if (on == enable_center_tag_) return;
  // Stored before the tag is looked for, so the switch stays on even when the tag is not in the
  // content and nothing can be shown.
  enable_center_tag_ = on;
  const int32_t position = Tag_Position(center_tag_);
  if (position < 0) return;
  // The tag's paragraph shows it marked: its words centred on a line of their own; turned off,
  // the paragraph takes its temporary line ends out again.
  const int32_t paragraph = Paragraph_With_Position(position);
  TParagraph* p = Paragraph(paragraph);
  if (!on) {
    p->Delete_Objects_Of_Type(OT_Temp_EOL);
    Drop_Caches();
    Invalidate();
    return;
  }
  p->Center_Tag(center_tag_);
  Drop_Caches();
  // Centring can add temporary line ends ahead of the tag, so its position is looked up again. If
  // that fails, the earlier position serves.
  const int32_t marked = Tag_Position(center_tag_);
  Set_Top(paragraph, p->Line_Of_Offset(Position_Offset(marked >= 0 ? marked : position)), 0);
  Invalidate();
}

void TDisplay::View_Bitmap(int32_t position) {
  if (TParagraph* p = Paragraph(Paragraph_With_Position(position))) p->View_Bitmap(Position_Offset(position));
}

// ---- Tags ----

int32_t TDisplay::Tag_Position(const TTag& tag) {
  // Takes the manager's first match and asks each paragraph for that object. If no paragraph holds
  // it the answer is -1, without trying later matches.
  const int32_t index = manager_->Find_Tag(tag, 0);
  if (index < 0) return -1;
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const int32_t offset = paragraphs_[i]->Offset_Of_Object(index);
    if (offset >= 0) return Make_Position(int32_t(i), offset);
  }
  return -1;
}

// Tries the matches in the manager's order and returns the first that lies at or after position.
// That need not be the nearest one if the manager's order differs from the order in the text.
int32_t TDisplay::Tag_Position_From(const TTag& tag, int32_t position) {
  for (int32_t n = 0;; ++n) {
    const int32_t index = manager_->Find_Tag(tag, n);
    if (index < 0) return -1;
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
      const int32_t offset = paragraphs_[i]->Offset_Of_Object(index);
      if (offset >= 0 && Make_Position(int32_t(i), offset) >= position) return Make_Position(int32_t(i), offset);
    }
  }
}

void TDisplay::Next_Tag(int32_t& position, TTag& tag) {
  // Reset first, so a blank tag tells the caller that nothing was found.
  tag = TTag{};
  TObject_Data data = 0;
  if (Find_Object(OT_Tag, position, data, INT32_MIN, INT32_MAX) && data) tag = *reinterpret_cast<const TTag*>(data);
}

void TDisplay::Prior_Tag(int32_t limit, int32_t& position, TTag& tag) {
  tag = TTag{};
  if (position < 0) return;
  TObject_Data data = 0;
  if (Find_Prior_Object(OT_Tag, limit, position, data, INT32_MIN, INT32_MAX) && data)
    tag = *reinterpret_cast<const TTag*>(data);
}

// ---- Text ----

int32_t TDisplay::Find_Text(const std::string& text, int32_t start, int32_t flags, int32_t end) {
  const int32_t last = int32_t(paragraphs_.size()) - 1;
  int32_t sp = start < 0 ? 0 : std::min(Paragraph_With_Position(start), last);
  int32_t so = start < 0 ? 0 : Position_Offset(start);
  int32_t ep = end < 0 ? last : std::min(Paragraph_With_Position(end), last);
  // 0xFFFF stands for no limit within the last paragraph. It is used when no end is given or when
  // the end lies past the content.
  int32_t eo = end < 0 || Paragraph_With_Position(end) > last ? 0xFFFF : Position_Offset(end);
  if (ep < sp) return -1;
  const int32_t length = int32_t(text.size());
  int32_t hit = -1;
  // Bit 1 of flags picks the backward search, which starts from the end of the range. The low
  // three bits go on to the paragraph, and 8 is handled below.
  if ((flags & 1) == 0) {
    for (int32_t p = sp; p <= ep && hit < 0; ++p) {
      const int32_t found = paragraphs_[size_t(p)]->Find_Text(text, p == sp ? so : 0, flags & 7);
      if (found < 0) continue;
      // A match that runs over the end fails the whole search: found at 8 with length 5 and an end
      // at 10, it would reach 13. Later matches would reach further still.
      if (p == ep && eo != 0xFFFF && found + length > eo) return -1;
      hit = Make_Position(p, found);
    }
  } else {
    for (int32_t p = ep; p >= sp && hit < 0; --p) {
      const int32_t from = p == ep && eo != 0xFFFF ? eo : 0x7FFFFFFF;
      const int32_t found = paragraphs_[size_t(p)]->Find_Text(text, from, flags & 7);
      if (found < 0) continue;
      // Going backward, a match before the start offset means that the remaining ones lie even
      // earlier, so the search ends.
      if (p == sp && found < so) return -1;
      hit = Make_Position(p, found);
    }
  }
  // With 8 set, the match also becomes selection 0; a failed search leaves that selection as it
  // was.
  if (hit >= 0 && (flags & 8)) Set_Selection(0, hit, hit + length);
  return hit;
}

// The end is exclusive, and an empty or reversed range has no text. Just OT_Text counts, so a
// range holding nothing but tabs or bitmaps answers false.
bool TDisplay::Range_Has_Text(int32_t start, int32_t end) {
  if (end <= start) return false;
  const int32_t last = int32_t(paragraphs_.size()) - 1;
  for (int32_t p = std::max(Paragraph_With_Position(start), 0); p <= std::min(Paragraph_With_Position(end), last); ++p) {
    TParagraph& para = *paragraphs_[size_t(p)];
    const int32_t from = p == Paragraph_With_Position(start) ? Position_Offset(start) : 0;
    const int32_t to = p == Paragraph_With_Position(end) ? Position_Offset(end) : para.Size();
    for (int32_t o = from; o < to && o < para.Size(); ++o) {
      TObject_Data data = 0;
      if (para.Object_At(o, data) == OT_Text) return true;
    }
  }
  return false;
}

// The two positions may come in either order. Different paragraphs or different lines answer false
// even if nothing but codes lies between them.
bool TDisplay::Only_Codes_Between(int32_t a, int32_t b) {
  if (a == b) return true;
  const int32_t pa = Paragraph_With_Position(a), pb = Paragraph_With_Position(b);
  TParagraph* p = Paragraph(pa);
  if (pa != pb || !p) return false;
  int32_t oa = Position_Offset(a), ob = Position_Offset(b);
  if (oa > ob) std::swap(oa, ob);
  if (p->Line_Of_Offset(oa) != p->Line_Of_Offset(ob)) return false;
  for (int32_t o = oa; o < ob; ++o) {
    TObject_Data data = 0;
    switch (p->Object_At(o, data)) {
      case OT_Text:
      case OT_EOL:
      case OT_Tab:
      case OT_Bitmap:
      case OT_Block:
      case OT_Control:
      case OT_Indent:
        // One object of these types is enough to refuse; the types not listed are treated as
        // codes.
        return false;
      default:
        break;
    }
  }
  return true;
}

int32_t TDisplay::Tag_Line_Position(int32_t position) {
  TParagraph* p = Paragraph(Paragraph_With_Position(position));
  return p ? Make_Position(Paragraph_With_Position(position), p->Tag_Line_Offset(Position_Offset(position))) : -1;
}

foundation::TXBitmap* TDisplay::Bitmap_At_Position(int32_t position) {
  TParagraph* p = Paragraph(Paragraph_With_Position(position));
  return p ? p->Bitmap_At(Position_Offset(position)) : nullptr;
}

// ---- Replaying content ----

int32_t TDisplay::Render(TRender_Interface* ri, int32_t start, int32_t end, bool flag_c, bool flag_d) {
  // Nothing is sent for a missing receiver or a reversed range, not even render_complete.
  if (!ri || end < start) return start;
  const int32_t last = int32_t(paragraphs_.size()) - 1;
  int32_t sp = std::clamp(Paragraph_With_Position(start), 0, last), so = start < 0 ? 0 : Position_Offset(start);
  int32_t ep = Paragraph_With_Position(end), eo = Position_Offset(end);
  // An end past the content means the whole last paragraph.
  if (ep > last) {
    ep = last;
    eo = 0xFFFF;
  }
  // A start within the codes that open its paragraph counts from the paragraph's start.
  if (TParagraph* p = Paragraph(sp); p && so > 0 && so < p->First_Visible_Offset()) so = 0;
  int32_t rendered = start;
  for (int32_t i = sp; i <= ep; ++i) {
    TParagraph& p = *paragraphs_[size_t(i)];
    const int32_t from = i == sp ? so : 0;
    const int32_t to = i == ep ? eo : 0xFFFF;
    // A paragraph entered in its middle gets no begin_paragraph unless flag_d is set. From the
    // middle of paragraph 2 to paragraph 4, paragraphs 3 and 4 are begun while 2 and 3 are ended.
    if (flag_d || from == 0) {
      // Engine objects are reached through their abstract faces only: their code is the engine
      // library's.
      Tparagraph_style_api* made = app_core::Get_Engine().paragraph_style();
      if (Tparagraph_style_api_base* style = made) {
        style->set_default();
        style->set_alignment(p.Alignment());
        style->set_margin_left(uint32_t(p.Margins()[0]));
        style->set_margin_top(uint32_t(p.Margins()[1]));
        style->set_margin_right(uint32_t(p.Margins()[2]));
        style->set_margin_bottom(uint32_t(p.Margins()[3]));
        style->set_margin_units(p.Margin_Units());
        style->set_text_direction(uint32_t(p.Text_Direction()));
        style->set_name(p.Style_Name.c_str());
        ri->begin_paragraph(made);
        // The style is destroyed straight after begin_paragraph, so a receiver cannot hold on to
        // the pointer beyond that call.
        app_core::Destroy_Engine_Object(style);
      }
    }
    rendered = Make_Position(i, p.Render_Range(*ri, from, to, flag_c, flag_d));
    // The last paragraph is left open, since the range may stop inside it; render_complete follows
    // instead.
    if (i < ep) ri->end_paragraph();
  }
  ri->render_complete();
  return rendered;
}

}  // namespace display
