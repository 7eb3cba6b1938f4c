#pragma once
// The guided-help work "Larkmoor Guidewell Help": global command 144 runs one of its stored
// macros by name, and global command 274 shows the set-up helper, whose pages are the work's HTML
// entries.
#include <QImage>
#include <QKeyEvent>
#include <QRect>
#include <QTextBrowser>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_dialogs/font_size_dialog.h"
#include "app_dialogs/setup_commands.h"
#include "app_shell/dialog.h"

namespace app_core {
class TCategory_Entry;
}
namespace app_shell {
class TColor_ComboBox;
}

namespace app_dialogs {

// The catalogue index of the guided-help work; -1 when it is not installed.
int32_t Guided_Help_Work();

// The HTML text stored under that name in the guided-help work; "" when the work is not installed
// or has no page of that name.
std::string Guided_Help_Page(const std::string& name);

// The decoded bytes of the picture stored under that name among the guided-help work's bitmaps
// (the name compared without regard to case); "" when the work is not installed, has no picture
// of that name, or its picture cannot be read.
std::string Guided_Help_Picture(const std::string& name);

// Whether global command 144 takes the text: not when it holds "/" or names an existing file (as
// it stands or in the program's folder); a text taken is cleared, so that the caller (the welcome
// page) does not follow it itself.
bool Navigate_Takes(const std::string& text);
// Global command 144 with its text: nothing when the command does not take it;
// the macro's name is what follows the text's last ":" or "\" (upper case). Without the
// guided-help work, or when the work has no macro of that name, an error box says so. Otherwise
// the macro's lines run as a macro stored in a work (no INCLUDE, no LAUNCH); while another macro
// runs they wait until it has ended. Answers whether the macro was found.
bool Navigate(const std::string& text);
// The lines of the work's macro of the name (compared without regard to case); false when the
// work has none of that name.
bool Guided_Help_Macro(int32_t work, const std::string& name, std::vector<std::string>& lines);

// The set-up helper: the guided-help work's pages, from "$0003.htm" on. A page's text shows in an
// HTML view; its INPUT (and SELECT and TEXTAREA) elements are real controls standing in the text
// where the page has them (the text keeps a place of each control's size, and the control is put
// on that place whenever the text is laid out or scrolled), bound by their NAME to the helper's
// settings (filled from the program when the form is made) and running their ONCLICK commands
// (setup_commands.h) when clicked or changed; a control that takes the focus is scrolled into
// sight. Whatever a page asks for comes from the guided-help work and nowhere else: its pictures
// "$NAME" are the work's pictures of that name, its style sheets "$NAME" the work's HTML entries
// of that name, and any other source is answered with nothing (no file is ever opened); links are
// not followed. The command "cancel" writes the settings back to the program and closes the form;
// Esc and the window's close box close it and apply nothing (the sizes the font-size example
// tried are dropped again).
class TSetup_Helper_Form : public app_shell::TDialog, private TSetup_Command_Host {
 public:
  // The face is not owned; nullptr: the program's face.
  explicit TSetup_Helper_Form(QWidget* parent = nullptr, TFont_Size_Face* face = nullptr);
  ~TSetup_Helper_Form() override;
  // Shows the page: "$" and the name of an HTML entry of the guided-help work. Any other name (a
  // file), an empty name, an entry the work lacks, and a page larger than MAX_PAGE_BYTES, nested
  // deeper than MAX_PAGE_NESTING (its tables deeper than MAX_TABLE_NESTING) or with more than
  // MAX_PAGE_CONTROLS controls leave the view
  // empty; false then.
  bool Load_Page(const std::string& name);
  // Shows the text as the page of that name, with the bounds above; false when it is empty or
  // out of bounds (the view then empty).
  bool Show_Page(const std::string& name, std::string page);
  static constexpr size_t MAX_PAGE_BYTES = 256 * 1024;
  static constexpr int MAX_PAGE_NESTING = 64;
  // The view lays a table out again for each table around it.
  static constexpr int MAX_TABLE_NESTING = 8;
  static constexpr size_t MAX_PAGE_CONTROLS = 200;
  // Closes the form without applying anything (Esc, the window's close box).
  void reject() override;
  // Runs a control's commands with it as the clicked control (ignored while commands run).
  void Control_Clicked(QWidget* control);

