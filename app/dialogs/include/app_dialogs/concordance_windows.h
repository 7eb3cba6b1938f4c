#pragma once
// The concordance windows: the "Concordance Window" (category -48, base code 23500) lists every
// place of a word or phrase in a Bible; the "Englishmans Window" (category -49, base code 24000)
// every verse of the KJV where a word of one Strong's number stands. Both fill their window with a
// Search Results Pane holding a search box; in the classic arrangement a combination pane beside
// it (behind a splitter) follows the selected hit, in the tabbed one the first hit opens in a pane
// of its own. Command 156 (Ctrl+W, Escape) asks for another word and fills the window again. Asked
// for its reference info (command 60), a window answers with the keys of its hits.
//
// The word searched last is kept for the run, one for each template, and preset when a dialog next
// asks.
#include <QPointer>
#include <cstdint>
#include <string>

#include "app_panes/pane_template.h"
#include "app_script/execute_script.h"
#include "app_script/script_control.h"

class QWidget;

namespace display {
class TVLDR_Splitter;
}
namespace app_core {
class TSearch_Hit_List;
}
namespace app_script {
class TVLDR_Control;
}

namespace app_dialogs {

inline constexpr int32_t CONCORDANCE_BASE_CODE = 23500;
inline constexpr int32_t ENGLISHMANS_BASE_CODE = 24000;
inline constexpr int32_t CONCORDANCE_NEW_WORD = 156;
inline constexpr int32_t CONCORDANCE_WINDOW_KIND = 12, ENGLISHMANS_WINDOW_KIND = 13;

// The words kept for the run.
std::string& Concordance_Word();
std::string& Englishmans_Word();

// A window's parts, in order: the results pane, the classic arrangement's combination pane and its
// splitter (both nullptr in the tabbed one).
class TConcordance_Data final : public app_script::TPane_Data {
 public:
  QPointer<app_script::TVLDR_Control> Results_Pane;
  QPointer<app_script::TVLDR_Control> Bible_Pane;
  QPointer<display::TVLDR_Splitter> Splitter;
};
TConcordance_Data* Concordance_Data(app_script::TVLDR_Control* window);

// Script_Open of the two templates (record nullptr: none); the window pane, nullptr when nothing
// opened (a cancelled dialog, a failed search, no window).
app_script::TVLDR_Control* Open_Concordance(app_script::TScript_Open_Record* record);
app_script::TVLDR_Control* Open_Englishmans(app_script::TScript_Open_Record* record);

// The hits a window lists (nullptr none) and the caption of its results pane.
app_core::TSearch_Hit_List* Concordance_Hits(app_script::TVLDR_Control* window);
std::string Concordance_Caption(app_script::TVLDR_Control* window);

class TConcordance_Template final : public app_panes::TPane_Template {
 public:
  // Englishmans: the Englishman's window, else the concordance window.
  explicit TConcordance_Template(bool englishmans);

 protected:
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;

 private:
  bool englishmans_;
};

// Makes the two executors those of their categories, and the global commands 219 (open a
// concordance window) and 231 (open the Englishman's window for the Strong's number of the
// dispatcher's lexicon text) theirs; Finish takes them back.
void Start_Concordance_Windows();
void Finish_Concordance_Windows();

}  // namespace app_dialogs
