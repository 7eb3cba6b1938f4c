#pragma once
// A lesson check box: a square check box laid into rendered text that keeps the tag (type,
// value, offset, reference-work id) it was made for, so that its click can find its place in the
// text again. Made by the program's render interface; the display object that holds it frees it.
#include <QCheckBox>

#include "app_display/vldr_render_interface.h"

namespace display {

class TVLDR_Check_Box final : public QCheckBox, public TTag_Carrier {
 public:
  explicit TVLDR_Check_Box(const Ttag& tag) : tag_(tag) {}
  Ttag Carried_Tag() const override { return tag_; }

 private:
  Ttag tag_;
};

}  // namespace display
