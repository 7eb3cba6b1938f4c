#pragma once
// The content panes' part of every pane, registered with the pane control at start: the popup
// panel, the footnote pane, the hand-over of popup content and the Bible pane of a Bible child.
// Starting the background jobs makes the reference tasks of the current pane anew
// (reference_tasks.h).
#include <cstdint>

#include "app_script/pane_shell.h"

namespace app_panes {

// The footnote template's block (its commands 0, 20, 22, 23 and 109 are bound there).
inline constexpr int32_t FOOTNOTE_BASE_CODE = 19500;
inline constexpr int32_t FOOTNOTE_HELP_CONTEXT = 27900;

class TPane_Builders final : public app_script::TPane_Builders {
 public:
  app_script::TVLDR_Control* Create_Popup_Panel(app_script::TVLDR_Control* owner) override;
  void Build_Footnote_Pane(app_script::TVLDR_Control* pane, int32_t work, uint8_t kind) override;
  void Add_Popup_Content(app_script::TVLDR_Control* panel, app_script::TVLDR_Control* content, uint8_t kind) override;
  void Release_Background_Jobs() override;
  void Start_Background_Jobs(app_script::TVLDR_Control* pane) override;
  // Build_Bible_Pane of bible_pane.h.
  bool Build_Bible_Pane(app_script::TVLDR_Control* pane) override;
  app_script::TVLDR_Control* Jobs_Pane() const { return jobs_pane_; }

 private:
  app_script::TVLDR_Control* jobs_pane_ = nullptr;
};

void Start_Pane_Builders();
void Finish_Pane_Builders();

}  // namespace app_panes
