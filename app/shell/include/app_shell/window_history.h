#pragma once
// The back/forward history of a tab: each entry (TStandard_History_Snapshot) records where the
// tab's window and its right-hand companion window stand: for each side a place (work, data kind,
// key; work -999 when the side has no place), the caret of its editor and, for the kinds that
// search (Englishman's 12, concordance 34), the hit list it showed, kept alive by one reference
// of the entry's own until the entry goes or gives it back on restoring.
//
// Taking a side reads the window's main pane (its work, kind and key); a main pane of kind 0
// stands for the window's content pane, and with that of kind 0 too the side has no place and the
// entry refuses (THistory_List then adds nothing). A window without a main pane records work
// -999. The caret is recorded for an editor of any kind but the Bible (3), whose key is its
// place. Restoring moves the window's main pane, then the companion's, back to their places
// (app_core::Replace_Pane_Work, without a snapshot of its own); it stops at the first pane that
// cannot move.
#include <cstdint>
#include <string>

#include "app_display/history_lists.h"

namespace app_core {
class TSearch_Hit_List;
}

namespace app_shell {

class TVLDR_Window;

inline constexpr int32_t NO_PLACE = -999;

struct THistory_Place {
  int32_t Work = NO_PLACE;
  uint8_t Kind = 0;
  int32_t Key = -1;
};

class TStandard_History_Snapshot final : public display::THistory_Snapshot {
 public:
  TStandard_History_Snapshot() = default;
  ~TStandard_History_Snapshot() override;
  TStandard_History_Snapshot(const TStandard_History_Snapshot&) = delete;
  TStandard_History_Snapshot& operator=(const TStandard_History_Snapshot&) = delete;

  // The form is the tab's window.
  void Restore(QWidget* form) override;
  bool Capture(QWidget* form) override { return Take(form); }
  bool Take(QWidget* form);
  // Fills the left side from the window; true when a place was found or the window has no main
  // pane.
  bool Take_From(TVLDR_Window* window);
  std::string Caption() const;
  static bool Keeps_Hit_List(uint8_t kind) { return kind == 12 || kind == 34; }

  THistory_Place Left, Right;
  app_core::TSearch_Hit_List* Left_Hits = nullptr;
  app_core::TSearch_Hit_List* Right_Hits = nullptr;
  uint32_t Left_Caret = 0;
  std::string Left_Caret_Text;
  uint32_t Right_Caret = 0;
  std::string Right_Caret_Text;
};

// The pane a side of the window stands for: its main pane, or its content pane while the main
// pane shows kind 0; nullptr when neither has a place.
QWidget* History_Pane(TVLDR_Window& window);

}  // namespace app_shell
