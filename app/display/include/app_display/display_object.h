#pragma once
// A window control placed inside displayed text: a display keeps it as an OT_Control object and
// moves it where its row is painted. The control is owned (freed with the object and when
// replaced) unless its owner takes it back with Release_Control. Shared by reference count: the
// holder is made on the first Attach; the detach that brings the count to 0 frees the object.
#include <cstdint>

#include "foundation/emancipated_object.h"

class QWidget;

namespace display {

class TDisplay_Object {
 public:
  explicit TDisplay_Object(QWidget* control = nullptr);
  virtual ~TDisplay_Object();
  TDisplay_Object(const TDisplay_Object&) = delete;
  TDisplay_Object& operator=(const TDisplay_Object&) = delete;

  foundation::TEmancipated_Object* Attach();
  // Only an attached object may be detached (std::logic_error otherwise).
  void Detach();

  virtual bool Enabled() const;
  virtual int32_t Height() const;
  virtual int32_t Left() const;
  virtual bool Marked() const { return marked_; }
  virtual int32_t Top() const;
  virtual bool Visible() const;
  virtual int32_t Width() const;
  virtual void Set_Control(QWidget* control);
  virtual void Set_Enabled(bool on);
  virtual void Set_Height(int32_t height);
  virtual void Set_Left(int32_t left);
  virtual void Set_Parent(QWidget* parent);
  virtual void Set_Marked(bool on) { marked_ = on; }
  virtual void Set_Top(int32_t top);
  virtual void Set_Visible(bool on);
  virtual void Set_Width(int32_t width);
  // Forgets the control without freeing it (its owner destroys it elsewhere).
  void Release_Control() { control_ = nullptr; }

  QWidget* Control() const { return control_; }
  int32_t Serial_Number() const { return serial_; }
  const foundation::TEmancipated_Object* Counter() const { return counter_; }

 private:
  QWidget* control_;
  foundation::TEmancipated_Object* counter_ = nullptr;
  bool marked_ = false;
  int32_t serial_;
};

}  // namespace display
