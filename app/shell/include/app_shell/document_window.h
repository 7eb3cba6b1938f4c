#pragma once
// The document window as far as the pane control needs it: a top-level window filled by its
// root pane, entered in the window list while it is open, remembering its last focused pane, and
// writing and reading its layout stream.
//
// The layout stream: the number of child panes of the root as a 32-bit little-endian integer,
// then the layout record of each child pane in child order, then the root pane's record
// (doc/formats/pane_layout.md). Read back, a child is made for each record (an editor child of
// the record's work, its template named by the record's base code when one is registered) and
// the records' keys, references and child bounds are given to the panes. A damaged stream leaves
// the window in its default layout (the root pane alone) with a line in the log.
#include <QWidget>
#include <string>

#include "app_script/pane_control.h"

namespace app_shell {

class TVLDR_Window : public QWidget, public app_core::TDocument_Window_Face {
 public:
  explicit TVLDR_Window(QWidget* parent = nullptr);
  ~TVLDR_Window() override;

  app_script::TVLDR_Control& Root_Pane() const { return *root_; }
  app_script::TVLDR_Control* Last_Focused_Pane = nullptr;
  QWidget* Content_Pane() const override { return root_; }
  QWidget* Remembered_Pane() const override { return Last_Focused_Pane; }
  void Set_Window_Caption(const std::string& text) override { setWindowTitle(QString::fromStdString(text)); }

  void Write_Layout(std::string& stream) const;
  // False for a damaged stream (the default layout is kept).
  bool Read_Layout(const std::string& stream);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  app_script::TVLDR_Control* root_;
};

}  // namespace app_shell
