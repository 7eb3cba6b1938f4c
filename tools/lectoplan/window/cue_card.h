#pragma once
// The cue card: a small window that stays on top with a short help text for a page of the main
// form (or the congratulations on finishing a plan). It is made at start and shown on demand,
// without waiting; Esc hides it.
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "explode_window.h"

namespace lectoplan_window {

// The cards: the four pages that have one and the completion card.
enum class TCue_Card { Book, Reading_Plan, Print, Read, Completion };

// The title message and the text messages of a card.
struct TCue_Card_Texts {
  int title;
  std::vector<int> texts;
};
TCue_Card_Texts Cue_Card_Texts(TCue_Card card);

class TCue_Card_Form final : public QWidget {
 public:
  explicit TCue_Card_Form(QWidget* owner = nullptr);

  // Shows the card: the page cards grow out of the source point, the completion card beeps.
  void Show_Card(TCue_Card card, const QPoint& source);

  // What the card shows (UTF-8): its title and the texts of its visible labels.
  std::string Title_Text() const;
  std::vector<std::string> Visible_Texts() const;
  TExplode_Window& Explode() { return *explode_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Lay_Out();

  QLabel* title_;
  std::array<QLabel*, 5> labels_{};
  std::vector<std::string> texts_;  // Windows-1252
  QPixmap background_;
  TExplode_Window* explode_;
};

}  // namespace lectoplan_window