  // One control of the page.
  struct TPage_Control {
    QWidget* Widget = nullptr;
    // "checkbox", "radio", "button", "list", "textarea", "color", "font_size", "favorite_bible".
    std::string Kind;
    std::string Name, Value, Onclick;
    // A colour box's default colour: the window-text colour for "TextColor", else the window's.
    uint32_t Default_Colour = 0;
  };

  QTextBrowser* Viewer = nullptr;
  // The page's controls in page order, children of the view's viewport.
  std::vector<TPage_Control> Controls;
  TSetup_Settings Settings;
  // The entries of the Bible category (names without "&"), in the order the user chose.
  std::vector<std::pair<std::string, app_core::TCategory_Entry*>> Bible_Order;

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::optional<std::string> Clicked_Value(const std::string& word) override;
  std::optional<std::string> Clicked_Colour() override;
  void Show_Example_Colour(bool text, const std::string& colour) override;
  void Uncheck_Default_Colours() override;
  bool Loading() const override { return loading_; }
  void Move_Favourite_Bible(bool up) override;
  void Reset_Font_Size_Controls() override;
  void Load_Later(const std::string& page) override;
  void Cancel() override;

  void fill_settings();
  void write_back();
  // Makes the page's controls and answers the page's text with a place of each control's size
  // where the control's element stood (elements of no control of the helper's dropped).
  QString make_controls(const std::string& page);
  // Puts each control on its place in the laid-out text, as the view is scrolled; says where
  // they stand when that changed and the form is shown.
  void place_controls();
  void place_later();
  void set_from_settings();
  TPage_Control* control_of(QWidget* widget);
  // Selects the colour of the colour text in the box: its default entry when that colour is the
  // box's default colour; text that names no colour changes nothing.
  static void select_colour(app_shell::TColor_ComboBox& box, uint32_t default_colour, const std::string& text);
  // The colour text of a colour box's selection (the default entry: its default colour);
  // nullopt when nothing is selected.
  static std::optional<std::string> box_colour(const TPage_Control& control);
  // The page's control that holds the widget (it or one of its children); nullptr.
  TPage_Control* control_holding(QWidget* widget);
  // Scrolls the view so that the control stands wholly in sight (as far as the view is large).
  void scroll_into_sight(const TPage_Control& control);
  // The page's picture of that source: "$NAME" the guided-help work's picture; a null image
  // otherwise.
  QImage page_picture(const QString& source);
  // The page's style sheet of that source: "$NAME" the guided-help work's HTML entry of that name
  // (at most MAX_PAGE_BYTES); empty otherwise.
  QString page_style_sheet(const QString& source);

  // The program's face when none was given; font_face_ is the one in use (nullptr: none).
  std::unique_ptr<TFont_Size_Face> own_face_;
  TFont_Size_Face* font_face_ = nullptr;
  QWidget* clicked_ = nullptr;
  // Owns what belongs to the page shown (its radio groups).
  QObject* page_owner_ = nullptr;
  bool loading_ = false, running_ = false, placing_ = false;
  // Where the view and the controls stood when last said.
  std::vector<QRect> said_;
  // The watch on the focus (taken back before the controls go).
  QMetaObject::Connection focus_watch_;
};

// Global command 274: when no set-up helper form exists, makes one, shows it modally and frees it;
// a call while one exists, or without the guided-help work, does nothing. Answers whether a form was made. On the offscreen platform
// without a watcher the form is made and freed without being shown, and this is logged.
bool Show_Setup_Helper();
// The form while it exists; nullptr otherwise.
TSetup_Helper_Form* Setup_Helper_Form();
// A test's look at the form once it is shown; nullptr: none.
void Set_Setup_Helper_Watcher(std::function<void(TSetup_Helper_Form&)> watcher);

// Registers global commands 144 and 274; Finish takes them back.
void Start_Guided_Help();
void Finish_Guided_Help();

}  // namespace app_dialogs
