// The groups of command states a pane sets from what its content is and can do: editing,
// navigation, content, the tags around a position, auto-tagging, Bible insertion, embeddings and
// the bookmark command. Every state goes through Enable_Command (category -1), so it lands in the
// pane's tools list and reaches the shared menus and toolbars while the pane is the focused one.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <exception>

#include "app_core/section_text.h"
#include "app_core/validation_logger.h"
#include "app_core/command_state.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/note_edit_commands.h"
#include "app_script/pane_control.h"

namespace app_script {

namespace {

// The commands of these groups, by number.
enum : int32_t {
  kNext_Embedding = 45,
  kPrior_Embedding = 46,
  kNext_Like_Embedding = 47,
  kPrior_Like_Embedding = 48,
  kNext_Bible_Reference = 49,
  kPrior_Bible_Reference = 50,
  kSave_Source = 52,
  kNext_Strongs_Reference = 65,
  kPrior_Strongs_Reference = 66,
  kNext_Reference = 27,
  kPrevious_Reference = 28,
  kToggle_Auto_Tag = 114,
  kInsert_Bible = 115,
  kInsert_Text_Type = 116,
  kDelete_Key = 117,
  kChange_Key_Reference = 118,
  kEdit_Text = 140,
  kAdd_Bookmark = 241,
  kContent_Global = 249,
  kView_Source_Global = 263,
};

// The commands a writable editor enables and any other content disables, in the order they are
// set.
constexpr int32_t kWritable_Commands[] = {123, 124, 125, 126, 127, 132, 133, 128, 131,
                                          119, 120, kView_Source_Global, 136, 137, 138, 130, 129};
// The commands that need a work the pane may change through an editor with a data source.
constexpr int32_t kContent_Commands[] = {kEdit_Text, kDelete_Key, kChange_Key_Reference, kSave_Source,
                                         kContent_Global};

bool work_read_only(int32_t work) {
  if (work < 0) return false;
  try {
    const app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(work);
    return entry && entry->Is_Read_Only();
  } catch (const std::exception&) {
    return false;
  }
}

bool work_valid(int32_t work) {
  if (work < 0) return false;
  try {
    return app_core::Reference_Work_List().Get_Item(work) != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

display::TText_Section_Iterator* section_source(display::TVLDR_Virtual_Editor* editor) {
  if (editor == nullptr) return nullptr;
  return dynamic_cast<display::TText_Section_Iterator*>(editor->Virtual_Editor().Get_Data_Source());
}

// The editor's caret as a position of its data source and an offset in the paragraph.
void caret_of(display::TVLDR_Virtual_Editor* editor, Titerator_position& position, uint32_t& offset) {
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  ve.Get_Caret_Paragraph_Key(position);
  offset = uint32_t(ve.Get_Caret_Position()) & 0xFFFF;
}

}  // namespace

bool TVLDR_Control::Has_Writable_Editor() const {
  display::TVLDR_Virtual_Editor* editor = Editor();
  return editor != nullptr && !editor->Virtual_Editor().Get_Read_Only();
}

void TVLDR_Control::Enable_Global(int32_t number, bool enabled) {
  Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, number), enabled);
}

void TVLDR_Control::Update_Editing_Commands(bool enabled) {
  const bool key_commands = enabled && !work_read_only(Work_Index());
  Enable_Global(kDelete_Key, key_commands);
  Enable_Global(kChange_Key_Reference, key_commands);
  const bool writable = Has_Writable_Editor();
  for (int32_t number : kWritable_Commands) Enable_Global(number, writable);
  Update_Bible_Insert_Commands();
}

void TVLDR_Control::Update_Bible_Insert_Commands() {
  if (!Has_Writable_Editor()) return;
  // The selected text as shown (a note being edited has no source for the editor's own selection
  // text to come from).
  display::TAbstract_Virtual_Editor& ve = Editor()->Virtual_Editor();
  const int32_t start = ve.Selection_Start_Offset(0), end = ve.Selection_End_Offset(0);
  const std::string text = start >= 0 && end > start ? Editor_Plain_Text(ve, start, end) : std::string();
  Enable_Global(kInsert_Bible, !text.empty() && !Has_Markup() && app_core::Is_Valid_Bible_Tag(text));
  // The editor gives a text type to the text the user selected; without a selection it has none to
  // give it to.
  Enable_Global(kInsert_Text_Type, ve.Selection_Start_Offset(0) != ve.Selection_End_Offset(0));
}

void TVLDR_Control::Update_Navigation_Commands(bool enabled, bool keep_navigation) {
  if (!keep_navigation) {
    Enable_Global(kPrevious_Reference, false);
    Enable_Global(kNext_Reference, false);
  }
  Update_Editing_Commands(enabled);
  Update_Paste_Commands();
}

void TVLDR_Control::Update_Paste_Commands() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  app_core::Enable_Paste_Commands(data != nullptr && data->hasText() && Is_Editing());
}

