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
// template hides the work steps, the buttons of the global commands 25 and 26 are left out.
//
// A button's line: its text (its enabled hint), cut before "$!" when it holds one; when a "$"
// is still in it, cut before the first "$", together with a word of message 484 (" in", " for",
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
#include "app_core/program_controls.h"

namespace display {
class TDisplay_Object;
}

namespace app_shell {

class TVLDR_Speed_Button;

class TToolbar_Iterator : public display::TFake_Iterator, public display::TNo_Topic_Words_Source {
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

// The buttons of a container as the list shows them (above).
std::vector<TVLDR_Speed_Button*> Info_Panel_Buttons(QWidget* container, bool hide_work_steps);
// A button's text as its line shows it (above), before the segments are written.
std::string Info_Panel_Description(const std::string& text);

}  // namespace app_shell
