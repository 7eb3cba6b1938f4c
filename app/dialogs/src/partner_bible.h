#pragma once
// The Bible side of a window that shows a pane beside a Bible: the encyclopedia, dictionary and
// lexicon windows.
#include <cstdint>

namespace display {
class TVLDR_Splitter;
}
namespace app_script {
class TVLDR_Control;
}

namespace app_dialogs {

struct TPartner_Bible {
  // The Bible pane inside the window's Bible child (the child itself when it is no combination).
  app_script::TVLDR_Control* Pane = nullptr;
  display::TVLDR_Splitter* Splitter = nullptr;
};

inline constexpr uint32_t NO_VERSE = 0xFFFFFFFFu;

// The verse of the dispatcher's current reference (cut before any "-"); NO_VERSE when none.
uint32_t Current_Verse();
// Makes the Bible child (may be nullptr) the pane's partner, linked to it by dispatch and shown at
// the verse (unless NO_VERSE); then the splitter between the two and, when the window stands
// directly in a window, the pane's editor as the focus destination.
TPartner_Bible Tie_Partner_Bible(app_script::TVLDR_Control* window, app_script::TVLDR_Control* pane,
                                 app_script::TVLDR_Control* bible, uint32_t verse);

}  // namespace app_dialogs
