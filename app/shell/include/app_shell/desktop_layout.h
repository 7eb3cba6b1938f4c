#pragma once
// The desktop layout the main window stores when it closes and reads back at the next start: one
// binary block kept by the persistent-data manager ("Desktop"), little-endian, every integer
// 32-bit signed:
//
//   offset  size  field
//        0     4  version, always 1
//        4     4  left     the main window's placement: its normal bounds; all four 0 for a
//        8     4  top      minimised window, all four -1 (16 bytes of $FF) for a maximised one
//       12     4  width
//       16     4  height
//       20     -  window records, back to back, no count (only with the preference
//                 "Application\Autosave Desktop" on; written, never read back)
//
// A window record, one per document window in the order the main window made them:
//   - the window's bounds record;
//   - its state: 0 normal, 1 minimised, 2 maximised;
//   - seven bounds records, for the popup panel, the popup panel's resizable holder, the choice
//     pane, the search box, the search pane, the information panel's companion control and the
//     information panel, in that order;
//   - the search-pane-opened flag (0 or 1);
//   - the content pane's own layout record (doc/formats/pane_layout.md).
// A bounds record is the single integer 0 when the part does not exist or has no height, else
// five integers: height, width, left, top, visible (0 or 1).
//
// Reading takes only the first 20 bytes. A stored block shorter than 20 bytes, longer than
// 1 MiB or with a version other than 1 counts as no block at all: the main window then starts
// maximised. A worked example is in doc/formats/desktop_layout.md.
#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace app_shell {

class TVLDR_Window;

enum class TForm_State : int32_t { Normal = 0, Minimised = 1, Maximised = 2 };

struct TDesktop_Placement {
  TForm_State State = TForm_State::Normal;
  // The normal bounds; meaningful only for the normal state.
  QRect Bounds;
};

// The longest stored block that is read at all.
inline constexpr int32_t MAX_DESKTOP_BLOCK = 1024 * 1024;
inline constexpr int32_t DESKTOP_PLACEMENT_SIZE = 20;

// The block's first 20 bytes for the placement.
std::string Desktop_Block_Head(const TDesktop_Placement& placement);
// A part's bounds record; nullptr or a part without height writes the single 0.
void Write_Bounds_Record(std::string& stream, const QWidget* part);
// The window record of a document window.
void Write_Window_Layout(TVLDR_Window& window, std::string& stream);

// The placement a stored block holds; none for a block that counts as absent (above).
// stored_size is the size the manager reports; bytes holds what was read of it.
std::optional<TDesktop_Placement> Read_Desktop_Placement(int32_t stored_size, const std::string& bytes);

// Where a stored normal placement goes on this desktop: a top at or below the screen height
// (desktop.height) becomes 0, a left at or beyond the screen width (desktop.width) becomes 0;
// sizes stay. A placement that then meets none of the screens is moved, size kept, to the top
// left corner of the primary screen's available area.
QRect Placement_On_Screen(const QRect& stored, const QSize& desktop, const std::vector<QRect>& screens,
                          const QRect& primary_available);

}  // namespace app_shell
