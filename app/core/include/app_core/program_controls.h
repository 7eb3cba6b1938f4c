#pragma once
// The program's command controls as the core sees them: speed buttons, menu items and toolbars
// that carry a command (a script id: category and number), hints and help contexts.
//
// The widget classes belong to the main window's layer above the core (TVLDR_Speed_Button,
// TVLDR_Caption_Button, TVLDR_Menu_Item, TVLDR_Toolbar). Each derives from the face declared
// here, which holds the fields the core reads and writes and enters every live control in one
// list, so that the core can reach every control bound to a command without knowing where it
// sits. The shell registers its maker of new controls and the main window's toolbars, menu bar
// and edge panels at start (Set_Command_Shell); asking for them with none registered raises.
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace app_core {

// A command: category and number. Category -1 holds the global commands, other negative
// categories the window templates, 0 and above a reference work's commands; number -1 is none.
struct TCommand_Id {
  int32_t Category = 0;
  int32_t Number = -1;
};
inline bool operator==(const TCommand_Id& a, const TCommand_Id& b) {
  return a.Category == b.Category && a.Number == b.Number;
}
inline constexpr int32_t GLOBAL_COMMANDS = -1;

// A program speed button (TVLDR_Speed_Button and its descendants). The widget is the button.
class TProgram_Speed_Button {
 public:
  TProgram_Speed_Button();
  TProgram_Speed_Button(const TProgram_Speed_Button&) = delete;
  TProgram_Speed_Button& operator=(const TProgram_Speed_Button&) = delete;
  virtual QAbstractButton* Button() = 0;
  // The button's margin between its frame and its glyph, in pixels.
  virtual int32_t Margin() const = 0;
  // Shows the glyph; count images side by side (the first is the normal one).
  virtual void Set_Glyph(const QImage& glyph, int32_t count) = 0;
  virtual bool Has_Glyph() const = 0;
  // A button that is down stays pressed until it is set up again.
  virtual void Set_Down(bool down) = 0;
  virtual bool Down() const = 0;
  // A large captioned button: the caption stands centred under the glyph in the font (family,
  // points), black, and the button takes the size glyph and caption need together.
  virtual void Set_Caption_Below(const std::string& caption, const std::string& font_family, int32_t points) = 0;
  // The button's tag when no "tag" property is set on it (Control_Tag).
  virtual int32_t Tag() const { return 0; }

  TCommand_Id Command;
  std::string Enabled_Hint;
  std::string Disabled_Hint;
  int32_t Enabled_Help_Context = 0;
  int32_t Disabled_Help_Context = 0;
  // The ordinary help context (the control's own).
  int32_t Help_Context = 0;
  // The window template the command is meant for when the button is not inside a pane.
  std::string Class_Name;
  std::string Glyph_Name;
  std::string Glyph_Alt_Name;
  // Image counts of the normal (0) and the alternate (1) glyph.
  int32_t Glyph_Counts[2] = {0, 0};
  // The glyph is drawn stretched inside the button's margins.
  bool Stretch_Glyph = true;
  // The path of the toolbar group the button belongs to ("parent\name" or name).
  std::string Toolbar_Group_Name;
  // The glyph shown: 0 the normal one, 1 the alternate one (used with "Nongraphics buttons").
  int32_t Current_Glyph = 0;
  // The scripts of a category tool: the default one and the alternate one.
  int32_t Default_Script = 0;
  int32_t Alternate_Script = 0;
  // The button's request data (and its second data) is the button itself rather than an open
  // request of its own.
  bool Request_Is_Self = false;
  bool Second_Data_Is_Self = false;

 protected:
  virtual ~TProgram_Speed_Button();
};

// A program menu item (TVLDR_Menu_Item). Sub-items are the actions of the item's menu.
class TProgram_Menu_Item {
 public:
  TProgram_Menu_Item();
  TProgram_Menu_Item(const TProgram_Menu_Item&) = delete;
  TProgram_Menu_Item& operator=(const TProgram_Menu_Item&) = delete;
  virtual QAction* Action() = 0;
  // Appends a sub-item (the item gets a menu on first use).
  virtual void Add_Item(TProgram_Menu_Item* item) = 0;
  // Copies every property of the source (the command and the toggle command filed anew).
  virtual void Assign(const TProgram_Menu_Item& source) = 0;
  // Enables the item and the speed button that mirrors it.
  void Set_Is_Enabled(bool enabled);
  bool Is_Enabled();

  TCommand_Id Command;
  // A second command that flips the item's check mark; number -1 is none.
  TCommand_Id Toggle_Command{0, -1};
  std::string Class_Name;
  // Menus of equal group index merge; a higher index stands further right.
  int32_t Group_Index = 0;
  // The item frees its parameter block when it goes.
  bool Free_Parameters = true;
  TProgram_Speed_Button* Mirror_Button = nullptr;

 protected:
  virtual ~TProgram_Menu_Item();
};

// Sub-items of a menu item (empty when it has no menu) and the top-level items of a menu bar,
// as program menu items; other actions are left out.
std::vector<TProgram_Menu_Item*> Sub_Items(TProgram_Menu_Item& item);
std::vector<TProgram_Menu_Item*> Menu_Bar_Items(QMenuBar& bar);
TProgram_Menu_Item* As_Menu_Item(QAction* action);
TProgram_Speed_Button* As_Speed_Button(QObject* control);

// Every live program speed button and menu item, in creation order.
const std::vector<TProgram_Speed_Button*>& Speed_Button_List();
const std::vector<TProgram_Menu_Item*>& Menu_Item_List();
// Set_Menu_Item_Command: binds the item to the command.
void Set_Menu_Item_Command(TProgram_Menu_Item& item, TCommand_Id command);

// A program toolbar (TVLDR_Toolbar): groups of controls named by path "parent\name" or name.
class TProgram_Toolbar {
 public:
  virtual QWidget* Widget() = 0;
  // Toolbar_Group: declares the group name inside the parent group (empty: at the top).
  virtual void Toolbar_Group(const std::string& parent, const std::string& name) = 0;
  // False when the group is not found.
  virtual bool Set_Group_Visible(const std::string& parent, const std::string& name, bool visible) = 0;
  virtual bool Group_Visible(const std::string& parent, const std::string& name) const = 0;
  // Add_Toolbar_Control: adds the control to the group of the path; an unnamed speed button
  // takes the path as its group name; without such a group a path without "\" makes one, a
  // path with "\" adds nothing.
  virtual void Add_Control(QWidget* control, const std::string& path) = 0;
  // A gap of that width (0: the toolbar's group spacing) at the end of the group.
  virtual void Add_Spacer(const std::string& group, int32_t width) = 0;
  // Find_Toolbar_Button: the first control of the toolbar bound to the command, or nullptr.
  virtual QWidget* Find_Button(TCommand_Id command) = 0;
  virtual void Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void Set_Vertical(bool vertical) = 0;
  virtual bool Vertical() const = 0;
  // The size the toolbar needs to show all its visible groups.
  virtual int32_t Needed_Width() = 0;
  virtual int32_t Needed_Height() = 0;

 protected:
  ~TProgram_Toolbar() = default;
};
TProgram_Toolbar* As_Toolbar(QObject* control);

// Gives the control a new parent; it stays shown or hidden as it was (a widget that changes
// parent is otherwise hidden).
void Move_To_Parent(QWidget* control, QWidget* parent);

// A control's tag: the "tag" property of the widget, else a program speed button's own (its
// serial number), 0 when it has none. Docking panels order their controls by it.
int32_t Control_Tag(const QWidget* control);

// The two scroll buttons, the panels and the alignment of one edge of the main window.
enum class TDock_Align { Top, Bottom, Left, Right };
struct TDock_Edge {
  QWidget* Site = nullptr;      // the dock site, aligned to the edge
  QWidget* Scroller = nullptr;  // inside the site
  QWidget* Panel = nullptr;     // the docking panel inside the scroller; holds the toolbars
  QAbstractButton* Forward = nullptr;
  QAbstractButton* Back = nullptr;
  TDock_Align Align = TDock_Align::Top;
};

class ENo_Command_Shell : public std::logic_error {
 public:
  ENo_Command_Shell() : std::logic_error("No command shell has been set") {}
};

// What the main window's layer gives the core: the maker of program controls and the main
// window's toolbars, menus, panels and edges.
class TCommand_Shell {
 public:
  virtual ~TCommand_Shell() = default;
  virtual TProgram_Speed_Button* New_Speed_Button() = 0;
  // A caption button: a speed button drawn as a caption part of that category and type.
  virtual TProgram_Speed_Button* New_Caption_Button(int32_t category, int32_t type) = 0;
  virtual TProgram_Menu_Item* New_Menu_Item() = 0;
  virtual QWidget* New_Label(QWidget* parent, const std::string& caption) = 0;
  virtual QWidget* New_Up_Down(QWidget* parent) = 0;

  virtual QWidget* Main_Window() = 0;
  virtual QMenuBar* Main_Menu() = 0;
  // The global tool panel: where buttons wait until a toolbar takes them.
  virtual QWidget* Tool_Panel() = 0;
  // Main toolbar i and local toolbar i (0 to 9); nullptr when missing.
  virtual TProgram_Toolbar* Main_Toolbar(int32_t i) = 0;
  virtual TProgram_Toolbar* Local_Toolbar(int32_t i) = 0;
  // The edges 1 (top), 2 (bottom), 3 (left) and 4 (right).
  virtual TDock_Edge Dock_Edge(int32_t edge) = 0;
  // Lays out the dock site again after its panel changed size.
  virtual void Realign_Dock_Site(int32_t edge) = 0;
  virtual QWidget* Status_Bar() = 0;
  virtual void Set_Size_Grip(bool shown) = 0;
  // The navigation panel's find menu and button (tabbed interface).
  virtual void Enable_Find_Control(bool enabled) = 0;
  // The property popup menu, made on first use, and the context-menu template (nullptr when
  // none was made).
  virtual QMenu* Property_Popup() = 0;
  virtual QMenu* Context_Menu_Template() = 0;
  // Binds a key (a code of the editor's key table with its shift state: 1 Shift, 2 Alt, 4 Ctrl)
  // in the key translator of the main window's central control, which takes the keys that no
  // pane used: the command as the central control's translator runs it (negative: the command
  // of that number). A key bound before is bound anew.
  virtual void Bind_Main_Key(uint16_t key, uint8_t shift, int32_t command) = 0;
};

// The shell (nullptr takes it back); it stays the caller's.
void Set_Command_Shell(TCommand_Shell* shell);
// Raises ENo_Command_Shell without one.
TCommand_Shell& Command_Shell();
bool Has_Command_Shell();

}  // namespace app_core
