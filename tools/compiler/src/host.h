#pragma once
// What the compiler program asks of its surroundings besides message boxes (which go through
// platform::message_box): the open dialog, opening a file with its associated program, and
// showing the exception report. The program uses Qt's; unattended (on the offscreen platform)
// the dialog chooses nothing and the report is written to standard error; tests answer from a
// script.
#include <string>
#include <vector>

class QWidget;

namespace compiler {

class TExceptionForm;

class TCompiler_Host {
 public:
  virtual ~TCompiler_Host() = default;
  // The files chosen in the open dialog with one filter (a description and a pattern such as
  // "*.ktx"), starting in the folder; empty when cancelled.
  virtual std::vector<std::string> Choose_Files(QWidget* parent, const std::string& description,
                                                const std::string& pattern,
                                                const std::string& folder) = 0;
  // Opens the file with the program associated with it: above 32 success, else an error code
  // (2 the file was not found, 31 no associated program).
  virtual int Shell_Open(const std::string& file) = 0;
  // Shows the report modally; lines is what this report added to its memo.
  virtual void Show_Report(TExceptionForm& form, const std::vector<std::string>& lines) = 0;
};

class TQt_Host final : public TCompiler_Host {
 public:
  explicit TQt_Host(bool unattended) : unattended_(unattended) {}
  std::vector<std::string> Choose_Files(QWidget* parent, const std::string& description,
                                        const std::string& pattern,
                                        const std::string& folder) override;
  int Shell_Open(const std::string& file) override;
  void Show_Report(TExceptionForm& form, const std::vector<std::string>& lines) override;

 private:
  bool unattended_;
};

// Shows platform message boxes as Qt message boxes.
void Install_Qt_Message_Boxes();

}  // namespace compiler
