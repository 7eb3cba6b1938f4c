/*
 * Records where a document window and its right companion stand, and later takes both back there.
 * Take fills the left side from the window and the right side from the companion, Restore replays
 * them in that order, and Caption words them as text. A side whose Work is NO_PLACE has nothing to
 * restore. Hit lists are counted references, which the snapshot gives back after a successful
 * restore or in its destructor.
 */
#include "app_shell/window_history.h"

#include <stdexcept>

#include "app_core/catalogue_lookups.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/pane_replacement.h"
#include "app_core/search_hit_list.h"
#include "app_display/editor.h"
#include "app_display/virtual_editor.h"
#include "app_script/pane_control.h"
#include "app_shell/document_window.h"
#include "foundation/message_table.h"

namespace app_shell {

namespace {

constexpr uint8_t kDK_Bible = 3;

app_script::TVLDR_Control* pane_of(QWidget* widget) { return dynamic_cast<app_script::TVLDR_Control*>(widget); }

// The editor a pane shows its text in; nullptr when its content is no editor.
display::TEditor* editor_of(app_script::TVLDR_Control& pane) {
  auto* editor = dynamic_cast<display::TVirtual_Editor*>(pane.Content());
  return editor ? &editor->Editor() : nullptr;
}

// Reads one side: the pane's place and its caret. The panes keep no hit list of their own yet, so
// a side of a searching kind records none.
bool take_side(app_script::TVLDR_Control* pane, app_script::TVLDR_Control* content, THistory_Place& place,
               uint32_t& caret, std::string& caret_text, app_core::TSearch_Hit_List*& hits) {
  app_script::TVLDR_Control* read = pane;
  // A pane of kind 0 holds no work itself, so the window's document content is read in its place.
  // If that has none either, the side cannot be taken.
  if (read && read->Data_Kind == 0) read = content;
  if (!read || read->Data_Kind == 0) return false;
  place = {read->Work_Index(), read->Data_Kind, read->Key_Value()};
  caret = 0;
  caret_text.clear();
  // Caret and text are kept only for a pane showing an editor, and not for kind 3, where
  // restore_side sets no caret either.
  if (display::TEditor* editor = editor_of(*read); editor && read->Data_Kind != kDK_Bible) {
    caret = uint16_t(editor->Caret_Position());
    caret_text = read->Reference_Text;
  }
  if (hits) hits->Detach();
  hits = nullptr;
  return true;
}

// Moves the pane back to the place; false when it cannot go there.
bool restore_side(app_script::TVLDR_Control* pane, const THistory_Place& place, uint32_t caret,
                  const std::string& caret_text, app_core::TSearch_Hit_List*& hits) {
  // Having no pane or no recorded place counts as success, so an empty side does not stop a
  // restore.
  if (!pane || place.Work == NO_PLACE) return true;
  app_core::TOpen_Options options;
  options.Highlight = caret_text;
  // The options get a reference of their own. The snapshot's is released only after the
  // replacement succeeds, so a failed attempt keeps the hits.
  options.Hits = hits ? hits->Attach() : nullptr;
  if (!app_core::Replace_Pane_Work(pane, place.Work, place.Kind, place.Key, options, false)) return false;
  if (hits) {
    hits->Detach();
    hits = nullptr;
  }
  if (place.Kind != kDK_Bible)
    if (display::TEditor* editor = editor_of(*pane)) editor->Set_Caret_Position(int32_t(caret));
  return true;
}

std::string place_caption(const THistory_Place& place, app_core::TSearch_Hit_List* hits) {
  if (place.Work == NO_PLACE || place.Kind == 0) return "";
  // These two kinds are named by their search text and a fixed word, the others by their reference
  // and the name of the work.
  if (place.Kind == 12 || place.Kind == 34)
    return (hits ? hits->Query_Text() : std::string()) + " (" +
           (place.Kind == 12 ? foundation::Msg_Englishmans_193() : foundation::Msg_Concordance_254()) + ")";
  return app_core::Reference_Text_For_Kind(place.Work, place.Kind, place.Key) + " (" +
         app_core::Reference_Work_Name(place.Work) + ")";
}

}  // namespace

// Prefers the main pane and falls back on the document content; nullptr means that neither shows a
// work.
QWidget* History_Pane(TVLDR_Window& window) {
  app_script::TVLDR_Control* main = pane_of(window.Main_Pane.data());
  if (main && main->Data_Kind != 0) return main;
  app_script::TVLDR_Control* content = window.Document_Content();
  return content && content->Data_Kind != 0 ? content : nullptr;
}

TStandard_History_Snapshot::~TStandard_History_Snapshot() {
  if (Left_Hits) Left_Hits->Detach();
  if (Right_Hits) Right_Hits->Detach();
}

bool TStandard_History_Snapshot::Take_From(TVLDR_Window* window) {
  if (!window) return false;
  app_script::TVLDR_Control* main = pane_of(window->Main_Pane.data());
  if (!main) {
    // A window without a main pane still gives a valid snapshot, with an empty left side.
    Left.Work = NO_PLACE;
    return true;
  }
  return take_side(main, window->Document_Content(), Left, Left_Caret, Left_Caret_Text, Left_Hits);
}

bool TStandard_History_Snapshot::Take(QWidget* form) {
  // Cleared first, so a window without a companion does not keep the right side of an earlier
  // Take.
  Right.Work = NO_PLACE;
  auto* window = dynamic_cast<TVLDR_Window*>(form);
  if (!window) throw std::logic_error("Assertion failure in VLDRWi");
  if (!Take_From(window)) return false;
  if (TVLDR_Window* companion = window->Right_Window.data()) {
    app_script::TVLDR_Control* main = pane_of(companion->Main_Pane.data());
    if (!main) {
      Right.Work = NO_PLACE;
    } else {
      // The innermost pane below the companion's main pane.
      while (auto* inner = pane_of(main->Content())) main = inner;
      // A failing right side is just left empty, while a failing left side makes the whole Take
      // fail.
      if (!take_side(main, companion->Document_Content(), Right, Right_Caret, Right_Caret_Text, Right_Hits))
        Right.Work = NO_PLACE;
    }
  }
  return true;
}

void TStandard_History_Snapshot::Restore(QWidget* form) {
  auto* window = dynamic_cast<TVLDR_Window*>(form);
  if (!window) throw std::logic_error("Assertion failure in VLDRWi");
  if (app_script::TVLDR_Control* main = pane_of(window->Main_Pane.data()))
    if (!restore_side(main, Left, Left_Caret, Left_Caret_Text, Left_Hits)) return;
  TVLDR_Window* companion = window->Right_Window.data();
  app_script::TVLDR_Control* right = companion ? pane_of(companion->Main_Pane.data()) : nullptr;
  restore_side(right, Right, Right_Caret, Right_Caret_Text, Right_Hits);
}

std::string TStandard_History_Snapshot::Caption() const {
  const std::string left = place_caption(Left, Left_Hits), right = place_caption(Right, Right_Hits);
  return left + (left.empty() ? "" : " - ") + right;
}

}  // namespace app_shell
