#include "app_shell/document_window.h"

#include <QResizeEvent>
#include <vector>

#include "app_script/script_class.h"
#include "app_shell/window_list.h"
#include "foundation/message_log.h"

namespace app_shell {

namespace {

bool read_count(const std::string& stream, size_t& at, int32_t& count) {
  if (at > stream.size() || stream.size() - at < 4) return false;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(stream[at + size_t(i)]);
  count = int32_t(v);
  at += 4;
  return true;
}

// A record's fields and its pane, applied once the whole stream has been read.
struct Tread_pane {
  app_script::TVLDR_Control* pane;
  app_script::TPane_Layout_Record record;
};

void give_record(app_script::TVLDR_Control& pane, const app_script::TPane_Layout_Record& record) {
  pane.Data_Kind = uint8_t(record.Data_Kind);
  pane.Stored_Key = record.Key;
  pane.Category_Index = record.Category;
  pane.Layout_Text = record.Layout_Text;
  pane.Reference_Text = record.Reference_Text;
}

}  // namespace

TVLDR_Window::TVLDR_Window(QWidget* parent) : QWidget(parent), root_(new app_script::TVLDR_Control(this)) {
  resize(640, 480);
  root_->setGeometry(rect());
  root_->show();
  Window_List().Add(root_);
}

TVLDR_Window::~TVLDR_Window() { Window_List().Remove(root_); }

void TVLDR_Window::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  root_->setGeometry(0, 0, event->size().width(), event->size().height());
}

void TVLDR_Window::Write_Layout(std::string& stream) const {
  const int32_t count = root_->Child_Pane_Count();
  const uint32_t v = uint32_t(count);
  const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
  stream.append(bytes, 4);
  for (int32_t i = 0; i < count; ++i) root_->Child_Pane(i)->Write_Pane_Layout(stream);
  root_->Write_Pane_Layout(stream);
}

bool TVLDR_Window::Read_Layout(const std::string& stream) {
  size_t at = 0;
  int32_t count = 0;
  std::vector<Tread_pane> made;
  auto fail = [&] {
    for (auto it = made.rbegin(); it != made.rend(); ++it) delete it->pane;
    foundation::Log_Message("Damaged window layout; default layout kept", foundation::LOG_Errors);
    foundation::Log_Outdent();
    root_->Renew_Constraints();
    return false;
  };
  // A window holds at most a grid of panes; a larger count is damage, never an allocation.
  if (!read_count(stream, at, count) || count < 0 || count > 64) return fail();
  for (int32_t i = 0; i < count; ++i) {
    // The head first: it names the work and template the pane is made for.
    app_script::TPane_Layout_Record head;
    size_t peek = at;
    if (!app_script::TVLDR_Control::Read_Pane_Layout(stream, peek, 0, head)) return fail();
    app_script::TVLDR_Control* pane = root_->Add_Editor_Child(head.Work, "");
    const int32_t template_index = app_script::Script_Class_List().Find_Base_Code(head.Template_Base);
    if (head.Template_Base != 0 && template_index > 0)
      pane->Set_Script_Name(app_script::Script_Class_List().Get_Item(template_index)->Name);
    made.push_back({pane, {}});
    if (!pane->Read_Layout(stream, at, made.back().record)) return fail();
  }
  app_script::TPane_Layout_Record root_record;
  if (!root_->Read_Layout(stream, at, root_record)) return fail();
  for (Tread_pane& read : made) {
    give_record(*read.pane, read.record);
    read.pane->Apply_Child_Bounds(read.record);
  }
  give_record(*root_, root_record);
  root_->Apply_Child_Bounds(root_record);
  return true;
}

}  // namespace app_shell
