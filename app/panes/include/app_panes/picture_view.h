#pragma once
// The picture view of the maps and photos windows: one picture of a reference work in a scroll
// box, with clickable hot spots laid over it (a transparent label each, whose hint is the names
// the spot stands for). The reference work's bitmap renderer fills it through the display
// layer's picture-view face (Set_Scale, Add_Hot_Spot, Set_Picture, then Refresh, which scales
// the hot spots onto the picture).
//
// A view is either a main view or the overview of another view: an overview draws the red map
// rectangle that stands for the part of the main picture in sight, and dragging that rectangle
// moves the main view. On a main view a left drag draws a rubber-band selection (copied instead
// of the whole picture), and a drag with Shift held measures the distance between its ends on a
// map with a scale, shown in a small hint window next to the cursor.
//
// What a view tells its window goes through callbacks instead of the dispatcher's links:
// On_Topic_Change when a hot spot becomes current, On_View_Notification with 0 (the overview's
// rectangle moved), 1 (the view scrolled) or 2 (the pane was resized), On_Open_Reference when a
// double click on a hot spot asks for what it stands for (the topic's article, or the first place
// a location search finds).
//
// The picture prints (the selection alone when one is drawn) on the program's printer, and shows
// in a modal full-screen viewer on which the reader draws routes with the left button.
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_display/clicked_reference.h"
#include "app_display/small_renderers.h"

class QPainter;

namespace app_panes {

class TBMPView;

// One hot spot: the label covers its rectangle (3 pixels inside once scaled).
class THot_Spot final : public QLabel {
 public:
  explicit THot_Spot(QWidget* parent);

  QStringList Topic_List;
  int32_t RecLeft() const { return rec_left_; }
  int32_t RecTop() const { return rec_top_; }
  int32_t RecRight() const { return rec_right_; }
  int32_t RecBottom() const { return rec_bottom_; }
  // The setters move the label's edge 3 pixels inside the rectangle.
  void Set_RecLeft(int32_t value);
  void Set_RecTop(int32_t value);
  void Set_RecRight(int32_t value);
  void Set_RecBottom(int32_t value);
  // All four edges; the label gets exactly the rectangle's bounds.
  void Set_Rect(const QRect& rect);
  QRect Rect() const { return QRect(QPoint(rec_left_, rec_top_), QPoint(rec_right_, rec_bottom_)); }
  int32_t Area() const { return (rec_bottom_ - rec_top_) * (rec_right_ - rec_left_); }
  const std::string& Topic_String() const { return topic_string_; }
  void Set_Topic_String(const std::string& text);
  int32_t Topic = -1;
  // The spot names a place.
  bool Is_Location = false;
  // The names joined by ", ".
  std::string Joined_Text;

 private:
  int32_t rec_left_ = 0, rec_top_ = 0, rec_right_ = 0, rec_bottom_ = 0;
  std::string topic_string_;
};

// The distance hint of a measurement over scale × the pixel distance (scale: the length of a
// pixel in 1/10000 mile): the US value and unit, a line break and the metric value and unit, or
// either alone, as the two unit preferences ask. Empty when the distance is 0 (no hint).
std::string Map_Distance_Text(uint32_t scale, int32_t dx, int32_t dy, bool us_units, bool metric_units);

class TBMPView final : public QScrollArea, public display::TBMPView {
 public:
  // The view of a template (the script class index gives the data kind its keys are rendered
  // under); empty: no picture, BMP_Key -1, no hot spots.
  TBMPView(QWidget* owner, int32_t script_class_index, uint8_t render_kind);
  ~TBMPView() override;

  // ---- The display layer's face ----
  void Set_Picture(foundation::TXBitmap* picture) override;
  void Set_Scale(int32_t x, int32_t y) override;
  void Add_Hot_Spot(const tagRECT& rectangle, int32_t first_value, bool caret,
                    const std::vector<std::string>& names) override;
  // The rendering is complete: the hot spots are scaled onto the picture and the view repaints.
  void Refresh() override;

  // ---- Properties ----
  const QImage& Picture() const { return picture_; }
  // Takes a copy of the image; the selection and the distance line go.
  void Set_Picture_Image(const QImage& image);
  int32_t RefWork() const { return ref_work_; }
  // A new work clears the hot spots.
  void Set_RefWork(int32_t work);
  int32_t BMP_Key() const { return bmp_key_; }
  // Loads the entry's picture and hot spots through the render interface (a negative key is
  // ignored); the first hot spot becomes current.
  void Set_BMP_Key(int32_t key);
  // The render interface that fills the view (owned).
  display::TBMP_Render_Interface* BMP_Render_Interface() const { return render_.get(); }
  void Set_BMP_Render_Interface(std::unique_ptr<display::TBMP_Render_Interface> render);
  int32_t XScale = 0, YScale = 0;
  int32_t RecWidth = 1, RecHeight = 1, MapX = 0, MapY = 0;
  std::string Title;
  uint8_t Pane_Data_Kind = 0;
  bool Is_Overview() const { return overview_; }

