#include "app_core/reference_edits.h"

namespace app_core {

namespace {
TReference_Edit_Factory* factory_ = nullptr;
}

void Set_Reference_Edit_Factory(TReference_Edit_Factory* factory) { factory_ = factory; }

bool Has_Reference_Edit_Factory() { return factory_ != nullptr; }

TReference_Edit_Face* New_Reference_Edit(TReference_Edit_Kind kind, QWidget* owner) {
  if (factory_ == nullptr) throw ENo_Reference_Edits();
  return factory_->New_Reference_Edit(kind, owner);
}

TReference_Edit_Face* As_Reference_Edit(QObject* control) { return dynamic_cast<TReference_Edit_Face*>(control); }

}  // namespace app_core
