#pragma once
// The program's splitter bar: moved by dragging a shadow of itself, it can keep its place as a
// percentage of its parent's client width (a vertical bar, style 0) or height (a horizontal bar,
// style 1). Every splitter is kept in a program-wide list while it exists. When the preferences
// are applied, every splitter takes their "Splitter size" as its thickness.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

namespace display {

class TVLDR_Splitter;

// The shadow of a splitter while it is dragged: a bar-sized patch over the parent, drawn with the
// program's dither brush.
class TShadow : public QWidget {
 public:
  explicit TShadow(TVLDR_Splitter* splitter);
  void Show_At(int32_t x, int32_t y);
  void Move_By(int32_t dx, int32_t dy);
  void Hide_Shadow();
  bool Shown() const { return isVisible(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TVLDR_Splitter* splitter_;
};

class TVLDR_Splitter : public QWidget {
 public:
  explicit TVLDR_Splitter(QWidget* parent = nullptr);
  ~TVLDR_Splitter() override;

  bool Borders = false;
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  // The bar's centre in hundredths of a percent of the parent's client width or height.
  int32_t Percentage() const { return percentage_; }
  bool Percentage_Enabled() const { return percentage_enabled_; }
  // 0: a vertical bar that moves left and right; 1: a horizontal bar that moves up and down.
  int32_t Style() const { return style_; }
  std::function<void(TVLDR_Splitter&)> On_Resize;

  void Set_Min(int32_t value);
  void Set_Max(int32_t value);
  void Set_Percentage(int32_t value);
  void Set_Percentage_Enabled(bool on);
  // Turns the bar around its centre (unless it is being loaded).
  void Set_Style(int32_t style);
  void Apply_Percentage();
  // The bar's thickness: its height when it lies along the top or bottom (style 1), else its
  // width; the parent then lays its children out again.
  void Set_Thickness(int32_t size);
  bool Loading = false;
  TShadow& Shadow() { return *shadow_; }

  // Every splitter that exists.
  static const std::vector<TVLDR_Splitter*>& All();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Set_Cursor_Shape();
  int32_t min_ = 0, max_ = 9999;
  int32_t percentage_ = 0;
  bool percentage_enabled_ = false;
  int32_t style_ = 0;
  TShadow* shadow_;
  QPoint press_;
  QPoint previous_;
  int32_t low_ = 0, high_ = 0;
  bool dragging_ = false;
};


}  // namespace display
