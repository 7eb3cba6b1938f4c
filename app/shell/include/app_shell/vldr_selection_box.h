#pragma once
// The selection box of a template's work and key boxes: a drop-down list of entries (stored text),
// one of them selected, that tells the pane bound to it when the user picks another entry. The
// controls that step to the next and previous entry follow the flags the pane sets.
#include <QComboBox>

#include "app_script/reference_boxes.h"

namespace app_shell {

class TVLDR_Selection_Box : public QComboBox, public app_script::TReference_Box {
 public:
  explicit TVLDR_Selection_Box(QWidget* parent = nullptr);

  std::string Box_Text() const override;
  void Set_Box_Text(const std::string& text) override;
  // The selected entry's index stands for the key.
  int32_t Box_Key() const override { return Get_Item_Index(); }
  void Set_Box_Key(int32_t key) override { Set_Item_Index(key); }

  bool Is_Selection_Box() const override { return true; }
  int32_t Get_Item_Index() const override { return currentIndex(); }
  void Set_Item_Index(int32_t index) override;
  std::string Get_Item_Text(int32_t index) const override;
  int32_t Item_Count() const override { return count(); }
  int32_t Index_Of(const std::string& text) const override;
  // The entries become the texts given; none is selected.
  void Set_Source(const std::vector<std::string>& texts) override;

  void Set_Box_Enabled(bool enabled) override { setEnabled(enabled); }
  bool Box_Enabled() const override { return isEnabled(); }
  void Enable_Next_Controls(bool enabled) override { next_enabled_ = enabled; }
  void Enable_Previous_Controls(bool enabled) override { previous_enabled_ = enabled; }
  bool Next_Controls_Enabled() const override { return next_enabled_; }
  bool Previous_Controls_Enabled() const override { return previous_enabled_; }
  bool Box_Has_Focus() const override { return hasFocus(); }

 private:
  bool next_enabled_ = true;
  bool previous_enabled_ = true;
  // Set while the pane, not the user, changes the selection.
  bool setting_ = false;
};

}  // namespace app_shell
