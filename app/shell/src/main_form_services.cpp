// The main form's services to the core (app_core/main_form_services.h): the navigation panel's
// work lists rebuilt for a work, and the controls that open a work following its catalogue entry.
#include <QAction>
#include <QWidget>

#include "app_core/main_form_services.h"
#include "app_core/open_requests.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_shell/left_panel.h"
#include "app_shell/main_form.h"
#include "app_shell/tabbed_arrangement.h"

namespace app_shell {

namespace {

// The form's services to the core: the navigation panel's work lists rebuilt for a work, and the
// menu items and speed buttons that open a work shown or hidden with its catalogue entry.
class TForm_Services final : public app_core::TMain_Form_Services {
 public:
  explicit TForm_Services(TVLDR_Main_Form& form) : form_(form) {}
  void Refresh_Left_Panel(int32_t work) override {
    if (TTabbed_Arrangement* tabs = form_.Arrangement())
      if (tabs->Left_Panel) tabs->Left_Panel->Reference_Works_Changed(work);
  }
  void Refresh_Work_Controls(int32_t work) override { Show_Controls(work, false); }
  void Show_Work_Menu_Items(int32_t work) override { Show_Controls(work, true); }

 private:
  // Every control of the form bound to the work by its open request follows whether the work is
  // listed: hidden when it is not, shown again when it is (a button only where its toolbar shows).
  void Show_Controls(int32_t work, bool shown) {
    if (work < 0 || work >= app_core::Reference_Work_List().Count()) return;
    const bool listed = shown || app_core::Reference_Work_List().Get_Item(work)->Is_Listed();
    for (QObject* control : form_.findChildren<QObject*>()) {
      const app_core::TOpen_Request* request = app_core::Open_Request_Of(control);
      if (!request || request->Work != work) continue;
      if (auto* action = qobject_cast<QAction*>(control)) {
        action->setVisible(listed);
        continue;
      }
      auto* widget = qobject_cast<QWidget*>(control);
      if (!widget) continue;
      if (!listed) widget->hide();
      else if (widget->parentWidget() && widget->parentWidget()->isVisible()) widget->show();
    }
  }
  TVLDR_Main_Form& form_;
};

}  // namespace

void TVLDR_Main_Form::Register_Services() {
  if (services_) return;
  services_ = new TForm_Services(*this);
  app_core::Set_Main_Form_Services(services_);
}

void TVLDR_Main_Form::Unregister_Services() {
  if (!services_) return;
  if (app_core::Main_Form_Services() == services_) app_core::Set_Main_Form_Services(nullptr);
  delete static_cast<TForm_Services*>(services_);
  services_ = nullptr;
}

}  // namespace app_shell
