// Tool groups: paths, hiding, layout with spacing, distribution of free width, scaling and the
// removal of spacers.
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "app_shell/speed_button.h"
#include "app_shell/tool_groups.h"
#include "app_shell/toolbar.h"
#include "command_frame_fixture.h"

namespace {

using app_shell::TTool_Group_List;

class Tool_Groups_Test : public command_frame_test::Command_Frame_Test {
 protected:
  void SetUp() override {
    Command_Frame_Test::SetUp();
    toolbar = new app_shell::TVLDR_Toolbar(frame->Tool_Panel());
    root = toolbar->Root_Group();
  }
  void TearDown() override {
    delete toolbar;
    Command_Frame_Test::TearDown();
  }
  QWidget* control(int32_t width, int32_t height) {
    auto* edit = new QLineEdit(frame->Tool_Panel());
    edit->resize(width, height);
    return edit;
  }
  size_t group_count(const TTool_Group_List* group) {
    size_t n = 0;
    for (const TTool_Group_List::Item& item : group->Items())
      if (item.Group != nullptr) n += 1 + group_count(item.Group);
    return n;
  }
  app_shell::TVLDR_Toolbar* toolbar = nullptr;
  TTool_Group_List* root = nullptr;
};

// A missing middle component is made with the rest; a lookup never makes a group; letter case
// does not matter.
TEST_F(Tool_Groups_Test, PathsMakeEveryMissingGroupAndLookupsMakeNone) {
  TTool_Group_List* top = root->Make_Group_Path("Search");
  TTool_Group_List* leaf = root->Make_Group_Path("Search\\Words\\Greek");
  EXPECT_EQ(group_count(root), 3u);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->Group_Name, "greek");
  EXPECT_EQ(leaf->Parent_Group->Group_Name, "words");
  EXPECT_EQ(leaf->Parent_Group->Parent_Group, top);
  EXPECT_TRUE(leaf->Group_Visible);

  const struct {
    std::string path;
    TTool_Group_List* found;
  } rows[] = {
      {"search\\words\\greek", leaf}, {"SEARCH\\Words\\GREEK", leaf}, {"sEaRcH", top},
      {"Search\\Hebrew\\Greek", nullptr}, {"Greek", nullptr},
  };
  for (const auto& row : rows) EXPECT_EQ(root->Find_Group_By_Path(row.path), row.found) << row.path;
  EXPECT_EQ(group_count(root), 3u);
  EXPECT_EQ(root->Find_Group_By_Name("GREEK"), leaf);
  EXPECT_EQ(root->Make_Group_Path("SEARCH\\words"), leaf->Parent_Group);
  EXPECT_EQ(group_count(root), 3u);
}

// A hidden group hides its controls but the toolbar keeps its height; its width is given up.
TEST_F(Tool_Groups_Test, HiddenGroupKeepsTheToolbarsHeight) {
  app_shell::Toolbar_Group(toolbar, "", "Tall");
  app_shell::Toolbar_Group(toolbar, "", "Short");
  QWidget* tall = control(40, 30);
  QWidget* low = control(50, 20);
  app_shell::Add_Toolbar_Control(toolbar, tall, "Tall");
  app_shell::Add_Toolbar_Control(toolbar, low, "Short");
  toolbar->Relayout();
  EXPECT_EQ(toolbar->height(), 30);
  EXPECT_EQ(toolbar->width(), 90);
  ASSERT_TRUE(toolbar->Set_Group_Visible("", "tall", false));
  toolbar->Relayout();
  EXPECT_EQ(toolbar->height(), 30);
  EXPECT_EQ(toolbar->width(), 50);
  EXPECT_TRUE(tall->isHidden());
  EXPECT_FALSE(low->isHidden());
  EXPECT_EQ(low->x(), 0);
}

