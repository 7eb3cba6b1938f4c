#pragma once
// A search result as a list with one row per hit:
//
// TSearch_Control, a virtual list box over a hit list, draws each row either as one line (the
// hit's reference) or in columns: the reference, the hit's context with the hit words marked,
// and, when the hits are in the King James text and the lexicon "Strong's" is installed, the
// Strong's number of the hit word. It answers the hit's work, key, section, key kind and texts.
//
// Rows are painted from their caches and never render while painting: a row whose context is not
// yet rendered is drawn with its reference alone and filled at idle (only rows that are shown are
// rendered, each once for its hit), so a hit list's source cannot be freed in the middle of a row.
//
// A row's context is rendered into a display of its own with the work's paragraph and character
// styles, so that its fonts (the Greek and Hebrew of a lexicon) and the marked hit words show as
// the work has them; the display shows the line that holds the row's hit. With the preference
// "Search\Show continuation markers" a column at each side of the context shows a left guillemet
// when the context has text before that line and a right one when it has text after it; with "Include Verses
// In Search Results" a Bible row shows the verse numbers in its context.
//
// TSearch_Box puts a header with three sections (Reference, Context, Lexicon) above the control,
// keeps the sections and the columns in step, and turns a click, a double click or Enter, the
// right button and Escape into calls its parent sets.
#include <QHeaderView>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_display/display.h"
#include "app_display/object_manager.h"
#include "app_shell/virtual_list_box.h"

namespace app_core {
class TSearch_Hit_List;
}

namespace app_shell {

// The Strong's text of one word as the engine wrote it, with no fixed size: when it runs past the
// room given, it is cut after its last whole number and "..." appended.
std::string Fit_Strongs_Text(const std::string& text, size_t room);

class TSearch_Control : public TVLDR_VirtualListBox {
 public:
  // The cache of one row: the hit it was last rendered for, its reference text, its context as
  // one line with the hit words' ranges (byte offsets into the context), and its Strong's text.
  struct TRow_Cache {
    int32_t Index = -1;
    std::string Reference_Text;
    bool Rendered = false;
    std::string Context;
    std::vector<std::pair<int32_t, int32_t>> Marks;  // start, length
    std::string Strongs;
    // The rendered context with the work's styles (nullptr until rendered), the width and height
    // its lines were laid out for, and whether the context goes on before and after the line shown.
    std::unique_ptr<display::TObject_Manager> Manager;
    std::unique_ptr<display::TDisplay> Display;
    int32_t Laid_Width = -1;
    int32_t Laid_Height = -1;
    // The display position of the row's own hit (-1: none found), whose line is shown.
    int32_t Hit_Position = -1;
    bool More_Before = false;
    bool More_After = false;
  };

  explicit TSearch_Control(QWidget* owner = nullptr);
  ~TSearch_Control() override;

  // Attaches the list (nullptr: none, no rows), detaching the one before; every row is rendered
  // again on demand.
  void Set_Search_Hit_List(app_core::TSearch_Hit_List* list);
  app_core::TSearch_Hit_List* Hit_List() const { return hit_list_; }
  void Set_Search_Hit_Layout(bool columns);
  bool Columns() const { return columns_; }
  void Set_Reference_Column_Width(int32_t width);
  int32_t Get_Reference_Column_Width() const { return reference_column_; }
  int32_t Lexicon_Column() const { return lexicon_column_; }
  void Set_Lexicon_Column(int32_t width);
  bool Show_Lexicon() const { return show_lexicon_; }
  int32_t Reference_Width() const { return reference_width_; }
  int32_t Lexicon_Width() const { return lexicon_width_; }
  int32_t Scroll_Bar_Width() const;
  // The width of each continuation-marker column: the width of the wider marker with the
  // preference set, else 0.
  int32_t Marker_Column_Width() const;
  std::function<void()> On_Reference_Column_Change;

