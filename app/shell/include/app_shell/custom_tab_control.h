#pragma once
// The tab strip: a control that lays captions out in rows, paints each as a tab with bitmap
// corners, and turns a left-button release on a caption into a tab change.
//
// Geometry (pixels, client coordinates; margins as left, top, right, bottom):
//   Outer_Margins 10, 5, 10, 4 between the control's edge and the tabs; Inner_Margins 7, 3, 6, 1
//   between a tab's frame and its caption; Tab_Gap 8 between neighbouring tabs; Row_Gap 0 between
//   rows. Text_Height is the height of "A" in the strip's font, so a row is Text_Height + 6 high.
//   A tab's text starts at its rectangle's left + 8 and its rectangle ends at the text's left +
//   the caption's width + 7. A caption starts a new row when it is not the first and its right
//   edge passes the client width less the outer right margin, or (Left positioning) when it is
//   the selected caption. The first caption never wraps, however wide. A point in a gap between
//   tabs, or outside every row, hits no tab.
//   Needed_Height is 0 without rows, else (Text_Height + 6) x rows + 9 + (rows - 1) x Row_Gap.
//
// Positioning (Arrange, after every change of the captions, the size, the index or the mode):
//   None moves nothing; Right moves the selected caption (with its object) to the end; Left moves
//   it to the end and then to the start of the last row, which it then always opens.
//
// Painting: white background, a black base line under each row, each tab framed with the
// corner bitmaps of its state ("INACTIVE_LEFT"/"INACTIVE_RIGHT", "ACTIVE_LEFT"/"ACTIVE_RIGHT",
// white outside their curves) and the colours sampled from them, and below the last row a band
// of the active fill colour that joins the selected tab to the window area underneath.
//
// Selection changes on the release of the left button only: On_Changing may change the index or
// refuse; then the index is set and On_Change runs.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "app_display/indexed_string_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"

namespace app_shell {

// The look of one tab state: its corner bitmaps (owned) and the colours taken from them.
class TTabInformation {
 public:
  // State 0 inactive, 1 active; the bitmaps come from the program's glyph resources. Raises
  // std::runtime_error when a bitmap is missing or not of its size (left 6 x 6, right 8 x 8).
  explicit TTabInformation(int32_t state);
  ~TTabInformation();
  TTabInformation(const TTabInformation&) = delete;
  TTabInformation& operator=(const TTabInformation&) = delete;

  uint32_t Fill_Color = 0;
  uint32_t Font_Color = 0;
  platform::ui::GdiHandle Left_Bitmap = nullptr;
  platform::ui::GdiHandle Right_Bitmap = nullptr;
};

class TCustom_Tab_Control : public QWidget {
 public:
  enum TTab_Positioning : uint8_t { Positioning_None = 0, Positioning_Right = 1, Positioning_Left = 2 };

  explicit TCustom_Tab_Control(QWidget* owner = nullptr);
  ~TCustom_Tab_Control() override;

  // ---- Events ----
  std::function<void(TCustom_Tab_Control&)> On_Change;
  // (sender, new index (may be changed), the tab's rectangle, allow change)
  std::function<void(TCustom_Tab_Control&, int32_t&, const platform::ui::Rect&, bool&)> On_Changing;
  // (sender, canvas, index, x, y, handled): draws caption index itself at (x, y).
  std::function<void(TCustom_Tab_Control&, platform::ui::Canvas&, int32_t, int32_t, int32_t, bool&)> On_Draw_Tab;
  // (sender, canvas (its font selected), index, width): replaces the caption's measured width.
  std::function<void(TCustom_Tab_Control&, platform::ui::Canvas&, int32_t, int32_t&)> On_Measure_Tab;
  // After the strip re-arranged for a new size.
  std::function<void(TCustom_Tab_Control&)> On_Resize;

  // ---- Layout state ----
  int32_t Row_Count = 0;
  int32_t Row_Gap = 0;
  int32_t Tab_Gap = 8;
  platform::ui::Rect Outer_Margins{10, 5, 10, 4};
  platform::ui::Rect Inner_Margins{7, 3, 6, 1};

  // The captions and their objects; every change re-arranges and repaints the strip.
  display::TIndexed_StringList& Get_Tabs() { return tabs_; }
  const display::TIndexed_StringList& Get_Tabs() const { return tabs_; }
  int32_t Get_Tab_Index() const { return tabs_.Index(); }
  // An index different from the current one is set on the list (which ignores values outside
  // it) and the strip re-arranges; an equal one does nothing.
  void Set_Tab_Index(int32_t index);
  uint8_t Tab_Positioning() const { return positioning_; }
  // A changed value is stored and the strip re-arranges. Values above 2 fail in Arrange.
  void Set_Tab_Positioning(uint8_t value);

  int32_t Needed_Height();
  static constexpr uint32_t Active_Tab_Color() { return 0xC06000u; }  // RGB (0, 96, 192)

  // ---- Geometry (the layout walk) ----
  int32_t Text_Height();
  int32_t Tab_Width(int32_t index);
  // The caption at the point (-1 for none) and its rectangle; fills rows (one entry per caption,
  // 1-based row numbers) when given, and then forces no row breaks for the selected caption.
  int32_t Tab_At(int32_t x, int32_t y, std::vector<int32_t>* rows, platform::ui::Rect& tab_rect);
  void Count_Rows(std::vector<int32_t>* rows);
  void Arrange();

  // The canvas that measures captions outside painting; nullptr: the screen's measures. Tests
  // give a recording canvas, whose measures do not depend on installed fonts.
  void Set_Measuring_Canvas(platform::ui::Canvas* canvas) { measuring_ = canvas; }

  // Paints the strip onto the canvas as paintEvent does; text is measured on the same canvas.
  void Paint(platform::ui::Canvas& canvas);

  // The strip's font object (made from the widget's font).
  platform::ui::GdiHandle Font_Handle();

 protected:
  // The toolkit's mouse-up handling, then the tab change for the left button (above).
  virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int32_t x, int32_t y);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Tabs_Changed();
  bool Starts_Row(int32_t index) const;
  void Draw_Tab_Frame(platform::ui::Canvas& canvas, const platform::ui::Rect& rect, bool selected,
                      platform::ui::GdiHandle left_bitmap, platform::ui::GdiHandle right_bitmap);
  void Draw_Tab_Text(platform::ui::Canvas& canvas, int32_t index, int32_t x, int32_t y, uint32_t colour);
  // Moves the caption and its object from one place to another.
  void Move_Tab(int32_t from, int32_t to);
  // Runs the work with a canvas that measures: the one set, else one over the screen.
  template <class Work>
  auto With_Measuring_Canvas(Work work);

  display::TIndexed_StringList tabs_;
  uint8_t positioning_ = Positioning_None;
  platform::ui::Canvas* measuring_ = nullptr;
  // The canvas measuring now (painting or the measuring canvas), its font selected.
  platform::ui::Canvas* current_ = nullptr;
  platform::ui::Font font_;
  // The rows the last full layout walk passed.
  int32_t counted_rows_ = 0;
};

}  // namespace app_shell
