#pragma once
// The main window's frame of commands: the two sets of ten toolbars, the Bible toolbar (the
// panel on which the catalogue load makes one button per Bible), the global tool panel (a
// hidden panel where buttons wait until a toolbar takes them), the main menu bar, the four edge
// panels that toolbars dock on (each a dock site holding a scroller with the docking panel and
// two scroll buttons), the status bar and the shared popup menus.
//
// The scroll buttons are caption buttons drawing the system's scroll arrows (frame-control
// category 3): on the top and bottom edges back is type 2 (left) and forward type 3 (right), on
// the left and right edges back is type 0 (up) and forward type 1 (down). Their hints are the
// start-up hints "Scroll_Left_Button" ("Scroll left", disabled "At the far left"),
// "Scroll_Right_Button" ("Scroll right", "At the far right"), "Scroll_Up_Button" ("Scroll up",
// "At the top") and "Scroll_Down_Button" ("Scroll down", "At the bottom"). It makes the program's
// buttons, menu items, labels and up-downs for the core's factories and registers itself with
// the core while it lives.
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "app_core/program_controls.h"
#include "app_display/key_translator.h"
#include "app_shell/toolbar.h"

namespace app_shell {

class TFrame_Scroller;
class TEdge_Drop_Target;
class TVLDR_Caption_Button;

class TCommand_Frame final : public app_core::TCommand_Shell {
 public:
  // Builds the frame inside the window (nullptr: a window of its own, 800 x 600).
  explicit TCommand_Frame(QWidget* window = nullptr);
  ~TCommand_Frame() override;
  TCommand_Frame(const TCommand_Frame&) = delete;
  TCommand_Frame& operator=(const TCommand_Frame&) = delete;

  app_core::TProgram_Speed_Button* New_Speed_Button() override;
  app_core::TProgram_Speed_Button* New_Caption_Button(int32_t category, int32_t type) override;
  app_core::TProgram_Menu_Item* New_Menu_Item() override;
  QWidget* New_Label(QWidget* parent, const std::string& caption) override;
  QWidget* New_Up_Down(QWidget* parent) override;

  QWidget* Main_Window() override { return window_; }
  QMenuBar* Main_Menu() override { return menu_bar_.get(); }
  QWidget* Tool_Panel() override { return tool_panel_; }
  app_core::TProgram_Toolbar* Main_Toolbar(int32_t i) override;
  app_core::TProgram_Toolbar* Local_Toolbar(int32_t i) override;
  app_core::TDock_Edge Dock_Edge(int32_t edge) override;
  void Realign_Dock_Site(int32_t edge) override;
  QWidget* Status_Bar() override { return status_bar_; }
  void Set_Size_Grip(bool shown) override;
  void Enable_Find_Control(bool enabled) override { find_enabled_ = enabled; }
  QMenu* Property_Popup() override;
  QMenu* Context_Menu_Template() override { return context_template_; }
  void Bind_Main_Key(uint16_t key, uint8_t shift, int32_t command) override;

  // Removes toolbar i of the main (or the local) set; the core skips a missing toolbar.
  void Drop_Toolbar(bool main_set, int32_t i);
  TVLDR_Toolbar* Toolbar(bool main_set, int32_t i);
  // The Bible toolbar: a tool panel named "Bible_Toolbar" of neither set, docked by the main window.
  TVLDR_Toolbar* Bible_Toolbar() { return bible_toolbar_.data(); }
  void Set_Context_Menu_Template(QMenu* menu) { context_template_ = menu; }
  // The central control's key translator, which Bind_Main_Key fills (nullptr: the frame's own, as
  // where no main window made a central control); it stays the caller's.
  void Set_Main_Key_Translator(display::TKey_Translator* translator) { main_keys_ = translator; }
  display::TKey_Translator& Main_Key_Translator();
  bool Find_Control_Enabled() const { return find_enabled_; }
  bool Size_Grip_Shown() const;
  // Lays the edges, the status bar and the central area out over the window.
  void Realign();
  QWidget* Central() const { return central_; }
  // The edge the status bar is docked on: 1 top, 2 bottom (the start); any other edge is refused.
  void Set_Status_Bar_Edge(int32_t edge);
  int32_t Status_Bar_Edge() const { return status_bar_edge_; }
  // The scroll buttons' hints (above) as the options store them.
  void Load_Scroll_Button_Hints();
  // The edges' scroll buttons with their timer, and docking by dragging onto the window.
  TFrame_Scroller& Scroller() { return *scroller_; }
  TEdge_Drop_Target& Drop_Target() { return *drop_target_; }

 private:
  struct Edge {
    QWidget* site = nullptr;
    QWidget* scroller = nullptr;
    QWidget* panel = nullptr;
    TVLDR_Caption_Button* forward = nullptr;
    TVLDR_Caption_Button* back = nullptr;
  };
  void realign_site(int32_t edge);

  // Lays the frame out again whenever the window changes size.
  std::unique_ptr<QObject> resize_watch_;
  std::unique_ptr<QWidget> own_window_;
  QWidget* window_ = nullptr;
  std::unique_ptr<QMenuBar> menu_bar_;
  std::unique_ptr<QMenu> property_popup_;
  QMenu* context_template_ = nullptr;
  QWidget* tool_panel_ = nullptr;
  QWidget* central_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
  Edge edges_[4];
  QPointer<TVLDR_Toolbar> toolbars_[2][10];
  QPointer<TVLDR_Toolbar> bible_toolbar_;
  bool find_enabled_ = true;
  int32_t status_bar_edge_ = 2;
  std::unique_ptr<TFrame_Scroller> scroller_;
  std::unique_ptr<TEdge_Drop_Target> drop_target_;
  display::TKey_Translator* main_keys_ = nullptr;
  std::unique_ptr<display::TKey_Translator> own_main_keys_;
};

}  // namespace app_shell