  // Hit accessors; index -1 is the selected row.
  // The hit's key as the program names it (a timeline's period, not its section key).
  int32_t Search_Hit_Key(int32_t index = -1);
  // The engine section plus one.
  int32_t Search_Hit_Section(int32_t index = -1);
  int32_t Search_Hit_Reference_Work(int32_t index = -1);
  uint8_t Search_Hit_Key_Kind(int32_t index = -1);
  int32_t Search_Hit_Offset(int32_t index = -1) const;
  // The tag that names the hit in a pane's text: {TAG_SEARCH_ITEM, the hit's index, 0, 0}.
  std::array<uint32_t, 4> Search_Hit_Tag(int32_t index = -1) const;
  std::string Search_Hit_Text(int32_t index = -1);
  // The rendered context of the row (at most 100 characters); "" without a selected row.
  std::string Search_Hit_Context_Text(int32_t index = -1);
  // The Strong's numbers of the hit word separated by blanks, with the prefix "OT:" or "NT:"
  // when asked; "" when there is none.
  std::string Search_Hit_Strongs_Text(int32_t index = -1, bool with_prefix = false);
  // The reference text of the hit (the program's default abbreviation style for Bible-related
  // kinds); "*Error*" without a hit list.
  std::string Hit_Reference_Text(int32_t index);

  // The cache of the row, nullptr when none was made.
  const TRow_Cache* Row_Cache(int32_t index) const;
  // How many row contexts were rendered since the control was made.
  int32_t Render_Count() const { return render_count_; }
  // The idle step: renders the contexts of the rows shown that are not rendered yet.
  void Render_Pending_Rows();

  // Works looked up by name when the control was made (catalogue indices; -1 not installed).
  int32_t KJV_Work() const { return kjv_work_; }
  int32_t Strongs_Work() const { return strongs_work_; }

 protected:
  void Selection_Changed() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void draw_row(platform::ui::DeviceContext& canvas, int32_t index, const QRect& rect);
  // Lays the row's display out for the width and shows the line that holds the hit.
  void lay_out_row(TRow_Cache& row, int32_t width, int32_t height);
  TRow_Cache& cache(int32_t index);
  void render_row(int32_t index, TRow_Cache& row);
  void measure();
  void fit_reference_column();
  void schedule_rendering();
  int32_t hit_index(int32_t index) const;
  bool in_strongs_work(int32_t engine_work) const;

  app_core::TSearch_Hit_List* hit_list_ = nullptr;
  std::vector<std::unique_ptr<TRow_Cache>> rows_;
  int32_t reference_column_ = 130;
  int32_t lexicon_column_ = 0;
  int32_t reference_width_ = 0;
  int32_t lexicon_width_ = 0;
  bool columns_ = false;
  bool show_lexicon_ = false;
  bool rendering_scheduled_ = false;
  int32_t render_count_ = 0;
  int32_t kjv_work_ = -1, strongs_work_ = -1, strongs_ot_work_ = -1, strongs_nt_work_ = -1;
  int32_t greek_interlinear_work_ = -1, hebrew_interlinear_work_ = -1;
  // The row display shown selected; nullptr when none.
  display::TDisplay* highlighted_ = nullptr;
  // The row height that the tallest line shown asked for (0: none asked more than the font's).
  int32_t wanted_row_height_ = 0;
};

class TSearch_Box : public QWidget {
 public:
  // The codes a row action sends to the parent: a click, a double click or Enter, the right
  // button.
  static constexpr int32_t CLICK = 0xFFFE, OPEN = 0xFFFD, MENU = 0xFFFF;

  explicit TSearch_Box(QWidget* owner = nullptr);

  QHeaderView* Header() const { return header_; }
  TSearch_Control* Search_Control() const { return control_; }
  // Set by the parent: a row action with its code, and Escape in the list.
  std::function<void(int32_t code)> On_Child_Command;
  std::function<void()> On_Escape;
  // Lays the header sections out after a change of the box, the header or the columns.
  void Layout_Header();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void section_resized(int section, int old_size, int new_size);
  QHeaderView* header_;
  TSearch_Control* control_;
  bool laying_out_ = false;
};

}  // namespace app_shell
