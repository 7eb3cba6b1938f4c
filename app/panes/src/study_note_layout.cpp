/*
 * Arranges a notes pane below, and a partner pane beside, the content of a host control. Each
 * arrangement takes two steps: a New_ function makes the splitter, placed by a percentage from the
 * preferences, then a Tie_ function fixes the pane edges to the host and to that splitter. All
 * ties go through Tie_Edge, which keeps the host's constraints to one per edge.
 * Start_Study_Note_Pane turns a pane into the tabbed study-note pane.
 */
#include "app_panes/study_note_layout.h"

#include <algorithm>

#include "app_core/preferences.h"
#include "app_display/layout.h"
#include "app_display/splitter.h"
#include "app_display/system_metrics.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"

namespace app_panes {

using app_script::TVLDR_Control;

// The edge's earlier constraint goes first, so tying an edge again replaces its tie and does not
// leave two in force.
void Tie_Edge(TVLDR_Control* host, QWidget* control, int32_t edge, int32_t target_edge, QWidget* target) {
  host->Remove_Constraint(control, edge);
  host->Add_Constraint(control, edge, 0, target_edge, target);
}

// The order matters: Script_Init builds the tabs that the study-note mode command then converts.
// The cell is reset between them because handlers take it by reference.
void Start_Study_Note_Pane(TVLDR_Control* notes) {
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(TABBED_COMMENTARY_CATEGORY, app_script::Script_Init, notes, cell);
  cell = app_script::No_Argument;
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, TABBED_COMMENTARY_BASE_CODE + TABBED_STUDY_NOTE_MODE, notes,
                             cell);
}

display::TVLDR_Splitter* New_Study_Note_Splitter(TVLDR_Control* host) {
  auto* splitter = new display::TVLDR_Splitter(host);
  splitter->Set_Style(1);
  if (app_core::Preferences().Splitter_Size > 0) splitter->Set_Thickness(app_core::Preferences().Splitter_Size);
  splitter->Set_Percentage_Enabled(true);
  // In hundredths of a percent, measured to the splitter: an Annotations_Height of 30 gives 10000
  // - 3000 = 7000, so the notes below get the remaining 30 percent.
  splitter->Set_Percentage(10000 - 100 * app_core::Preferences().Annotations_Height);
  const int32_t minimum = display::System_Metric(display::SM_CYCAPTION);
  splitter->Set_Min(minimum);
  // With a height of 400, a minimum of 20 and a splitter of 5 the limit is 375. A host too low for
  // that gets the minimum, so the maximum is never below it.
  splitter->Set_Max(std::max(minimum, host->height() - minimum - splitter->height()));
  return splitter;
}

void Tie_Study_Notes(TVLDR_Control* host, TVLDR_Control* notes, QWidget* splitter) {
  Tie_Edge(host, notes, display::Edge_Left, display::Edge_Left, nullptr);
  Tie_Edge(host, notes, display::Edge_Right, display::Edge_Right, nullptr);
  Tie_Edge(host, notes, display::Edge_Bottom, display::Edge_Bottom, nullptr);
  Tie_Edge(host, notes, display::Edge_Top, display::Edge_Bottom, splitter);
  Tie_Edge(host, splitter, display::Edge_Left, display::Edge_Left, nullptr);
  Tie_Edge(host, splitter, display::Edge_Right, display::Edge_Right, nullptr);
}

namespace {

// The bounds come from the host's present width: 800 with a splitter 6 wide allows 6 to 794. They
// must be set again when the host is resized.
void bound_partner_splitter(TVLDR_Control* host, display::TVLDR_Splitter* splitter) {
  splitter->Set_Min(splitter->width());
  splitter->Set_Max(host->width() - splitter->width());
}

}  // namespace

display::TVLDR_Splitter* New_Partner_Splitter(TVLDR_Control* host, bool bounded) {
  auto* splitter = new display::TVLDR_Splitter(host);
  splitter->Set_Style(0);
  splitter->Set_Thickness(std::min(splitter->width(), splitter->height()));
  splitter->Set_Percentage_Enabled(true);
  splitter->Set_Percentage(10000 - 100 * app_core::Preferences().Combination_Pane_Width);
  if (bounded) bound_partner_splitter(host, splitter);
  return splitter;
}

// A null splitter is accepted. The stored percentage is applied before the bounds are renewed for
// the current width.
void Fit_Partner_Splitter(TVLDR_Control* host, display::TVLDR_Splitter* splitter) {
  if (!splitter) return;
  splitter->Apply_Percentage();
  bound_partner_splitter(host, splitter);
}

void Tie_Partners(TVLDR_Control* host, QWidget* pane, QWidget* partner, QWidget* splitter) {
  Tie_Edge(host, pane, display::Edge_Left, display::Edge_Left, nullptr);
  Tie_Edge(host, pane, display::Edge_Top, display::Edge_Top, nullptr);
  Tie_Edge(host, pane, display::Edge_Bottom, display::Edge_Bottom, nullptr);
  Tie_Edge(host, pane, display::Edge_Right, display::Edge_Left, splitter);
  // The partner is optional; without one the pane still ends at the splitter.
  if (partner) {
    Tie_Edge(host, partner, display::Edge_Left, display::Edge_Right, splitter);
    Tie_Edge(host, partner, display::Edge_Right, display::Edge_Right, nullptr);
    Tie_Edge(host, partner, display::Edge_Top, display::Edge_Top, nullptr);
    Tie_Edge(host, partner, display::Edge_Bottom, display::Edge_Bottom, nullptr);
  }
  Tie_Edge(host, splitter, display::Edge_Top, display::Edge_Top, nullptr);
  Tie_Edge(host, splitter, display::Edge_Bottom, display::Edge_Bottom, nullptr);
}

}  // namespace app_panes
