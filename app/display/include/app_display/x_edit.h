#pragma once
// The program's one-line edits. TXEdit keeps its text whether or not its window exists: text set
// before the window is made is the window's text once it is made, and the text stays when the
// window goes. Its text is stored text (Windows-1252 bytes). TBible_Reference_Edit, the edit
// in which a Bible reference is typed, reports entering and leaving, gives a canvas for measuring
// in its font, and sizes its font to its height.
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/device_context.h"

namespace display {

class TXEdit : public QLineEdit {
 public:
  explicit TXEdit(QWidget* parent = nullptr);

  std::string Get_Text() const;
  void Set_Text(std::string_view text);
  int32_t Get_Text_Length() const;
  // Copies at most size - 1 characters and a terminating zero; answers the characters copied.
  int32_t Get_Text(char* buffer, int32_t size) const;
};

class TBible_Reference_Edit : public TXEdit {
 public:
  explicit TBible_Reference_Edit(QWidget* parent = nullptr);
  ~TBible_Reference_Edit() override;

  // Raised when the edit gets and loses the focus, before the edit's own handling.
  std::function<void(TBible_Reference_Edit&)> OnEnter;
  std::function<void(TBible_Reference_Edit&)> OnExit;

  // nullptr while the edit has no window; otherwise a device context that measures in the
  // edit's font, made on first use (the edit's to keep).
  platform::ui::DeviceContext* Canvas();
  // The height inside the frame.
  int32_t Client_Height() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Drop_Canvas();
  std::unique_ptr<platform::ui::DeviceContext> canvas_;
  platform::ui::GdiHandle canvas_font_ = nullptr;
};

}  // namespace display