void TVLDR_Control::Update_Auto_Tag_Command() {
  Check_Command(Make_Script_Id(GLOBAL_CATEGORY, kToggle_Auto_Tag), app_core::Preferences().Commentary_SN_Auto_Tag);
  Enable_Global(kToggle_Auto_Tag, Has_Writable_Editor());
}

void TVLDR_Control::Update_Content_Commands() {
  if (Content() == nullptr) {
    for (int32_t number : kContent_Commands) Enable_Global(number, false);
    return;
  }
  display::TVLDR_Virtual_Editor* editor = Editor();
  const bool allowed = work_valid(Work_Index()) && editor != nullptr &&
                       editor->Virtual_Editor().Get_Data_Source() != nullptr && !work_read_only(Work_Index());
  for (int32_t number : kContent_Commands) Enable_Global(number, allowed);
}

void TVLDR_Control::Update_Tag_Commands(const Titerator_position& position, uint32_t offset, Ttag_type type) {
  display::TText_Section_Iterator* source = section_source(Editor());
  if (source == nullptr) return;
  auto pair = [&](int32_t next, int32_t prior, Ttag_type kind) {
    Enable_Global(next, source->Has_Next_Embedding(position, offset, kind));
    Enable_Global(prior, source->Has_Previous_Embedding(position, offset, kind));
  };
  pair(kNext_Like_Embedding, kPrior_Like_Embedding, type);
  pair(kNext_Embedding, kPrior_Embedding, TAG_ANY);
  pair(kNext_Strongs_Reference, kPrior_Strongs_Reference, TAG_STRONGS_NUM);
  pair(kNext_Bible_Reference, kPrior_Bible_Reference, TAG_VERSES);
}

void TVLDR_Control::Update_Tag_Commands_At_Caret() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (section_source(editor) == nullptr) return;
  Titerator_position position;
  uint32_t offset = 0;
  caret_of(editor, position, offset);
  Update_Tag_Commands(position, offset, TAG_VERSES);
}

void TVLDR_Control::Disable_Tag_Commands() {
  for (int32_t number : {kNext_Like_Embedding, kPrior_Like_Embedding, kNext_Embedding, kPrior_Embedding,
                         kNext_Bible_Reference, kPrior_Bible_Reference})
    Enable_Global(number, false);
}

void TVLDR_Control::Update_Embedding_Commands(QWidget* content) {
  if (auto* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(content)) {
    if (editor->Virtual_Editor().Get_Data_Source() == nullptr) {
      Disable_Tag_Commands();
    } else if (display::TText_Section_Iterator* source = section_source(editor)) {
      Titerator_position position;
      uint32_t offset = 0;
      caret_of(editor, position, offset);
      Enable_Global(kNext_Embedding, source->Has_Next_Embedding(position, offset, TAG_ANY));
      Enable_Global(kPrior_Embedding, source->Has_Previous_Embedding(position, offset, TAG_ANY));
      Enable_Global(kNext_Bible_Reference, source->Has_Next_Embedding(position, offset, TAG_VERSES));
      Enable_Global(kPrior_Bible_Reference, source->Has_Previous_Embedding(position, offset, TAG_VERSES));
    }
  }
  Update_Content_Commands();
  if (Flags & PANE_FOCUSED) Update_Bookmark_Command();
}

void TVLDR_Control::Update_Bookmark_Command() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) {
    Enable_Global(kAdd_Bookmark, false);
    return;
  }
  display::TGeneric_Iterator* source = editor->Virtual_Editor().Get_Data_Source();
  if (source == nullptr) return;
  if (dynamic_cast<display::TText_Section_Iterator*>(source) != nullptr)
    Enable_Global(kAdd_Bookmark, !Is_Editing());
  else
    app_core::Broadcast_Command({GLOBAL_CATEGORY, kAdd_Bookmark}, false, nullptr, true);
}

}  // namespace app_script
