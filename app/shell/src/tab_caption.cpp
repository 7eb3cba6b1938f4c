#include "app_shell/tab_caption.h"

#include <QWidget>

#include "app_core/control_tree.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/fake_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "foundation/message_table.h"
#include "foundation_ui/shared_handles.h"

namespace app_shell {

namespace {

constexpr uint8_t DK_Englishmans = 12;
constexpr uint8_t DK_Concordance = 34;

app_core::TReference_Work_Info* work_entry(int32_t work) {
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  if (work < 0 || work >= works.Count()) return nullptr;
  return works.Get_Item(work);
}

// The reference in the work's display font for the kind, when the work has one.
std::string in_display_font(int32_t work, uint8_t kind, const std::string& reference) {
  app_core::TReference_Work_Info* entry = work_entry(work);
  if (entry == nullptr) return reference;
  std::unique_ptr<foundation::TXFont> font = entry->Kind_Font(kind);
  if (!font) return reference;
  return "<font face=\"" + font->Font().name() + "\">" + reference + "</font>";
}

// Whether the pane's parent is a pane holding more than one pane. A pane put away (a Bible
// window's hidden study-note pane) is not counted: the tab shows the panes that stand there. A
// group of panes (a multipane Bible window) counts only its own panes, not the study notes below
// them: one Bible there is captioned with its own name.
bool among_several_panes(const app_script::TVLDR_Control& pane) {
  const app_script::TVLDR_Control* parent = pane.Parent_Pane();
  if (parent == nullptr) return false;
  if (parent->Multipane()) return parent->Child_Pane_Count() > 1;
  int32_t panes = 0;
  for (const QObject* child : parent->children())
    if (auto* widget = qobject_cast<const QWidget*>(child);
        widget != nullptr && !widget->isHidden() && app_core::Is_Pane(widget))
      ++panes;
  return panes > 1;
}

// The key of the editor's current position: its caret's, as it stands now (the key the pane last
// sent on may lag behind it); -1 for an editor that shows a stand-in text (the pane's own reference
// text names it) or none.
int32_t editor_key(app_script::TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor& ve = pane.Editor()->Virtual_Editor();
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  if (source == nullptr || dynamic_cast<display::TFake_Iterator*>(source) != nullptr) return -1;
  const uint32_t key = ve.Get_Caret_Key();
  return key == 0xFFFFFFFFu ? -1 : int32_t(key);
}

// The content pane of the document window that holds the pane; nullptr when none.
app_script::TVLDR_Control* window_content_pane(const app_script::TVLDR_Control& pane) {
  QWidget* window = app_core::Find_Owner_Window(&pane);
  if (window == nullptr) return nullptr;
  return dynamic_cast<app_script::TVLDR_Control*>(app_core::Window_Content_Control(window));
}

}  // namespace

std::string Shorten_Tab_Reference(const std::string& reference, int32_t limit) {
  std::string out;
  int32_t counted = 0;
  size_t last_kept = std::string::npos;
  bool dropped = false;
  for (size_t i = 0; i < reference.size();) {
    if (reference[i] == '<') {
      const size_t close = reference.find('>', i);
      const size_t end = close == std::string::npos ? reference.size() : close + 1;
      out.append(reference, i, end - i);
      i = end;
      continue;
    }
    ++counted;
    if (counted < limit) {
      last_kept = out.size();
      out += reference[i];
    } else {
      dropped = true;
    }
    ++i;
  }
  if (dropped && last_kept != std::string::npos) {
    out.erase(last_kept, 1);
    out += "...";
  }
  return out;
}

std::string Tab_Kind_Group(int32_t kind) {
  switch (kind) {
    case 3:
    case 32:
      return "Bible";
    case 5:
      return "Book";
    case 6:
    case 7:
    case 8:
    case 9:
      return "Commentary";
    case 11:
      return "Topic";
    case 21:
    case 22:
    case 23:
    case 24:
    case 27:
    case 30:
    case 31:
      return "Media";
    default:
      return "Greek/Hebrew";
  }
}

std::string Tab_Caption_Text(QWidget* widget, int32_t max_chars) {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget);
  if (pane == nullptr) return {};
  std::string reference, work_name;
  bool work_name_set = false;
  int32_t group_kind = pane->Data_Kind;
  if (pane->Editor() != nullptr) {
    // An editor: the key text of its current position in the pane's work and kind.
    const int32_t work = pane->Work_Index();
    if (work < 0) return {};
    const int32_t key = editor_key(*pane);
    reference = key >= 0 ? app_core::Reference_Text_For_Kind(work, pane->Data_Kind, key) : pane->Reference_Text;
    reference = in_display_font(work, pane->Data_Kind, reference);
  } else {
    // The pane's open record, or its window's content pane's when the pane's kind is none.
    const app_script::TVLDR_Control* record = pane;
    if (record->Data_Kind == 0)
      if (const app_script::TVLDR_Control* content = window_content_pane(*pane)) record = content;
    group_kind = record->Data_Kind;
    if (record->Data_Kind == DK_Concordance) {
      work_name = foundation::Msg_Concordance_254();
      work_name_set = true;
      if (const app_script::TVLDR_Control* content = window_content_pane(*pane)) reference = content->Reference_Text;
    } else if (record->Data_Kind == DK_Englishmans) {
      work_name = foundation::Msg_Englishmans_193();
      work_name_set = true;
      reference = pane->Reference_Text;
    } else if (record->Work_Index() >= 0) {
      const int32_t key = record->Pane_Key();
      reference = key == -1 ? pane->Reference_Text
                            : app_core::Reference_Text_For_Kind(record->Work_Index(), record->Data_Kind, key);
      reference = in_display_font(record->Work_Index(), record->Data_Kind, reference);
    }
  }
  if (!work_name_set) {
    if (among_several_panes(*pane)) {
      work_name = foundation::Msg_Multi_1578();
    } else if (app_core::TReference_Work_Info* entry = work_entry(pane->Work_Index())) {
      work_name = entry->Short_Name();
    }
  }
  const int32_t limit = max_chars < 0 ? app_core::Preferences().UI_Tab_Max_Characters + 5 : max_chars;
  reference = Shorten_Tab_Reference(reference, limit);
  const std::string editing = pane->Is_Editing() ? foundation::Msg_Editing_1617() + " " : std::string();
  return foundation::Substitute_4(app_core::Preferences().UI_Tab_Text_Format, editing, reference, work_name,
                                  Tab_Kind_Group(group_kind));
}

}  // namespace app_shell
