#pragma once
// The print preview: the print text in a rich-text memo (no word wrap), the page estimate, and
// printing and copying of that text. The text is printed one line a step of the estimate's line
// step (2h + h / 1.7 for a font h printer pixels high) below a margin of three steps at the top
// and the bottom of each page, so that the pages printed are the estimate rounded up.
#include <QDialog>
#include <QLabel>
#include <QTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "explode_window.h"

class QPrinter;

namespace lectoplan_window {

class TPreview_Form final : public QDialog {
 public:
  explicit TPreview_Form(QWidget* parent = nullptr);

  // The print text (Windows-1252 lines) into the memo.
  void Set_Print_Text(const std::vector<std::string>& lines);
  // The memo's lines (Windows-1252).
  std::vector<std::string> Print_Lines() const;
  // A line of the print text equal to old_text becomes new_text (a read mark changed).
  void Replace_Line(const std::string& old_text, const std::string& new_text);
  void Clear_Text();

  QFont Print_Font() const { return memo_->font(); }
  void Set_Print_Font(const QFont& font);

  // Computes and shows the page estimate for the printer.
  void Update_Page_Count(QPrinter* printer);
  double Page_Estimate() const { return estimate_; }
  int Highest_Page() const { return highest_page_; }
  QString Page_Text() const { return page_number_->text(); }

  // Prints the memo's text on the printer (the hourglass shows meanwhile); the number of pages
  // printed, 0 when the job could not begin. When no printer answers, `offer` (a print dialog
  // over the printer; may be empty) is asked first.
  int Print(QPrinter& printer, const std::function<bool(QPrinter&)>& offer = {});
  // Copies the memo's whole text to the clipboard and leaves the caret at the start.
  void Copy();

  QTextEdit& Memo() { return *memo_; }
  TExplode_Window& Explode() { return *explode_; }

  // Set by the main form: printing from the preview (its "Print" button).
  std::function<void()> on_print;

 private:
  QTextEdit* memo_;
  QLabel* page_number_;
  TExplode_Window* explode_;
  double estimate_ = 1;
  int highest_page_ = 2;
};

// The height of a font on a printer in its pixels (the points at its resolution).
int Printer_Font_Height(const QFont& font, QPrinter& printer);

}  // namespace lectoplan_window