  std::string Topic_String() const;
  // Finds the hot spot that stands for the text; it becomes current and is centred.
  void Set_Topic_String(const std::string& text);
  int32_t Topic() const;
  void Set_Topic(int32_t topic);
  std::string Topic_List_String() const;
  THot_Spot* Current_Hot_Spot() const { return current_; }
  int32_t Current_Index() const { return current_index_; }
  const std::vector<THot_Spot*>& Hot_Spots() const { return hot_spots_; }

  // ---- Operations ----
  void Scale_Hot_Spots();
  void Clear_Hot_Spots();
  bool Find_Hot_Spot(const std::string& text, int32_t& index) const;
  void Next_Hot_Spot();
  void Prior_Hot_Spot();
  void Select_Hot_Spot_Index(int32_t index);
  void Center_Hot_Spot();
  bool Has_Selection() const { return selection_shown_; }
  QRect Selection() const { return QRect(selection_start_, selection_end_).normalized(); }
  void Hide_Selection() { hide_selection(); }
  void Scroll_Left();
  void Scroll_Right();
  void Scroll_Up();
  void Scroll_Down();
  // This view's map rectangle as the part of the other view's picture in sight.
  void Fit_Map_Rectangle(TBMPView* other);
  // The overview follows the main view's scroll position.
  void Follow_View_Scroll(TBMPView* main);
  // The main view scrolls to the overview's map rectangle.
  void Scroll_To_Map_Rectangle(TBMPView* overview);
  void Keep_Map_Rectangle_Visible();
  // The selection, or the whole picture, onto the clipboard.
  void Copy_Picture();
  // Prints the selection (captioned "<caption> - Selected Region") or the whole picture, with the
  // work's rights notice, on the program's printer; false when nothing was printed.
  bool Print_Picture(const std::string& caption);
  // The modal full-screen viewer of the picture (below).
  void Show_Full_Screen();
  // The text a location search looks for: byte 2, then LOCATION(<entry name>;<place>).
  std::string Location_Query() const;
  // Searches the work's text for the current place; the first hit goes to On_Open_Reference.
  // False when nothing was found (a failing search ends silently).
  bool Search_Location();
  // The measurement's hint window (nullptr while none is shown) and its text.
  QLabel* Distance_Hint() const { return hint_; }
  void Free_Distance_Hint();

  std::function<void()> On_Topic_Change;
  std::function<void(int32_t)> On_View_Notification;
  std::function<void()> On_Left_Click;
  // A click made another hot spot current (after it became current and was scrolled into sight):
  // the place the click chose, which the owning pane takes as its own.
  std::function<void()> On_Place_Chosen;
  std::function<void(const display::TClicked_Reference&)> On_Open_Reference;
  // A right click on the picture (its release): the pane's context menu.
  std::function<void()> On_Context_Menu;

  // ---- Mouse handling in picture coordinates (the paint layer calls them) ----
  void Picture_Mouse_Down(Qt::MouseButton button, const QPoint& at);
  void Picture_Mouse_Move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint& at);
  void Picture_Mouse_Up(Qt::MouseButton button, const QPoint& at);
  void Picture_Double_Click(const QPoint& at);
  void Paint_Marks(QPainter& painter);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void notify(int32_t key);
  void topic_changed();
  void make_current(int32_t index, bool centre);
  void hide_selection();
  void hide_distance_line();
  void show_map_distance(const QPoint& at);
  void auto_scroll(const QPoint& at);
  void clamp_map_rectangle();
  QRect hot_rect(THot_Spot* spot) const;

  int32_t script_class_index_;
  uint8_t render_kind_;
  QWidget* layer_;
  QImage picture_;
  std::vector<THot_Spot*> hot_spots_;
  THot_Spot* current_ = nullptr;
  int32_t current_index_ = -1;
  bool double_click_ = false;
  bool mouse_down_ = false;
  bool overview_ = false;
  QPoint drag_offset_;
  QPoint down_point_;
  Qt::MouseButton last_button_ = Qt::NoButton;
  QPoint selection_start_, selection_end_;
  bool selection_shown_ = false;
  QPoint line_start_, line_end_;
  bool line_shown_ = false;
  bool notifying_ = false;
  int32_t ref_work_ = -1;
  int32_t bmp_key_ = -1;
  std::unique_ptr<display::TBMP_Render_Interface> render_;
  QPointer<QLabel> hint_;
};

}  // namespace app_panes
