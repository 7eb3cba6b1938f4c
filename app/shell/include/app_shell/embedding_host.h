#pragma once
// The window shell's answers to the activation of a work's hot spots
// (app_script/embedding_activation.h): opening the link's pane through Open_Category_Pane,
// handing a reference to the panes linked with the source pane, and moving the editor of the pane
// that opened. Start_Link_Hosts (link_hosts.h) registers it at start.
#include <cstdint>
#include <string>

#include "app_script/embedding_activation.h"

namespace app_shell {

class TShell_Embedding_Host final : public app_script::TEmbedding_Host {
 public:
  // app_core::Open_Category_Pane from the parent; the pane that became current when it is one.
  app_script::TVLDR_Control* Open_Category_Pane(QWidget* parent, int32_t work, uint8_t kind, int32_t key,
                                                bool new_window) override;
  // A dispatch (paragraph -1, link kind 1, the empty reference, offset 0) from the parent through
  // the program's dispatcher.
  void Dispatch(QWidget* parent, int32_t work, uint8_t kind, const std::string& text, int32_t key) override;
  // Whether a pane around the editor lies in another pane's popup panel.
  bool Is_In_Popup_Panel(QWidget* editor) override;
  // The pane's editor shows the key with the caret the offset past the key's tag.
  void Go_To_Key(app_script::TVLDR_Control* pane, int32_t key, int32_t offset) override;
  // The caret goes to the first link target at or after it, selected.
  void Activate_Link_Target(app_script::TVLDR_Control* pane) override;
  // The caret goes to the first page mark of the loaded text.
  void Caret_To_First_Page(app_script::TVLDR_Control* pane) override;
  void Page_Down(app_script::TVLDR_Control* pane) override;
  // The calling program's window, when it is one of this program's windows, comes to the front;
  // another program's window cannot be raised from here (a line in the log says so).
  void Bring_Callback_Window_Forward() override;
};

}  // namespace app_shell
