#include "app_display/justifier.h"

#include <algorithm>
#include <cstring>

#include "app_display/display.h"
#include "app_display/display_object.h"
#include "foundation_ui/shared_handles.h"

namespace display {

using platform::ui::DeviceContext;
using platform::ui::GdiHandle;

void TJustifier::Set_Spacing(int32_t blanks, int32_t pixels) {
  spacing_ = blanks <= 0 || pixels <= 0 ? 0 : int32_t(int64_t(pixels) * 32768 / blanks);
  base_spacing_ = spacing_;
}

void TJustifier::Set_Decoration_Count(int32_t count) {
  decoration_count_ = count;
  decoration_width_ = decoration_count_ * decoration_unit_;
}

void TJustifier::Set_Decoration_Unit(int32_t unit) {
  decoration_unit_ = std::max(unit, 1);
  decoration_width_ = decoration_count_ * decoration_unit_;
}

struct TJustifier::TWalk {
  TObject_Manager* Manager = nullptr;
  DeviceContext* DC = nullptr;
  TTab_Manager* Tabs = nullptr;
  // Where the codes of the text come from (nullptr: plain text without codes).
  const TBuffer* Buffer = nullptr;
  int32_t Offset = 0;
  const uint8_t* Text = nullptr;
  int32_t Count = 0;
  int32_t Direction = 0;
  int64_t Max_Width = NO_LIMIT;
};

namespace {

// A picture laid out in the stretch or variable mode: its own size, and whether it may shrink
// below it (stretch) or not (variable).
struct Tscaled_picture {
  int32_t Width, Height;
  bool Keep_Size;
};

}  // namespace

TJustifier::TWalk_Result TJustifier::Walk(TWalk& w, int32_t start_x) {
  DeviceContext& dc = *w.DC;
  GdiHandle font_before = nullptr;
  const int32_t* widths = dc.byte_widths();
  platform::ui::TextMetrics metrics = dc.text_metrics();
  auto width_of = [&](uint8_t b) { return widths ? widths[b] : 1; };

  bool visible = false;
  bool decorations[DECORATION_COUNT] = {};
  bool left_side = false, right_side = false;
  int32_t bitmap_mode = 0;
  int32_t line_height = metrics.height, line_descent = metrics.descent;
  std::vector<Tscaled_picture> scaled;
  int64_t picture_extra = 0;
  int32_t direction = w.Direction;
  Set_Decoration_Count(0);

  // The stretch and variable pictures take the line's height as the line grows.
  auto rescale = [&] {
    picture_extra = 0;
    for (const Tscaled_picture& p : scaled) {
      if (p.Height <= 0) continue;
      int64_t wide = int64_t(p.Width) * line_height / p.Height;
      if (p.Keep_Size) wide = std::max<int64_t>(wide, p.Width);
      picture_extra += wide - p.Width;
    }
  };

  int64_t x = start_x;
  int32_t i = 0;
  int32_t fitted = w.Count;
  auto over = [&](int64_t at) { return at + decoration_width_ + picture_extra > w.Max_Width; };
  while (i < w.Count) {
    if (over(x)) {
      fitted = std::max(i - 1, 0);
      break;
    }
    const uint8_t b = w.Text[i];
    if (b != 0) {
      int32_t j = i;
      while (j < w.Count && w.Text[j] != 0) ++j;
      bool any = false;
      for (bool d : decorations) any = any || d;
      if (any) {
        Set_Decoration_Unit(std::max(line_descent / 10, 1));
        for (int d = 0; d < DECORATION_COUNT; ++d) {
          if (!decorations[d]) continue;
          bool& side = Is_Left_Decoration(d) ? left_side : right_side;
          if (!side) Set_Decoration_Count(decoration_count_ + 3);
          side = true;
          decorations[d] = false;
        }
        if (over(x)) {
          fitted = i;
          break;
        }
      }
      visible = true;
      bool stopped = false;
      for (int32_t k = i; k < j; ++k) {
        const uint8_t c = w.Text[k];
        int32_t extra = 0;
        if (c == ' ' && (spacing_ != 0 || base_spacing_ != 0)) {
          extra = spacing_ / 32768;
          spacing_ = spacing_ % 32768 + base_spacing_;
        }
        const int64_t next = x + width_of(c) + extra;
        if (over(next)) {
          fitted = k;
          stopped = true;
          break;
        }
        x = next;
      }
      if (stopped) break;
      i = j;
      continue;
    }
    // A code: its object comes from the buffer's table.
    const int32_t index = w.Buffer && w.Buffer->Special_Codes() ? w.Buffer->Get_Code(w.Offset + i) : OT_Null;
    const int type = w.Manager ? w.Manager->Object_Type(index) : OT_Null;
    bool line_end = false;
    switch (type) {
      case OT_Bitmap_Fixed:
      case OT_Bitmap_Font:
      case OT_Bitmap_Stretch:
      case OT_Bitmap_Variable:
        bitmap_mode = type - OT_Bitmap_Fixed;
        break;
      case OT_BL:
        line_end = visible;
        break;
      case OT_EOL:
      case OT_Temp_EOL:
        line_height = std::max(line_height, metrics.height);
        line_descent = std::max(line_descent, metrics.descent);
        line_end = true;
        break;
      case OT_Direction_Left:
      case OT_Direction_Right: {
        const int32_t now = type == OT_Direction_Right ? 1 : 0;
        if (now != direction && visible) line_end = true;
        direction = now;
        break;
      }
      case OT_False_Visible:
        visible = true;
        break;
      case OT_Horizontal_Line:
        visible = true;
        x += width_of('-');
        break;
      case OT_Hyphen:
        if (i == w.Count - 1) x += width_of('-');
        break;
      case OT_Tab:
        x = w.Tabs ? w.Tabs->Next_Tab_Stop(int32_t(std::min<int64_t>(x, NO_LIMIT))) : 0;
        break;
      case OT_Bitmap:
        if (foundation::TXBitmap* picture = w.Manager->Bitmap_Of(index)) {
          visible = true;
          const int32_t pw = picture->Width(), ph = picture->Height();
          if (bitmap_mode == 1 && ph > 0) {
            x += int64_t(pw) * metrics.ascent / ph;
          } else {
            x += pw;
            if (bitmap_mode == 0) line_height = std::max(line_height, ph);
            if (bitmap_mode >= 2) {
              scaled.push_back({pw, ph, bitmap_mode == 3});
              rescale();
            }
          }
        }
        break;
      case OT_Block:
        if (TDisplay* block = w.Manager->Block_Of(index)) {
          visible = true;
          x += block->Width();
          line_height = std::max(line_height, block->Height());
          rescale();
        }
        break;
      case OT_Control:
        if (TDisplay_Object* control = w.Manager->Control_Of(index)) {
          visible = true;
          x += control->Width();
          line_height = std::max(line_height, control->Height());
          rescale();
        }
        break;
      case OT_Decoration_Begin: {
        const int32_t value = w.Manager->Object_Value(index);
        if (value < DECORATION_COUNT) {
          visible = true;
          decorations[value] = true;
        }
        break;
      }
      case OT_Font:
        if (foundation::TXFont* font = w.Manager->Font_Of(index)) {
          GdiHandle previous = dc.select_object(font->Handle());
          if (!font_before) font_before = previous;
          widths = dc.byte_widths();
          metrics = dc.text_metrics();
          line_height = std::max(line_height, metrics.height);
          line_descent = std::max(line_descent, metrics.descent);
          rescale();
        }
        break;
      default:
        break;
    }
    ++i;
    if (line_end) {
      fitted = i;
      break;
    }
  }
  if (font_before) dc.select_object(font_before);
  TWalk_Result result;
  result.End_X = int32_t(std::min<int64_t>(x + decoration_width_ + picture_extra, NO_LIMIT));
  result.Fitted = std::min(fitted, w.Count);
  return result;
}

int32_t TJustifier::Measure(TObject_Manager* manager, DeviceContext& dc, int32_t start_x, TTab_Manager* tabs,
                            const TBuffer& buffer, int32_t offset, int32_t count, int32_t direction) {
  int32_t end_x = start_x;
  Find_Max(manager, dc, start_x, end_x, tabs, buffer, NO_LIMIT, offset, count, direction);
  return end_x;
}

int32_t TJustifier::Find_Max(TObject_Manager* manager, DeviceContext& dc, int32_t start_x, int32_t& end_x,
                             TTab_Manager* tabs, const TBuffer& buffer, int32_t max_width, int32_t offset,
                             int32_t count, int32_t direction) {
  if (count < 0) count = buffer.Size() - offset;
  count = std::clamp(count, 0, std::max(buffer.Size() - offset, 0));
  TWalk walk;
  walk.Manager = manager;
  walk.DC = &dc;
  walk.Tabs = tabs;
  walk.Buffer = &buffer;
  walk.Offset = offset;
  walk.Text = buffer.Data() ? buffer.Data() + offset : nullptr;
  walk.Count = walk.Text ? count : 0;
  walk.Direction = direction;
  walk.Max_Width = max_width;
  const TWalk_Result result = Walk(walk, start_x);
  end_x = result.End_X;
  return result.Fitted;
}

int32_t TJustifier::Text_Width(DeviceContext& dc, const uint8_t* text, int32_t count) {
  if (count < 0) count = text ? int32_t(std::strlen(reinterpret_cast<const char*>(text))) : 0;
  TWalk walk;
  walk.DC = &dc;
  walk.Text = text;
  walk.Count = text ? count : 0;
  return Walk(walk, 0).End_X;
}

void TJustifier::Draw_Run(DeviceContext& dc, int32_t& x, const platform::ui::Rect& clip, TTab_Manager*,
                          int32_t direction, int32_t count, const uint8_t* text, int32_t y) {
  if (!text) return;
  if (count < 0) count = int32_t(std::strlen(reinterpret_cast<const char*>(text)));
  if (count == 0) return;
  const TSpacing_Pair before{spacing_, base_spacing_};
  const uint8_t* run = text;
  int32_t left = x;
  if (direction == 1) {
    // A right-to-left run ends at x: it is measured, turned around and drawn from its left end.
    const int32_t width = Text_Width(dc, text, count);
    spacing_ = before.Running;
    scratch_.assign(text, text + count);
    std::reverse(scratch_.begin(), scratch_.end());
    run = scratch_.data();
    left = x - width;
  }
  const int32_t* widths = dc.byte_widths();
  int32_t at = left;
  const bool spread = spacing_ != 0 || base_spacing_ != 0;
  if (!spread) {
    dc.text_out(at, y, reinterpret_cast<const char*>(run), count, &clip, direction == 1);
    at += Text_Width(dc, run, count);
  } else {
    // Word by word, each blank taking its share of the extra width.
    int32_t k = 0;
    while (k < count) {
      int32_t e = k;
      while (e < count && run[e] != ' ') ++e;
      if (e > k) {
        dc.text_out(at, y, reinterpret_cast<const char*>(run + k), e - k, &clip, direction == 1);
        for (int32_t c = k; c < e; ++c) at += widths ? widths[run[c]] : 1;
      }
      if (e < count) {
        at += (widths ? widths[' '] : 1) + spacing_ / 32768;
        spacing_ = spacing_ % 32768 + base_spacing_;
        ++e;
      }
      k = e;
    }
  }
  x = direction == 1 ? left : at;
  spacing_ = before.Running;
  base_spacing_ = before.Base;
}

}  // namespace display
