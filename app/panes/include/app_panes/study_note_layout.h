#pragma once
// How a pane lays out a study-note pane below its Bible: the notes are a tabbed commentary pane in
// study-note mode, under a horizontal splitter whose share and thickness come from the
// preferences; the panes' edges are tied to the host's edges or to the splitter.
#include <cstdint>

class QWidget;

namespace display {
class TVLDR_Splitter;
}
namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

// Ties the control's edge to the target's edge (the host itself when the target is nullptr),
// replacing the constraint the edge had.
void Tie_Edge(app_script::TVLDR_Control* host, QWidget* control, int32_t edge, int32_t target_edge, QWidget* target);

// Makes the blank pane the study-note pane: a tabbed commentary pane switched to study-note mode.
void Start_Study_Note_Pane(app_script::TVLDR_Control* notes);

// The splitter above the study notes: style 1, the preferred thickness, the notes' share of
// "Annotations Height" per cent, and at least a caption's height on either side of it.
display::TVLDR_Splitter* New_Study_Note_Splitter(app_script::TVLDR_Control* host);

// The notes fill the host's width from the splitter down to its bottom; the splitter spans the
// host's width.
void Tie_Study_Notes(app_script::TVLDR_Control* host, app_script::TVLDR_Control* notes, QWidget* splitter);

// The upright splitter between a window's pane and its partner on the right: style 0, as thick as
// it is narrow, the partner's share of "Combination Pane Width" per cent; when bounded, it keeps
// its own width from either edge of the host.
display::TVLDR_Splitter* New_Partner_Splitter(app_script::TVLDR_Control* host, bool bounded);

// After the host's size changed: the partner splitter takes its share again and keeps its own width
// from either edge of the host. Nothing happens without a splitter.
void Fit_Partner_Splitter(app_script::TVLDR_Control* host, display::TVLDR_Splitter* splitter);

// The pane fills the host from its left edge to the splitter, the partner (when there is one) from
// the splitter to the right edge; the splitter spans the host's height.
void Tie_Partners(app_script::TVLDR_Control* host, QWidget* pane, QWidget* partner, QWidget* splitter);

}  // namespace app_panes
