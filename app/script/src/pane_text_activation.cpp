// What activating a place in a pane's text does (Script_Activate_Text: a double click, Enter, or
// a tag reached by a next or prior tag command), by the tag under the caret: a word opens the
// popup note inside it or shows its information, a footnote opens in the pane's popup panel, a
// word's parsing codes are decoded into the parsings pane of the popup panel, and any other tag is
// carried out as an embedded link.
#include <QWidget>

#include "app_core/control_tree.h"
#include "app_core/main_window.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/control_retirement.h"
#include "app_script/embedding_activation.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/text_activation.h"
#include "foundation/data_kinds.h"

namespace app_script {

namespace {

// The category of the "Parsings" template, whose open command shows parsing lines.
constexpr int32_t PARSINGS_TEMPLATE_CATEGORY = -55;
constexpr int32_t OPEN_COMMAND = 7;
constexpr int32_t INFORMATION_COMMAND = 67;
// What carrying out a Bible reference answers.
constexpr uint8_t OPENED_BIBLE_REFERENCE = foundation::DK_Bible;

// The paragraph part of a display position and the position of that paragraph's end.
int32_t paragraph_end(int32_t position) { return int32_t(uint32_t(position) | 0xFFFFu); }

uint8_t activate_embedding(TVLDR_Control& pane, const Ttag& tag, int32_t position, uint8_t kind, uint8_t mode,
                           bool& handled) {
  handled = false;
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (!editor) return 0;
  return Activate_Embedding(tag, editor, position, kind, mode, Window_Kind_Flags(editor), handled);
}

TTag_Activator& tag_activator() {
  static TTag_Activator activator;
  return activator;
}

uint8_t carry_out(TVLDR_Control& pane, const Ttag& tag, int32_t position, uint8_t kind, uint8_t mode, bool& handled) {
  if (tag_activator()) return tag_activator()(pane, tag, position, kind, mode, handled);
  return activate_embedding(pane, tag, position, kind, mode, handled);
}

// The text that follows the tag at the position up to the next tag or the paragraph's end.
std::string tag_text(display::TAbstract_Virtual_Editor& ve, int32_t position) {
  Ttag following{};
  int32_t next = ve.Next_Tag(position + 1, following);
  const int32_t end = paragraph_end(position);
  if (following.type == TAG_INVALID || next <= position || next > end) next = end;
  ve.Set_Selection_Range(0, position, next);
  const char* selected = ve.Get_Selection_Text(0, true);
  std::string text = selected ? selected : "";
  const int32_t caret = ve.Get_Caret_Position();
  ve.Set_Selection_Range(0, caret, caret);
  return text;
}

}  // namespace

void Set_Tag_Activator(TTag_Activator activator) { tag_activator() = std::move(activator); }

void TVLDR_Control::Activate_Text(QWidget* content) {
  auto* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(content);
  if (!editor || editor != Editor()) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  const int32_t caret = ve.Get_Caret_Position();
  int32_t distance = 0;
  Ttag tag{};
  ve.Tag_Before_Caret(distance, tag);
  const int32_t position = caret - distance;
  if (tag.type == TAG_WORDS) {
    Activate_Word(position);
    return;
  }
  ve.Set_Selection_Range(0, caret, caret);
  switch (tag.type) {
    case TAG_FOOTNOTE:
      Show_In_Popup_Panel(Pane_Key(), Subordinate() ? uint8_t(foundation::DK_Footnote) : Data_Kind, true,
                          int32_t(tag.value));
      Set_Focus_Destination(this);
      return;
    case TAG_PARSINGS: Show_Parsings(tag_text(ve, position)); return;
    default: {
      const uint8_t kind = Embedding_Activation_Kind;
      bool handled = false;
      const uint8_t opened = carry_out(*this, tag, caret, kind, kind == foundation::DK_Commentary_Verse ? 3 : 0, handled);
      if (opened == OPENED_BIBLE_REFERENCE && !handled)
        if (TVLDR_Control* bible = Find_Bible_Pane(); bible && bible->Content()) Set_Focus_Destination(bible->Content());
      return;
    }
  }
}

void TVLDR_Control::Activate_Word(int32_t position) {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (!editor) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  if (Tag_Activation_Settings().Popup_Word_Notes) {
    // The word reaches to the next word's tag or the paragraph's end; its first popup tag opens.
    const int32_t end = paragraph_end(position);
    for (int32_t at = position + 1; at <= end;) {
      Ttag tag{};
      const int32_t found = ve.Next_Tag(at, tag);
      if (tag.type == TAG_INVALID || found < at || found > end || tag.type == TAG_WORDS) break;
      if (tag.type == TAG_POPUP) {
        ve.Set_Caret_Position(found);
        bool handled = false;
        carry_out(*this, tag, found, Embedding_Activation_Kind, 0, handled);
        return;
      }
      at = found + 1;
    }
  }
  if (Tag_Activation_Settings().Information_On_Words && !app_core::Main_Window_Hidden()) {
    TScript_Cell cell = 0;
    Execute_Script(GLOBAL_CATEGORY, INFORMATION_COMMAND, this, cell);
  }
}

TVLDR_Control* TVLDR_Control::Show_Parsings(const std::string& codes) {
  TScript_Open_Record record;
  if (!Make_Parsings_Record(codes, record)) return nullptr;
  // The parsings go into the popup panel, on top of its stack.
  TVLDR_Control* owner = this;
  while (owner->Subordinate() && owner->Parent_Pane()) owner = owner->Parent_Pane();
  owner->Show_Popup_Panel(true);
  if (!owner->Popup_Panel()) return nullptr;
  TVLDR_Control* target = owner->Build_Popup_Content(record.Reference_Work, foundation::DK_Book, -1);
  record.Target = target;
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(&record);
  Execute_Script(PARSINGS_TEMPLATE_CATEGORY, OPEN_COMMAND, target, cell);
  return target;
}

}  // namespace app_script
