#pragma once
// Debug interfaces: a viewer walks an object's fields as a tree of text nodes. Each child node
// reads as the field's name, " = " and the value ('Record_Size = 128').
#include <cstdint>
#include <string>
#include "foundation/export.h"

namespace foundation {

class FOUNDATION_API TDebug_Interface {
 public:
  TDebug_Interface() = default;
  TDebug_Interface(const TDebug_Interface&) = delete;
  TDebug_Interface& operator=(const TDebug_Interface&) = delete;
  virtual ~TDebug_Interface();

  virtual int32_t Child_Count() = 0;
  virtual const char* Get_Text() = 0;           // NUL-terminated
  virtual void Set_Text(const char* text) = 0;  // stores a copy
  virtual void Refresh() = 0;
  // A new debug object for child index (from 0), owned by the caller, or nullptr.
  virtual TDebug_Interface* Child(int32_t index) = 0;
  // Destroys the debug object.
  virtual void Release() = 0;
  // A value kept for the viewer.
  virtual intptr_t Get_Data() = 0;
  virtual void Set_Data(intptr_t value) = 0;
};

// A leaf that holds one text and has no children.
class FOUNDATION_API TText_Debugger : public TDebug_Interface {
 public:
  TText_Debugger() = default;
  explicit TText_Debugger(std::string text) : text_(std::move(text)) {}

  int32_t Child_Count() override;          // 0
  const char* Get_Text() override;
  void Set_Text(const char* text) override;
  void Refresh() override;                 // nothing
  TDebug_Interface* Child(int32_t index) override;  // nullptr
  void Release() override;                 // delete this
  intptr_t Get_Data() override;            // 0
  void Set_Data(intptr_t value) override;  // nothing

 protected:
  std::string text_;
};

// A new text node holding the text (for building children).
FOUNDATION_API TText_Debugger* New_Text_Debugger(const std::string& text);

}  // namespace foundation
