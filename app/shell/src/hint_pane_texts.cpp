// The pane-bound values of the hint codes, from the program's current pane.
#include "app_shell/hint_pane_texts.h"

#include "app_core/catalogue_lookups.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/pane_framework.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "foundation/kind_nouns.h"
#include "foundation_ui/shared_handles.h"

namespace app_shell {

namespace {

// The cast is good only for a pointer that Current_Pane returned, since that one was a
// TVLDR_Control* before it became void*.
app_script::TVLDR_Control* as_pane(void* pane) { return static_cast<app_script::TVLDR_Control*>(pane); }

// The pane whose reference the window shows: the one its window remembers, else the pane.
app_script::TVLDR_Control* reference_pane(app_script::TVLDR_Control* pane) {
  const app_core::TDocument_Window_Face* window =
      app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(pane));
  if (window != nullptr)
    if (auto* remembered = dynamic_cast<app_script::TVLDR_Control*>(window->Remembered_Pane())) return remembered;
  return pane;
}

}  // namespace

TPane_Hint_Texts::TPane_Hint_Texts() : before_(Set_Hint_Pane_Texts(this)) {}

TPane_Hint_Texts::~TPane_Hint_Texts() {
  // Only this object's own registration is taken back.
  THint_Pane_Texts* now = Set_Hint_Pane_Texts(before_);
  // If another source was registered after this one, the swap returns that source instead of this
  // object, and it is put back in place.
  if (now != this) Set_Hint_Pane_Texts(now);
}

void* TPane_Hint_Texts::Current_Pane() {
  return dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
}

std::string TPane_Hint_Texts::Window_Kind_Name(void* pane) {
  const app_script::TVLDR_Control* p = as_pane(pane);
  const app_script::TScript_Class* template_class = p->Script_Class();
  // The kind of the pane's script class goes before the pane's own, which serves when there is no
  // class.
  return foundation::Kind_Names(template_class != nullptr ? template_class->Data_Kind : p->Data_Kind);
}

std::string TPane_Hint_Texts::Key_Kind_Singular(void* pane) { return foundation::Key_Nouns(as_pane(pane)->Data_Kind); }

std::string TPane_Hint_Texts::Key_Kind_Plural(void* pane) {
  return foundation::Key_Plural_Nouns(as_pane(pane)->Data_Kind);
}

std::string TPane_Hint_Texts::Reference_Work_Name(void* pane) {
  const int32_t work = as_pane(pane)->Work_Index();
  return work >= 0 ? app_core::Reference_Work_Name(work) : std::string();
}

std::string TPane_Hint_Texts::Reference_Text(void* pane, platform::ui::GdiHandle& font) {
  // Null tells the caller that the text needs no second font. It stays null when the work index is
  // out of range or the work has no font for the kind.
  font = nullptr;
  app_script::TVLDR_Control* p = reference_pane(as_pane(pane));
  // The work's display font for the pane's kind, kept until the next reference is asked for.
  work_font_.reset();
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  if (p->Work_Index() >= 0 && p->Work_Index() < works.Count())
    if (app_core::TReference_Work_Info* entry = works.Get_Item(p->Work_Index())) {
      // The font is held in a member because just its handle is passed out. A local would free the
      // font on return, while the caller still has to use the handle.
      work_font_ = entry->Kind_Font(p->Data_Kind);
      if (work_font_) font = work_font_->Handle();
    }
  // A text stored on the pane itself wins. Otherwise the text is made from work, kind and key, and
  // a negative work or key gives an empty string.
  if (!p->Reference_Text.empty()) return p->Reference_Text;
  if (p->Work_Index() < 0 || p->Stored_Key < 0) return {};
  return app_core::Reference_Text_For_Kind(p->Work_Index(), p->Data_Kind, p->Stored_Key);
}

void TPane_Hint_Texts::Rewrite_Hint_Query(void* pane) { as_pane(pane)->Send_Translate_Hint(); }

}  // namespace app_shell
