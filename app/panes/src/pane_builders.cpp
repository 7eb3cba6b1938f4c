/*
 * Builds popup panels, footnote panes and Bible panes for the script layer, which reaches them
 * through one object registered at start-up. A footnote pane gets its editor first, then a source
 * whose iterator is loaded and attached, and the pane finally owns that source. The same object
 * starts and releases the reference tasks.
 */
#include "app_panes/pane_builders.h"

#include <memory>

#include <QPointer>

#include "app_display/footnote_iterator.h"
#include "app_display/key_translator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/system_metrics.h"
#include "app_panes/bible_pane.h"
#include "app_panes/popup_panel.h"
#include "app_panes/reference_tasks.h"
#include "app_script/pane_control.h"

namespace app_panes {

app_script::TVLDR_Control* TPane_Builders::Create_Popup_Panel(app_script::TVLDR_Control* owner) {
  return new TPopup_Panel(owner);
}

namespace {

// The footnote pane's source, kept with the pane; the editor lets go of it before it is freed.
class Tfootnote_source final : public app_script::TPane_Data {
 public:
  Tfootnote_source(display::TVLDR_Virtual_Editor* editor, int32_t work, uint8_t kind)
      : editor_(editor), iterator_(work, kind) {}
  // The editor holds only a raw pointer to the iterator, so it is detached here, before the
  // members go. The QPointer is null if the editor was destroyed first.
  ~Tfootnote_source() override {
    if (editor_) editor_->Virtual_Editor().Set_Data_Source(nullptr);
  }
  display::TFootnote_Iterator& Iterator() { return iterator_; }

 private:
  QPointer<display::TVLDR_Virtual_Editor> editor_;
  display::TFootnote_Iterator iterator_;
};

}  // namespace

void TPane_Builders::Build_Footnote_Pane(app_script::TVLDR_Control* pane, int32_t work, uint8_t kind) {
  pane->Set_Script_Name("Footnote Pane");
  pane->Set_Caption_Height(display::System_Metric(display::SM_CYCAPTION) / 2);
  pane->Set_Caption_Visible(true);
  pane->Set_Close_Button_Visible(true);
  for (int32_t number : {0, 20, 22, 23, 109})
    pane->Bind_Command_Script(number, app_script::GLOBAL_CATEGORY, FOOTNOTE_BASE_CODE + number);
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  editor->Virtual_Editor().Set_Translator(new display::TKey_Translator);
  // Without a work the pane keeps its caption, commands and empty editor but gets no source.
  if (work < 0) return;
  auto source = std::make_unique<Tfootnote_source>(editor, work, kind);
  if (auto* face = dynamic_cast<display::TVirtual_Editor_Interface*>(&editor->Virtual_Editor()))
    source->Iterator().Set_Editor(face->Virtual_Editor());
  if (pane->Pane_Key() >= 0) source->Iterator().Load_Footnotes(uint32_t(pane->Pane_Key()));
  editor->Virtual_Editor().Set_Data_Source(&source->Iterator());
  // Moving the unique_ptr leaves the source at the same address, so the iterator pointer just
  // given to the editor stays valid.
  pane->Pane_Data = std::move(source);
}

void TPane_Builders::Add_Popup_Content(app_script::TVLDR_Control* panel, app_script::TVLDR_Control* content,
                                       uint8_t kind) {
  if (auto* popup = dynamic_cast<TPopup_Panel*>(panel))
    popup->Add_Content(content, kind);
  else
    panel->Insert_Content(content);
}

bool TPane_Builders::Build_Bible_Pane(app_script::TVLDR_Control* pane) {
  if (pane == nullptr) return false;
  // The qualification matters: an unqualified call would find this member first and recurse
  // without end.
  app_panes::Build_Bible_Pane(pane);
  return true;
}

void TPane_Builders::Release_Background_Jobs() {
  jobs_pane_ = nullptr;
  Release_Reference_Tasks();
}

void TPane_Builders::Start_Background_Jobs(app_script::TVLDR_Control* pane) {
  jobs_pane_ = pane;
  Start_Reference_Tasks();
}

namespace {
std::unique_ptr<TPane_Builders> builders;
}

void Start_Pane_Builders() {
  builders = std::make_unique<TPane_Builders>();
  app_script::Set_Pane_Builders(builders.get());
}

void Finish_Pane_Builders() {
  // The registration is cleared before the object is freed, so the script layer is not left with a
  // dangling pointer.
  app_script::Set_Pane_Builders(nullptr);
  builders.reset();
}

}  // namespace app_panes
