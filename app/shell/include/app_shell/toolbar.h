#pragma once
// The program's toolbar and tool panel.
//
// A toolbar shows a tree of tool groups (tool_groups.h) under its root group: it keeps margins
// and orientation, sizes itself from the laid-out groups, takes buttons dropped on it while
// toolbars are customised, and shows a button's (or its own) tool properties on a right click.
// Layout is lazy: a change marks the toolbar, and all marked toolbars are laid out once when the
// program is next idle (or when their size is asked for).
//
// A tool panel is the toolbar the program uses everywhere: the main and local toolbars and the
// panels of panes. It draws its spacer lines and a 3-D edge, and in customising mode every
// button is enabled (its own state kept) and every spacer shows as a red marker that can be
// dragged; leaving customising gives every button its state back.
//
// Streamed form: the toolbar's extra property "TToolBar_Data" is a list of eight integers:
// Largest_Width, Largest_Height, the margins left, top, right and bottom, New_Group_X and
// New_Group_Y. Stream_Data writes them as decimal numbers separated by blanks.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app_core/program_controls.h"
#include "app_shell/tool_groups.h"

namespace app_shell {

class TTool_Panel;

class TVLDR_Toolbar : public QWidget, public app_core::TProgram_Toolbar {
 public:
  explicit TVLDR_Toolbar(QWidget* parent = nullptr);
  ~TVLDR_Toolbar() override;

  // The core's face.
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

  TTool_Group_List* Root_Group() const { return root_; }
  bool Accept_A_Drop() const { return accept_a_drop_; }
  void Set_Accept_A_Drop(bool value);
  bool Auto_Size = false;
  bool No_Resize = false;
  int32_t Group_Spacing() const { return root_->Spacing; }
  void Set_Group_Spacing(int32_t spacing) { root_->Spacing = spacing; }
  bool Visible_Flag() const { return visible_flag_; }
  void Set_Visible_Flag(bool value);
  int32_t Serial() const { return serial_; }

  int32_t Margin_Left = 0, Margin_Top = 0, Margin_Right = 0, Margin_Bottom = 0;
  int32_t New_Group_X = 0, New_Group_Y = 0;
  int32_t Largest_Width = 0, Largest_Height = 0;
  bool Relayout_Pending() const { return relayout_pending_; }
  // How many times the toolbar was laid out (for the test of lazy layout).
  int32_t Relayout_Count() const { return relayout_count_; }

  void Mark_Toolbar_Relayout();
  void Repaint_Toolbar();
  virtual void Relayout();
  virtual void Set_Customising(bool on);
  int32_t Content_Height();
  int32_t Content_Width();
  bool Needs_Layout() const;
  void Clear();
  bool Set_Group_Stretch(const std::string& parent, const std::string& name, bool value);
  TTool_Group_List* Find_Group(const std::string& path) const;
  TTool_Group_List* Find_Group_Of(const std::string& parent, const std::string& name) const;
  void Set_Scale(int32_t percent);
  // The controls of the group parent\name (or name) in order, spacers and sub-groups left out;
  // empty when there is no such group.
  std::vector<QWidget*> Group_Controls(const std::string& parent, const std::string& name) const;

  // Dropping a button (or a spacer marker) at (x, y) of the toolbar; false when the source is
  // nothing a toolbar takes.
  bool Drop(QWidget* source, int32_t x, int32_t y);
  // The right button released at (x, y): the tool properties of the button there, else of the
  // toolbar.
  void Right_Button_Up(int32_t x, int32_t y);

  std::string Stream_Data() const;
  // Sets the eight numbers and starts a new, empty root group; false (nothing changed) when the
  // text is not eight integers.
  bool Read_Stream_Data(const std::string& data);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void childEvent(QChildEvent* event) override;
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  bool in_relayout_ = false;
  bool vertical_ = false;

 private:
  TTool_Group_List* new_root();
  TTool_Group_List* root_ = nullptr;
  // Every root the toolbar has had (a layout read anew makes a new one); each frees its groups.
  std::vector<std::unique_ptr<TTool_Group_List>> roots_;
  bool accept_a_drop_ = true;
  bool visible_flag_ = true;
  bool in_set_bounds_ = false;
  bool relayout_pending_ = false;
  int32_t relayout_count_ = 0;
  int32_t serial_ = 0;
};

class TTool_Panel : public TVLDR_Toolbar {
 public:
  explicit TTool_Panel(QWidget* parent = nullptr);
  void Set_Vertical(bool vertical) override;
  void Set_Customising(bool on) override;
  bool Customising() const { return customising_; }
  void Keep_Client_Size();
  bool Ctl3D = true;
  // The panel's own drawing (spacer lines and edge), onto a canvas.
  void Paint(platform::ui::Canvas& canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int32_t resize_depth_ = 0;
  bool customising_ = false;
};

// Set when a toolbar was marked for layout; cleared by Repaint_Marked_Toolbars.
bool Toolbars_Need_Repaint();
// Lays out every marked toolbar (the program's idle time does this by itself).
void Repaint_Marked_Toolbars();

// The group of the path parent\name (or name), made when missing, with the toolbar's new-group
// origin, orientation, spacing and drop setting.
TTool_Group_List* Toolbar_Group(TVLDR_Toolbar* toolbar, const std::string& parent, const std::string& name);
void Add_Toolbar_Control(TVLDR_Toolbar* toolbar, QWidget* control, const std::string& path);
void Add_Toolbar_Spacer(TVLDR_Toolbar* toolbar, const std::string& path, int32_t size);
void Add_Toolbar_Spacer_Line(TVLDR_Toolbar* toolbar, const std::string& path, int32_t size);
void Insert_Toolbar_Control(TVLDR_Toolbar* toolbar, QWidget* control, QWidget* target, bool before,
                            const std::string& group_name);
void Toolbar_Button_Changed(TVLDR_Toolbar* toolbar, QWidget* button);
QWidget* Find_Toolbar_Button(TVLDR_Toolbar* toolbar, int32_t category, int32_t number);
// Every program speed button bound to the command goes back to the button pool, and every main
// and local toolbar drops it from its groups.
void Unplace_Buttons(app_core::TCommand_Id command);
// The nearest tool panel at or above the control; the control itself when there is none.
QWidget* Enclosing_Tool_Panel(QWidget* control);

}  // namespace app_shell
