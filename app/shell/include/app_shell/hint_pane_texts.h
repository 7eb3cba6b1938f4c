#pragma once
// The pane-bound values of the hint codes ($I $K $N $P $R $?, hint_text.h) taken from the
// program's current pane (app_core::Get_Current_Pane), a pane control:
//   $I the kind name of its template's data kind (its own data kind without a template),
//   $K $P the singular and plural noun of its keys,
//   $N the full name of its reference work (nothing without one),
//   $R the reference of its window: the window's remembered pane (the pane itself when the
//      window remembers none or it is outside a window) gives its reference text, else the
//      reference text of its work, data kind and key (nothing without a work or a key); when
//      its work has a display font for the kind, the text shows in that font (kept here until
//      the next reference is asked for),
//   $? the pane's Script_Translate_Hint (command 111), which may rewrite Hint_Query_Text.
// The main window registers it while it lives; the object registers itself when made and takes
// itself back when it goes (giving back the source registered before).
#include <memory>

#include "app_shell/hint_text.h"

namespace foundation {
class TXFont;
}

namespace app_shell {

class TPane_Hint_Texts final : public THint_Pane_Texts {
 public:
  TPane_Hint_Texts();
  ~TPane_Hint_Texts() override;
  TPane_Hint_Texts(const TPane_Hint_Texts&) = delete;
  TPane_Hint_Texts& operator=(const TPane_Hint_Texts&) = delete;

  void* Current_Pane() override;
  std::string Window_Kind_Name(void* pane) override;
  std::string Key_Kind_Singular(void* pane) override;
  std::string Key_Kind_Plural(void* pane) override;
  std::string Reference_Work_Name(void* pane) override;
  std::string Reference_Text(void* pane, platform::ui::GdiHandle& font) override;
  void Rewrite_Hint_Query(void* pane) override;

 private:
  THint_Pane_Texts* before_ = nullptr;
  std::unique_ptr<foundation::TXFont> work_font_;
};

}  // namespace app_shell