// Sub-groups with content are followed by the spacing, but not the last one; an empty group and
// an invisible spacer take no room.
TEST_F(Tool_Groups_Test, LayoutTakesBackTrailingSpacing) {
  root->Spacing = 4;
  root->Margin_Left = 2;
  root->Margin_Right = 3;
  TTool_Group_List* first = root->Make_Group_Path("first");
  TTool_Group_List* second = root->Make_Group_Path("second");
  root->Make_Group_Path("empty");
  first->Add(control(20, 10));
  auto* gap = new app_shell::TSpacer(toolbar);
  gap->Width = gap->Height = 8;
  gap->Spacer_Visible = false;
  first->Add(gap);
  QWidget* c = control(30, 12);
  second->Add(c);
  root->Layout();
  EXPECT_EQ(root->Content_Width, 2 + 20 + 4 + 30 + 3);
  EXPECT_EQ(c->x(), 2 + 20 + 4);
  EXPECT_EQ(root->Content_Height, 12);
}

// Two stretchable groups share 600 free pixels: 300 each; their plain controls take what the
// speed buttons leave.
TEST_F(Tool_Groups_Test, StretchableGroupsShareTheFreeWidth) {
  TTool_Group_List* left = root->Make_Group_Path("left");
  TTool_Group_List* right = root->Make_Group_Path("right");
  left->Stretch = true;
  right->Stretch = true;
  QWidget* left_edit = control(50, 20);
  auto* button = new app_shell::TVLDR_Speed_Button(frame->Tool_Panel());
  button->resize(20, 20);
  QWidget* right_edit = control(50, 20);
  left->Add(left_edit);
  left->Add(button);
  right->Add(right_edit);
  EXPECT_TRUE(root->Is_Stretchable());
  EXPECT_EQ(root->Natural_Width(), 0);
  root->Distribute(600);
  EXPECT_EQ(left->Content_Width, 300);
  EXPECT_EQ(right->Content_Width, 300);
  EXPECT_EQ(left_edit->width(), 280);
  EXPECT_EQ(button->width(), 20);
  EXPECT_EQ(right_edit->width(), 300);
  root->Layout();
  EXPECT_EQ(right_edit->x(), 300);
  // A hidden group is not stretchable and takes no share.
  right->Set_Visible(false);
  root->Distribute(600);
  EXPECT_EQ(left->Content_Width, 600);
}

// 150 percent and back: labels get their width back (unscaled from the old percentage); other
// plain controls keep their width; heights follow the local tool size.
TEST_F(Tool_Groups_Test, ScalingAndBackRestoresLabelWidths) {
  TTool_Group_List* group = root->Make_Group_Path("labels");
  auto* label = new QLabel("Go", frame->Tool_Panel());
  label->resize(40, 20);
  QWidget* edit = control(50, 20);
  group->Add(label);
  group->Add(edit);
  const int32_t tool = app_core::Preferences().Toolbars_Local_Tool_Size > 0
                           ? app_core::Preferences().Toolbars_Local_Tool_Size
                           : 20;
  root->Set_Scale(150);
  EXPECT_EQ(group->Scale, 150);
  EXPECT_EQ(label->width(), 60);
  EXPECT_EQ(edit->width(), 50);
  EXPECT_EQ(edit->height(), tool * 150 / 100);
  root->Set_Scale(100);
  EXPECT_EQ(label->width(), 40);
  EXPECT_EQ(edit->width(), 50);
  EXPECT_EQ(label->height(), tool);
}

// The spacer marker at a spacer's place removes that spacer, not another.
TEST_F(Tool_Groups_Test, RemovingASpacerMarkerRemovesTheSpacerAtItsPlace) {
  TTool_Group_List* group = root->Make_Group_Path("gaps");
  auto* first = new app_shell::TSpacer(toolbar);
  auto* second = new app_shell::TSpacer(toolbar);
  first->Width = first->Height = second->Width = second->Height = 8;
  group->Add(first);
  group->Add(control(20, 10));
  group->Add(second);
  root->Layout();
  ASSERT_EQ(second->X, 28);
  app_shell::TSpacer_Button marker(toolbar);
  marker.move(second->X, second->Y);
  root->Remove_Button(&marker);
  ASSERT_EQ(group->Items().size(), 2u);
  EXPECT_EQ(group->Items()[0].Spacer, first);
  EXPECT_EQ(group->Items()[1].Spacer, nullptr);
}

}  // namespace
