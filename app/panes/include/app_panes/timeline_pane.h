#pragma once
// The timeline pane: a timeline work shown as one long surface. The header picture (the lanes or
// the period scale) stands on the left of a timeline that runs left to right (on top of one that
// runs downwards), a splitter beside it, and the strips, one picture view a timeline entry, laid
// end to end in the strip panel. The pane places the strips itself from its two scroll bars, and
// keeps one current hot spot across all strips.
//
// What the pane tells its window goes through two callbacks: On_Notify with $FFFE (a strip was
// clicked) or $FFFA (the timeline scrolled: along its vertical bar, to a strip, or along its
// horizontal bar by the reader's hand or keys), and On_Key_Code
// with the code of a mouse action or key press and the shift state (Shift 1, Alt 2, Ctrl 4).
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QScrollBar;

namespace app_panes {

class TBMPView;

// The codes the pane sends for its notifications.
inline constexpr int32_t TIMELINE_STRIP_CLICKED = 0xFFFE;
inline constexpr int32_t TIMELINE_SCROLLED = 0xFFFA;

// The mouse actions a strip reports.
enum class TTimeline_Mouse { Click, Double_Click, Drag_Move, Drag_End, Pressed, Released };
// The key code a mouse action of the button sends to the window; 0 when it sends none (a left
// press makes its strip the clicked one instead).
int32_t Timeline_Mouse_Code(TTimeline_Mouse action, Qt::MouseButton button);

class TTimeline_Pane final : public QWidget {
 public:
  // The script class index is given to every view the pane makes.
  TTimeline_Pane(QWidget* owner, int32_t script_class_index);
  ~TTimeline_Pane() override;

  // Loads the timeline of the work (catalogue index); -1 only clears.
  void Load(int32_t work);
  // Puts the header at its picture's size and the splitter beside it.
  void Place_Header();
  // Scrolls so that strip n starts at the left (top) edge.
  void Show_Strip(int32_t n);
  void Go_To_Strip(int32_t n) { Show_Strip(n); }
  // Selects the hot spot named by the text: equal names first, then names that begin with it,
  // then names that contain it, each round over all strips from the first visible one.
  void Find_Topic(const std::string& text);
  void Next_Location();
  void Previous_Location();
  void Center_Current_Hot_Spot();
  void Scroll_Hot_Spot_Into_View();
  bool Is_Current_Hot_Spot_Visible() const;
  void Scroll_Right();
  void Scroll_Left();
  void Scroll_Down();
  void Scroll_Up();
  void Reset_Topics();
  int32_t First_Visible_Strip() const;
  int32_t Current_Strip() const;
  int32_t Current_Topic() const;
  std::string Current_Topic_String() const;
  std::string Current_Topic_List() const;
  int32_t Timeline_Reference_Work_Number() const;
  bool Has_Hot_Spots() const;
  bool Any_Strip_Dragging() const { return dragging_ != nullptr; }
  // The header and the first visible strip side by side (stacked for a downward timeline), or
  // the first visible strip's selection when it has one.
  QImage Timeline_Picture() const;
  void Copy_Timeline();
  // Prints the timeline picture with the caption; false when nothing was printed.
  bool Print_Timeline(const std::string& caption);
  void Show_Full_Screen();
  // Every other strip loses its current hot spot (when the view has one) and its selection.
  void Deselect_Others(TBMPView* view);

  // ---- What the window and tests look at ----
  const std::vector<TBMPView*>& Strips() const { return strips_; }
  TBMPView* Header_View() const { return header_view_; }
  QWidget* Strip_Panel() const { return strip_panel_; }
  QWidget* Header_Panel() const { return header_panel_; }
  QWidget* Splitter() const { return splitter_; }
  QScrollBar* Horizontal_Bar() const { return horizontal_bar_; }
  QScrollBar* Vertical_Bar() const { return vertical_bar_; }
  bool Horizontal() const { return horizontal_; }

  std::function<void(int32_t)> On_Notify;
  std::function<void(int32_t code, int32_t shift)> On_Key_Code;
  // The system's context-menu request over the timeline (the right button, the menu key).
  std::function<void()> On_Context_Menu;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void clear();
  static void claim_escape(QKeyEvent* key);
  TBMPView* new_view(QWidget* parent);
  void update_scroll_ranges();
  void place_strips();
  void lay_out_main();
  void strip_clicked(TBMPView* view);
  void notify(int32_t code);
  void scroll_horizontally(int32_t step);
  void send_key(int32_t code);
  void auto_scroll(const QPoint& in_main);
  void set_splitter(int32_t extent);
  int32_t strip_index(const TBMPView* view) const;

  int32_t script_class_index_;
  std::vector<TBMPView*> strips_;
  bool placement_dirty_ = true;
  QWidget* main_panel_;
  QWidget* header_panel_;
  TBMPView* header_view_;
  QWidget* splitter_;
  QWidget* strip_panel_;
  QScrollBar* horizontal_bar_;
  QScrollBar* vertical_bar_;
  bool horizontal_ = true;
  int32_t header_extent_ = 0;
  int32_t total_width_ = 0, total_height_ = 0;
  int32_t last_strip_width_ = 0, last_strip_height_ = 0;
  bool placing_ = false;
  // The reader moved the horizontal bar (arrow, trough, thumb or wheel): its new value is told.
  bool horizontal_action_ = false;
  // The press that may become a click or a drag.
  QPointer<QWidget> dragging_;
  Qt::MouseButton pressed_button_ = Qt::NoButton;
  QPoint press_point_;
  bool moved_ = false;
  friend class Tsplitter_handle;
};

}  // namespace app_panes
