#pragma once
// The program's toolbar: controls in named groups, laid out in a row (or a column when
// vertical) inside the toolbar's margins. Groups are named by path "parent\name" or name and
// kept in the order they were declared; a group shows only while it and its parent group are
// visible. Spacers are gaps of a given width at the end of a group.
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "app_core/program_controls.h"

namespace app_shell {

class TVLDR_Toolbar : public QWidget, public app_core::TProgram_Toolbar {
 public:
  explicit TVLDR_Toolbar(QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  void Toolbar_Group(const std::string& parent, const std::string& name) override;
  bool Set_Group_Visible(const std::string& parent, const std::string& name, bool visible) override;
  bool Group_Visible(const std::string& parent, const std::string& name) const override;
  void Add_Control(QWidget* control, const std::string& path) override;
  void Add_Spacer(const std::string& group, int32_t width) override;
  QWidget* Find_Button(app_core::TCommand_Id command) override;
  void Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void Set_Vertical(bool vertical) override;
  bool Vertical() const override { return vertical_; }
  int32_t Needed_Width() override;
  int32_t Needed_Height() override;

  // The gap a spacer of width 0 stands for.
  int32_t Group_Spacing = 8;
  // Places the controls again.
  void Renew_Layout();
  // The controls of a group in order (spacers left out); empty when there is no such group.
  std::vector<QWidget*> Group_Controls(const std::string& parent, const std::string& name) const;

 private:
  struct Entry {
    QPointer<QWidget> control;  // null for a spacer
    int32_t spacer = 0;
  };
  struct Group {
    std::string parent;
    std::string name;
    bool visible = true;
    std::vector<Entry> entries;
  };
  Group* find(const std::string& parent, const std::string& name);
  const Group* find(const std::string& parent, const std::string& name) const;
  Group* find_path(const std::string& path);
  bool shows(const Group& group) const;
  // The shown controls and spacers laid end to end: their length along the toolbar and the
  // largest size across it.
  struct Extent {
    int32_t along = 0;
    int32_t across = 0;
  };
  Extent contents_extent() const;

  std::vector<Group> groups_;
  int32_t margins_[4] = {0, 0, 0, 0};
  bool vertical_ = false;
};

}  // namespace app_shell
