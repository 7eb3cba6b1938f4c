#pragma once
// The information panel's live list of buttons: a one-position iterator whose render writes
// "INSTRUCTIONS", a line telling the user to use these buttons or those of the local toolbar,
// then one line per button of the docked toolbars, each with a working copy of the button laid
// into the text, its description and the keystroke of its command.
//
// The buttons are collected from each docked container in order, recursively through the
// controls inside it (visible ones only), each container's buttons left to right by their
// position; a toolbar named "pathmarker_..." or "crossreference_..." is passed over, and so is a
// button whose toolbar group begins with "CROSSREFERENCE" or "PATHMARKER" (in any case) unless
// it lies in a Bible range combo box or an outline reference edit box. While the current pane's
// template hides the work steps, the buttons of the global commands 25 and 26 are left out;
// otherwise the buttons marked Exclude_From_Info_Panel. Each copy is made through the button's
// own Assign. The iterator is in the global tools list while it lives, so that its copies
// follow their commands' enabled state.
//
// A button's line: its text (its info text, or its enabled hint when that is empty), cut before
// "$!" when it holds one, its codes filled in; when a "$" is still in it, cut before the first
// "$", together with a word of message 484 (" in", " for",
// ...) that ends the text just before it; then a blank in front. The text is written in the
// description style, its parts between characters 26 in the second font by turns. When the
// current pane names a keystroke for the button's command, " (" keystroke ")" follows in the
// keystroke style.
//
// Nothing is rendered, and the copies of the last render stay, while there is no current pane
// with a template or a command is running.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_display/fake_iterator.h"
#include "app_display/vldr_ve_render_interface.h"
#include "app_core/command_state.h"
#include "app_core/program_controls.h"
#include "platform/ui/canvas.h"

namespace display {
class TDisplay_Object;
}

namespace app_shell {

class TVLDR_Speed_Button;

class TToolbar_Iterator : public display::TFake_Iterator,
                          public display::TNo_Topic_Words_Source,
                          public app_core::TTool_Button_Set {
 public:
  explicit TToolbar_Iterator(int32_t value = 0);
  ~TToolbar_Iterator() override;
  TToolbar_Iterator(const TToolbar_Iterator&) = delete;
  TToolbar_Iterator& operator=(const TToolbar_Iterator&) = delete;

  // Always true.
  bool Render(display::TRender_Interface* ri) override;
  // Lets go of every copy's display object (which frees the copy when nothing else holds it).
  void Clear_Copies();
  // A copy was destroyed elsewhere: it leaves the lists and its display object forgets it.
  void Forget_Copy(QObject* button);
  // Every copy whose command is the id gets that enabled state.
  void Set_Copies_Enabled(const app_core::TCommand_Id& id, bool enabled);
  // The global tools list's call when a command's enabled state is broadcast (the list holds the
  // iterator from its making to its end).
  void Enable_Command_Buttons(app_core::TCommand_Id command, bool enabled) override;

  const std::vector<TVLDR_Speed_Button*>& Button_Copies() const { return button_copies_; }
  int32_t Owner_Value;

  // The containers whose buttons are listed, in order: the controls docked on the main window's
  // edges, less the main toolbars and the local toolbars the arrangement leaves out. The shell
  // that docks them registers the list; without one nothing is listed.
  using TContainers = std::function<std::vector<QWidget*>()>;
  static void Set_Docked_Containers(TContainers containers);

 protected:
  // The paragraph style and the text style of that name applied to the render interface (the
  // work given for the paragraph style).
  virtual void Paragraph_Style(display::TRender_Interface& ri, int32_t work, const std::string& name);
  virtual void Text_Style(display::TRender_Interface& ri, const std::string& name);

 private:
  std::vector<TVLDR_Speed_Button*> button_copies_;
  std::vector<display::TDisplay_Object*> display_objects_;
};

// The containers of the main window's frame that the list reads: the controls docked on the
// top, left, right and bottom edges (each edge in its layout order), less the ten main toolbars
// and the local toolbars, of which the tabbed arrangement keeps the fourth and the classic
// arrangement all but the fourth. The shell is the one registered with the core.
std::vector<QWidget*> Info_Panel_Containers(app_core::TCommand_Shell& shell, bool classic);

// The buttons of a container as the list shows them (above).
std::vector<TVLDR_Speed_Button*> Info_Panel_Buttons(QWidget* container, bool hide_work_steps);
// A button's text as its line shows it (above), before the segments are written: cut before
// "$!", its codes filled in (Expand_Hint_Text, which may set second_font), then cut before a "$"
// that is still in it.
std::string Info_Panel_Description(const std::string& text, platform::ui::GdiHandle* second_font = nullptr);

}  // namespace app_shell
