#pragma once
// The program's speed button and caption button.
//
// Every command button of the program is a TVLDR_Speed_Button: a tool button that carries a
// command, hints and help contexts for its enabled and disabled state, its glyph (image cells
// side by side: the first for the normal look, the second, when there is one, for the disabled
// look) and the toolbar group it belongs to. Each button is numbered when made (its serial, also
// its tag) and named class name + "_" + serial. A caption button looks like a part of a window
// caption (close, minimise, scroll and drop-down arrows) of a category and type.
#include <QImage>
#include <QToolButton>

#include "app_core/program_controls.h"

namespace app_shell {

class TVLDR_Speed_Button : public QToolButton, public app_core::TProgram_Speed_Button {
 public:
  explicit TVLDR_Speed_Button(QWidget* parent = nullptr);
  ~TVLDR_Speed_Button() override;

  QAbstractButton* Button() override { return this; }
  int32_t Margin() const override { return margin_; }
  void Set_Glyph(const QImage& glyph, int32_t count) override;
  bool Has_Glyph() const override { return !glyph_.isNull(); }
  void Set_Down(bool down) override;
  bool Down() const override { return down_; }

  const QImage& Glyph() const { return glyph_; }
  int32_t Serial() const { return serial_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage glyph_;
  int32_t glyph_count_ = 1;
  int32_t serial_ = 0;
  int32_t margin_ = 0;
  bool down_ = false;
};

class TVLDR_Caption_Button : public TVLDR_Speed_Button {
 public:
  // The caption part (category) and its state flags (type).
  TVLDR_Caption_Button(int32_t category, int32_t type, QWidget* parent = nullptr);
  int32_t Button_Category() const { return category_; }
  int32_t Button_Type() const { return type_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t category_;
  int32_t type_;
};

}  // namespace app_shell
