#pragma once
// The test hook VELDARO_LOG_PANE_FONTS=1: once the start-up work is done and the snapshot has
// drawn every shown pane, the message log (Windows) gets for each shown pane the line
//   Pane fonts of TEMPLATE: SIZE SIZE ... pt; its work's Normal N pt
// with the distinct point sizes of the fonts its text is laid out in, smallest first ("none"
// when its displays hold no font), and the point size of the text type "Normal" as the pane's
// work resolves it (left out when the pane has no work or that Normal no size), so that a test
// reads the pane's styles without looking at pixels.

namespace kavrel {

void Log_Pane_Fonts();

}  // namespace kavrel
