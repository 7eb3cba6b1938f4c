#pragma once
// General books: the book window (a book combination pane and a Bible pane side by side), the
// combination pane (an outline pane beside the book pane), the book pane (the book's text, moved
// section by section in the order of the book's outline) and the outline pane (the book's table of
// contents as a tree). A section of a book is a node of its outline; its key text is its title.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "app_panes/pane_template.h"
#include "app_script/script_control.h"

namespace display {
class TBook_Outline;
class TVLDR_Splitter;
}  // namespace display
namespace app_script {
class TVLDR_Control;
struct TScript_Open_Record;
}  // namespace app_script
namespace app_shell {
class TVLDR_Outline;
}

namespace app_dialogs {

inline constexpr int32_t BOOK_WINDOW_BASE_CODE = 21500;
inline constexpr int32_t BOOK_COMBO_BASE_CODE = 22000;
inline constexpr int32_t BOOK_PANE_BASE_CODE = 22500;
inline constexpr int32_t OUTLINE_PANE_BASE_CODE = 23000;
// The window kind a book opens in (a document window of its own).
inline constexpr int32_t BOOK_WINDOW_KIND = 2;
// The book window's command that shows or hides the table of contents.
inline constexpr int32_t BOOK_TOGGLE_OUTLINE = 157;

// The book outline a pane holds: attached while held, detached when let go.
class TBook_Outline_Hold {
 public:
  TBook_Outline_Hold() = default;
  ~TBook_Outline_Hold() { Reset(nullptr); }
  TBook_Outline_Hold(const TBook_Outline_Hold&) = delete;
  TBook_Outline_Hold& operator=(const TBook_Outline_Hold&) = delete;
  void Reset(display::TBook_Outline* outline);
  display::TBook_Outline* get() const { return outline_; }

 private:
  display::TBook_Outline* outline_ = nullptr;
};

struct TBook_Window_Data : app_script::TPane_Data {
  QPointer<app_script::TVLDR_Control> Combination;
  QPointer<app_script::TVLDR_Control> Bible_Pane;
  QPointer<display::TVLDR_Splitter> Splitter;
  // A book that carries maps: the map column on the right, and the splitter between the book and
  // the Bible pane under it (both nil without maps).
  QPointer<app_script::TVLDR_Control> Map_Pane;
  QPointer<display::TVLDR_Splitter> Bible_Splitter;
};

struct TBook_Combo_Data : app_script::TPane_Data {
  QPointer<app_script::TVLDR_Control> Book_Pane;
  QPointer<app_script::TVLDR_Control> Outline_Pane;
  QPointer<display::TVLDR_Splitter> Splitter;
};

struct TBook_Pane_Data : app_script::TPane_Data {
  ~TBook_Pane_Data() override;
  TBook_Outline_Hold Outline;
  int32_t Outline_Work = -1;
};

struct TOutline_Pane_Data : app_script::TPane_Data {
  ~TOutline_Pane_Data() override;
  QPointer<app_shell::TVLDR_Outline> Tree;
  TBook_Outline_Hold Outline;
};

TBook_Window_Data* Book_Window_Data(app_script::TVLDR_Control* window);
TBook_Combo_Data* Book_Combo_Data(app_script::TVLDR_Control* combination);

// The book pane goes to the section (a node of the work's outline): its text, key number,
// reference text, caption and the previous/next commands.
void Show_Book_Section(app_script::TVLDR_Control* pane, int32_t section);
// The section after (forward) or before the pane's in outline order; nothing at either end.
void Step_Book_Section(app_script::TVLDR_Control* pane, bool forward);
// The combination's outline pane and its splitter are shown or hidden.
void Toggle_Book_Outline(app_script::TVLDR_Control* combination);
// In a window with a map column: the Bible pane under the book (and its splitter) are shown or
// hidden, and "Display/Hide Bible" is checked while it shows.
void Toggle_Book_Bible(app_script::TVLDR_Control* window);
// The book window that holds the control (itself included); nullptr when none does.
app_script::TVLDR_Control* Book_Window_Of(app_script::TVLDR_Control* control);

// Asks for a section of a book with the "Select Section" dialog when the key is below 0; the work
// can be chosen too with work choice. False when the user cancelled.
bool Choose_Book_Section(int32_t& key, int32_t& work, std::string& title, bool work_choice);
// The dialog's answer, replaceable by tests of the openers: (key, work, title, work choice).
using TBook_Section_Asker = bool (*)(int32_t&, int32_t&, std::string&, bool);
void Set_Book_Section_Asker(TBook_Section_Asker asker);

app_script::TVLDR_Control* Open_Book_Window(app_script::TScript_Open_Record* record);
app_script::TVLDR_Control* Open_Book_Pane(app_script::TScript_Open_Record* record);

void Start_Book_Templates();
void Finish_Book_Templates();

}  // namespace app_dialogs
