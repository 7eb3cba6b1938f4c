#pragma once
// The maps and photos windows: one map of a map work (or one photo of a photo work) in a large
// main picture view on the left; on the right a column with the small overview view on top (its
// red rectangle shows and moves the part of the main picture in sight) and the legend text of the
// entry below; across the bottom the synonym bar with the names of the current hot spot and its
// three step buttons. Splitters part the main view from the column and the overview from the
// legend.
//
// The templates: "Photo Template" (category -6) builds and runs both windows; "Maps Template"
// (category -25) opens a maps window and passes every other command to the photo template;
// "Photo Pane" (-7), "Photo Legend" (-35), "Maps As Photos Legend" (-36) and "StatusBar" (-20)
// take their registrations.
//
// The window's commands (its submenu, toolbar buttons, keys and the picture's context menu) step
// through the places, copy, print and show the picture full-screen, search the concordance for
// the current place's names and choose a place from the location list, after which the pictures
// that show it are searched. A window opened with an entry's key and a text besides (a Pathmark
// hit on a place) shows that place current. A move of one of the window's maps or photos sent to
// it (or of their legends) shows that entry with the place it names; the legend keeps the
// picture's current place, and its place becomes the picture's when the legend hears a dispatch,
// is entered or is given another place. The window's commands given to the legend act on the
// window.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_panes/pane_template.h"
#include "app_script/script_control.h"

class QLabel;
class QSplitter;
class QToolButton;

namespace display {
class TText_Section_Iterator;
class TVLDR_Virtual_Editor;
}  // namespace display
namespace app_core {
class TSearch_Hit_List;
}
namespace app_script {
class TVLDR_Control;
struct TScript_Open_Record;
}  // namespace app_script

namespace app_panes {

class TBMPView;

inline constexpr int32_t PHOTO_TEMPLATE_BASE_CODE = 2500;
inline constexpr int32_t PHOTO_TEMPLATE_CATEGORY = -6;
inline constexpr int32_t MAPS_TEMPLATE_BASE_CODE = 12000;
inline constexpr int32_t MAPS_TEMPLATE_CATEGORY = -25;
inline constexpr int32_t PHOTO_PANE_BASE_CODE = 3000;
inline constexpr int32_t PHOTO_LEGEND_BASE_CODE = 17000;
inline constexpr int32_t MAPS_LEGEND_BASE_CODE = 17500;
inline constexpr int32_t STATUS_BAR_BASE_CODE = 9500;

// The window templates' own commands (reached as (-1, 2500 + n)).
inline constexpr int32_t PICTURE_FULL_SCREEN = 156, PICTURE_CENTER_LOCATION = 157, PICTURE_CHOOSE_LOCATION = 158,
                         PICTURE_COPY_LEGEND = 161, PICTURE_CONCORDANCE = 163, PICTURE_PRINT = 180, PICTURE_NEXT_LOCATION = 159, PICTURE_PREVIOUS_LOCATION = 160,
                         PICTURE_COPY = 162, PICTURE_SCROLL_LEFT = 164, PICTURE_SCROLL_RIGHT = 165,
                         PICTURE_SCROLL_UP = 166, PICTURE_SCROLL_DOWN = 167, PICTURE_FIRST_SYNONYM = 168,
                         PICTURE_SYNONYMS_LEFT = 169, PICTURE_SYNONYMS_RIGHT = 170, PICTURE_TOGGLE_LEGEND = 179;

// The bar of synonyms: the names of the current hot spot in one label, shifted left so that the
// chosen name starts at the left edge.
class TSynonym_Bar final : public QWidget {
 public:
  explicit TSynonym_Bar(QWidget* parent);

