/*
 * Wraps one QWidget that the object owns and passes reads and changes of its place, size,
 * visibility and enabled state straight through, keeping no copy of them. Without a widget, reads
 * give 0 or false and changes do nothing, so what is set before Set_Control is lost. The first
 * Attach creates the counter that later Attach and Detach calls share, so Detach must follow an
 * Attach.
 */
#include "app_display/display_object.h"

#include <QWidget>
#include <stdexcept>

#include "foundation/utility_numbers.h"

namespace display {

TDisplay_Object::TDisplay_Object(QWidget* control)
    : control_(control), serial_(foundation::utility::Next_Serial_Number()) {}

// Deleting a QWidget also takes it out of its parent, so this works after Set_Parent too.
TDisplay_Object::~TDisplay_Object() { delete control_; }

foundation::TEmancipated_Object* TDisplay_Object::Attach() {
  if (!counter_) counter_ = new foundation::TEmancipated_Object;
  return counter_->Attach(" in TDisplay_Object.Attach");
}

void TDisplay_Object::Detach() {
  if (!counter_) throw std::logic_error("TDisplay_Object.Detach of an object that was never attached");
  counter_->Detach(this, " in TDisplay_Object.Detach");
}

bool TDisplay_Object::Enabled() const { return control_ && control_->isEnabled(); }
int32_t TDisplay_Object::Height() const { return control_ ? control_->height() : 0; }
int32_t TDisplay_Object::Left() const { return control_ ? control_->x() : 0; }
int32_t TDisplay_Object::Top() const { return control_ ? control_->y() : 0; }
bool TDisplay_Object::Visible() const { return control_ && control_->isVisible(); }
int32_t TDisplay_Object::Width() const { return control_ ? control_->width() : 0; }

void TDisplay_Object::Set_Control(QWidget* control) {
  // Without this test, setting the same widget again would delete it and keep a pointer to it.
  if (control == control_) return;
  delete control_;
  control_ = control;
}

void TDisplay_Object::Set_Enabled(bool on) {
  if (control_) control_->setEnabled(on);
}

void TDisplay_Object::Set_Height(int32_t height) {
  if (control_) control_->resize(control_->width(), height);
}

void TDisplay_Object::Set_Left(int32_t left) {
  if (!control_) return;
  control_->move(left, control_->y());
  control_->update();
}

void TDisplay_Object::Set_Parent(QWidget* parent) {
  if (control_) control_->setParent(parent);
}

void TDisplay_Object::Set_Top(int32_t top) {
  if (!control_) return;
  control_->move(control_->x(), top);
  control_->update();
}

void TDisplay_Object::Set_Visible(bool on) {
  if (control_) control_->setVisible(on);
}

void TDisplay_Object::Set_Width(int32_t width) {
  if (control_) control_->resize(width, control_->height());
}

}  // namespace display
