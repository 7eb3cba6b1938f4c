/*
 * Puts a copy on the system clipboard as plain text, RTF and the program's own format, and
 * remembers what it put there. Put_On_Clipboard does the work for both entry points:
 * Copy_To_Clipboard lets the preference choose between appending and replacing, while
 * Put_Back_Last_Copy replaces. The remembered texts are shared static state, which the next append
 * builds on. After a copy the clear command is brought up to date and the windows are notified.
 */
#include "app_core/clipboard_copy.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <stdexcept>

#include "app_core/command_state.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/passage_texts.h"
#include "app_core/preferences.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_message_carrier.h"
#include "app_core/program_status.h"
#include "app_core/rtf_merge.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_core {

// When true, the plain text is copied as it is; when false, it first goes through
// Space_After_Digits.
bool Keep_Copy_Text = false;

namespace {

constexpr const char* CRLF = "\r\n";
// The preference numbers under which "Clipboard\Confirm append" is stored, the confirmation's
// help context and its question icon.
constexpr int32_t CONFIRM_APPEND_PREFERENCE = 195;
constexpr int32_t CONFIRM_APPEND_HELP = 32000;
constexpr int32_t ICON_QUESTION = 32;

struct Tcopy_state {
  std::string clipboard_text, rtf, program_text;
};

Tcopy_state& copy_state() {
  static Tcopy_state state;
  return state;
}

// Without a GUI application object there is no clipboard to ask for, so the result is null and
// callers must test it.
QClipboard* System_Clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Every window hears of the new clipboard; without windows (no pane framework or message
// carrier yet) there is nobody to tell.
void Announce_Clipboard_Change() {
  try {
    Broadcast_Message({VLDR_MESSAGE_CLIPBOARD_CHANGE_NOTICE, 0, 0, 0});
  } catch (const ENo_Pane_Framework&) {
  } catch (const ENo_Message_Carrier&) {
  }
}

}  // namespace

// An empty result can mean that there is no clipboard or that it holds no text.
std::string Clipboard_Text() {
  QClipboard* clipboard = System_Clipboard();
  if (clipboard == nullptr) return {};
  return platform::ui::stored_text(clipboard->text());
}

namespace {

// The copy itself: appending when told (and the clipboard holds something), else replacing.
void Put_On_Clipboard(const std::string& copied, const std::string& copied_rtf, const std::string& copied_program_text,
                      bool append) {
  QClipboard* clipboard = System_Clipboard();
  // A copy that cannot be made is an error, whereas Clipboard_Text quietly returns an empty text
  // in the same case.
  if (clipboard == nullptr) throw std::runtime_error("There is no clipboard");
  TPreferences& preferences = Preferences();
  Tcopy_state& state = copy_state();
  std::string text = Keep_Copy_Text ? copied : Space_After_Digits(copied);
  std::string rtf = copied_rtf, program_text = copied_program_text;
  std::string clipboard_text;
  if (append) {
    const std::string present = Clipboard_Text();
    if (!present.empty()) {
      if (preferences.Clipboard_Confirm_Append) {
        bool ticked = false;
        const int32_t answer = Show_Message_Box(foundation::Msg_Confirm_256(), foundation::Msg_The_Clipboard_Is_Set_To_1619(),
                                                CONFIRM_APPEND_HELP, foundation::Msg_Dont_Ask_This_Question_Again_271(),
                                                true, BOX_YES_NO, ticked, ICON_QUESTION);
        // Any answer but yes leaves the clipboard and the kept texts as they were, and a ticked
        // box is not saved.
        if (answer != RESULT_YES) return;
        if (ticked) {
          preferences.Clipboard_Confirm_Append = false;
          preferences.Save_Preference(CONFIRM_APPEND_PREFERENCE);
        }
      }
      // The line break goes in only when something is present: "a" and then "b" gives "a", CRLF,
      // "b". On an empty clipboard the new text stands alone.
      text = CRLF + text;
    }
    clipboard_text = present + text;
    if (!text.empty() && preferences.Clipboard_Message) Message_Box(foundation::Msg_Append_To_Clipboard_Complete_243(), 0);
    // The earlier RTF and program text come from the kept state, not from the clipboard. After
    // Clear_Copy_State these two start afresh, even in an append.
    if (!state.rtf.empty()) rtf = Merge_RTF(state.rtf, rtf);
    if (!state.program_text.empty()) program_text = state.program_text + CRLF + program_text;
  } else {
    clipboard_text = text;
    if (!text.empty() && preferences.Clipboard_Message) Message_Box(foundation::Msg_Copy_To_Clipboard_Complete_244(), 0);
  }
  // The clipboard takes ownership of this object in setMimeData, so it must not be deleted here.
  auto* data = new QMimeData;
  data->setText(platform::ui::toolkit_text(clipboard_text));
  if (!rtf.empty()) data->setData("text/rtf", QByteArray(rtf.data(), qsizetype(rtf.size())));
  if (!program_text.empty())
    data->setData(PROGRAM_CLIPBOARD_FORMAT, QByteArray(program_text.data(), qsizetype(program_text.size())));
  clipboard->setMimeData(data);
  // Read back instead of taken from clipboard_text, so the kept text has the form that
  // Clipboard_Text returns.
  state.clipboard_text = Clipboard_Text();
  state.rtf = rtf;
  state.program_text = program_text;
  // The kept texts are stored before this point, so a window that handles the notice already finds
  // the new ones.
  Update_Clear_State();
  ++Program_Status_Values().Clipboard_Count;
  Announce_Clipboard_Change();
}

}  // namespace

void Copy_To_Clipboard(const std::string& copied, const std::string& copied_rtf, const std::string& copied_program_text) {
  Put_On_Clipboard(copied, copied_rtf, copied_program_text, Preferences().Clipboard_Append);
}

// Replaces instead of appending, since an append would double a text that is still on the
// clipboard. Returns false when no text is kept.
bool Put_Back_Last_Copy() {
  // Copies of the kept texts: the copy replaces them.
  const Tcopy_state kept = copy_state();
  if (kept.clipboard_text.empty()) return false;
  Put_On_Clipboard(kept.clipboard_text, kept.rtf, kept.program_text, false);
  return true;
}

// These references point into the shared state, so their contents change with the next copy; take
// a copy to hold on to a text.
const std::string& Last_Clipboard_Text() { return copy_state().clipboard_text; }
const std::string& Last_Copy_RTF() { return copy_state().rtf; }
const std::string& Last_Copy_Program_Text() { return copy_state().program_text; }
void Clear_Copy_State() { copy_state() = Tcopy_state{}; }

}  // namespace app_core