  // The names joined by ", " (carets left out); the bar goes back to the first name.
  void Set_Names(const std::string& text);
  void Scroll_Right();
  void Scroll_Left();
  void First_Synonym();
  // The 1-based position in the label's text of the name at the left edge.
  int32_t Scroll_Position() const { return scroll_position_; }
  QLabel* Label() const { return label_; }
  QToolButton* First_Button() const { return first_; }
  QToolButton* Left_Button() const { return left_; }
  QToolButton* Right_Button() const { return right_; }
  void Update_Buttons();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int32_t text_width(int32_t characters) const;
  QWidget* text_panel_;
  QLabel* label_;
  QToolButton* first_;
  QToolButton* left_;
  QToolButton* right_;
  int32_t scroll_position_ = 1;
};

class TMaps_Window_Data final : public app_script::TPane_Data {
 public:
  ~TMaps_Window_Data() override;
  QPointer<TBMPView> Main_View;
  QPointer<TBMPView> Overview;
  QPointer<QSplitter> Vertical_Splitter;
  QPointer<QSplitter> Horizontal_Splitter;
  QPointer<display::TVLDR_Virtual_Editor> Legend_Editor;
  // The legend pane: the legend editor is its content, and its template's key selector lists the
  // work's entries and chooses the one shown (its work selector the work).
  QPointer<app_script::TVLDR_Control> Legend_Pane;
  std::unique_ptr<display::TText_Section_Iterator> Legend_Source;
  QPointer<TSynonym_Bar> Synonym_Bar;
  uint8_t Legend_Kind = 0;
  bool Legend_Hidden = false;
};

TMaps_Window_Data* Maps_Window_Data(app_script::TVLDR_Control* window);

// The builders over a window pane that holds its work (Set_Pane_Reference_Work), reference text
// (the entry's name; empty: the first entry) and key text (a hot spot's name to show).
void Build_Map_Window(app_script::TVLDR_Control* window);
void Build_Photo_Window(app_script::TVLDR_Control* window);
// Shows the entry of the window's key table named by the text (the first one when none); the
// legend pane's key selector stands at it.
void Show_Picture_Entry(app_script::TVLDR_Control* window, const std::string& name);
// The works of the picture kind (DK_Map or DK_Photo) that the category's bookshelf lists, in its
// order, whose entries of that kind include one of the name: what the legend's work selector
// offers, so that choosing one shows the same entry from another work. Empty for a category of -1.
std::vector<int32_t> Works_Holding_Entry(int32_t category, uint8_t kind, const std::string& name);
// The window goes over to the legend pane's work (its pictures, legends and entry names) when it
// shows another one, then to the entry the legend pane names.
void Refresh_Picture_Work(app_script::TVLDR_Control* window);
// The concordance of the current place's names (each name an alternative), in a Concordance
// window; nothing unless the window stands in a pane.
void Concordance_Search(app_script::TVLDR_Control* window);
// The main picture (or its selection) printed under the window's caption; false when nothing was.
bool Print_Window_Picture(app_script::TVLDR_Control* window);
// The picture's context menu at the mouse: previous and next location, copy, choose and centre a
// location, and the full-screen view, each running the window's command.
void Picture_Context_Menu(app_script::TVLDR_Control* window);
// Hides the legend column, or shows it again.
void Toggle_Legend(app_script::TVLDR_Control* window);

// Script_Open of the templates: a new window (or the record's target pane) for the record's
// work and key. Without a work the first work of the kind's category; without an entry or a place
// the chooser asks for one (a place chosen there is searched for in the pictures when a record
// was given). nullptr when none was opened.
app_script::TVLDR_Control* Open_Picture_Window(const app_script::TScript_Open_Record* record, bool map);

// Script_Open of the "Photo Pane" template: a picture pane of its own (the record's target pane,
// else the content pane of a new document window of the maps kind) showing the record's work at
// the entry of its key (else the one its text names, else the first) as a map (DK_Map or
// DK_Map_Legend asked, or a work with maps) or a photo; the window is captioned with the entry's
// name. nullptr when the record names no work with pictures or no window was opened.
app_script::TVLDR_Control* Open_Picture_Pane(const app_script::TScript_Open_Record* record);

class TPhoto_Template : public TPane_Template {
 public:
  TPhoto_Template();

 protected:
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

class TMaps_Template : public TPane_Template {
 public:
  explicit TMaps_Template(TPane_Template* photo);

 protected:
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

// What the maps and photos windows ask of the dialogs and windows above the panes; the program
// registers them at start. A window that asks while none is registered raises std::logic_error.
class TPicture_Window_Services {
 public:
  virtual ~TPicture_Window_Services() = default;
  // The location list of the kind for the work, the place preselected: true on OK, with the place
  // chosen and whether all works of the kind are to be searched.
  virtual bool Choose_Location(uint8_t kind, int32_t work, const std::string& preselected, std::string& place,
                               bool& all_works) = 0;
  // The chooser of a map or photo of the kind: the works that hold the kind with the work
  // selected (not offered when the work is fixed), the work's entries on the image sheet and the
  // location list of the kind for the work on the location sheet. True on OK, with the work
  // chosen and either the entry chosen on the image sheet or the place chosen in the location
  // list and whether all works of the kind are to be searched for it.
  virtual bool Choose_Picture(uint8_t kind, int32_t& work, bool work_fixed, std::string& entry, std::string& place,
                              bool& all_works) = 0;
  // The chooser of another entry of the work for the legend of the kind (22 maps, 24 photos): the
  // work's entries on the image sheet, no work to choose and no location list. True on OK with
  // the entry chosen.
  virtual bool Choose_Entry(uint8_t kind, int32_t work, std::string& entry) = 0;
  // Shows the hits (taken over) of a picture search for the text, captioned; the work is -1 for
  // hits of all works.
  virtual void Show_Picture_Hits(app_script::TVLDR_Control* window, app_core::TSearch_Hit_List* hits, int32_t work,
                                 const std::string& text, const std::string& caption) = 0;
};
// Registers the services (nullptr: none); answers the ones before.
TPicture_Window_Services* Set_Picture_Window_Services(TPicture_Window_Services* services);

// The pictures of the window's kind that show the place: the window's work, or every work of the
// kind, searched for the place and merged; nullptr when one search fails (what was found is let
// go). The caller owns the list.
app_core::TSearch_Hit_List* Search_Pictures(app_script::TVLDR_Control* window, const std::string& text, bool all_works);
// Command 158: the location list, then the pictures of the chosen place.
void Choose_Location(app_script::TVLDR_Control* window);

// The templates' registration: class fields, tool group, toolbar buttons and submenu (nothing but
// the class without the main window's command shell).
void Register_Picture_Window_Template(bool map);

void Start_Picture_Windows();
void Finish_Picture_Windows();

}  // namespace app_panes
