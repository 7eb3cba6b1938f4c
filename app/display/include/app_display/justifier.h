#pragma once
// The walk over one line of a paragraph's text on a device context, measuring or drawing it:
// fonts, tabs, pictures, nested displays, controls, decorations, soft hyphens, subscripts and
// right-to-left runs; full justification spreads extra width over the blanks in fixed point;
// and how many bytes fit into a width. Layout asks it how much fits, painting asks it to draw,
// and both measure through the same walk, so that painting puts every run where layout
// measured it.
//
// Spacing is in 1/32768 pixel per blank. Each blank adds (running spacing div 32768) pixels; the
// running spacing then becomes its remainder plus the base spacing, so that the fractions add up
// over the blanks of a line.
#include <cstdint>
#include <vector>

#include "app_display/buffer.h"
#include "app_display/tab_manager.h"
#include "platform/ui/device_context.h"

namespace display {

class TJustifier {
 public:
  struct TSpacing_Pair {
    int32_t Running = 0;
    int32_t Base = 0;
  };
  // No width limit.
  static constexpr int32_t NO_LIMIT = 2147483647;

  // blanks or pixels at or below 0: no spacing; else pixels × 32768 ÷ blanks per blank.
  void Set_Spacing(int32_t blanks, int32_t pixels);
  int32_t Spacing() const { return base_spacing_; }
  void Save_Spacing(TSpacing_Pair& pair) const { pair = {spacing_, base_spacing_}; }
  void Restore_Spacing(const TSpacing_Pair& pair) {
    spacing_ = pair.Running;
    base_spacing_ = pair.Base;
  }
  void Set_Decoration_Count(int32_t count);
  // At least 1.
  void Set_Decoration_Unit(int32_t unit);
  int32_t Decoration_Count() const { return decoration_count_; }
  int32_t Decoration_Width() const { return decoration_width_; }

  // The end x of count bytes of the buffer from offset (count -1: to the buffer's end),
  // measured from start x without a width limit. The font selected before is selected again.
  int32_t Measure(TObject_Manager* manager, platform::ui::DeviceContext& dc, int32_t start_x, TTab_Manager* tabs,
                  const TBuffer& buffer, int32_t offset, int32_t count, int32_t direction);
  // The number of bytes from offset (at most count; -1: to the buffer's end) that fit before
  // max_width, walking from start x; end_x receives where they end.
  int32_t Find_Max(TObject_Manager* manager, platform::ui::DeviceContext& dc, int32_t start_x, int32_t& end_x,
                   TTab_Manager* tabs, const TBuffer& buffer, int32_t max_width, int32_t offset, int32_t count,
                   int32_t direction);
  // Draws plain text (count -1: up to a zero byte) with the top of its cells at y, clipped to
  // the rectangle, and moves x by its width: to the right, or for a right-to-left run to the
  // left (the run is drawn turned around, ending at the x given).
  void Draw_Run(platform::ui::DeviceContext& dc, int32_t& x, const platform::ui::Rect& clip, TTab_Manager* tabs,
                int32_t direction, int32_t count, const uint8_t* text, int32_t y);
  // The width of plain text in the selected font with the running spacing (which it consumes).
  int32_t Text_Width(platform::ui::DeviceContext& dc, const uint8_t* text, int32_t count);

 private:
  struct TWalk;
  struct TWalk_Result {
    int32_t End_X = 0;
    int32_t Fitted = 0;
  };
  TWalk_Result Walk(TWalk& walk, int32_t start_x);

  int32_t decoration_count_ = 0;
  int32_t decoration_width_ = 0;
  int32_t decoration_unit_ = 1;
  int32_t spacing_ = 0;
  std::vector<uint8_t> scratch_;
  int32_t base_spacing_ = 0;
};

}  // namespace display
