#pragma once
// What optedit asks and tells its user: message boxes, input boxes, file dialogs and its own
// modal dialogs. The program shows Qt's; the tests answer from a script.
#include <QString>

class QDialog;
class QWidget;

namespace optedit {

enum class File_Dialog { Open_Store, Import, Export };

class TPrompts {
 public:
  virtual ~TPrompts() = default;
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // A Yes/No box; true for Yes.
  virtual bool Yes_No(QWidget* parent, const QString& caption, const QString& text) = 0;
  // An input box holding value; false on Cancel.
  virtual bool Input(QWidget* parent, const QString& caption, const QString& prompt,
                     QString& value) = 0;
  // Shows the dialog modally; its result.
  virtual int Run(QDialog& dialog) = 0;
  // A file chosen in a file dialog; empty on Cancel.
  virtual QString File_Name(QWidget* parent, File_Dialog kind, const QString& preset) = 0;
};

class Qt_Prompts : public TPrompts {
 public:
  void Message(QWidget* parent, const QString& text) override;
  bool Yes_No(QWidget* parent, const QString& caption, const QString& text) override;
  bool Input(QWidget* parent, const QString& caption, const QString& prompt,
             QString& value) override;
  int Run(QDialog& dialog) override;
  QString File_Name(QWidget* parent, File_Dialog kind, const QString& preset) override;
};

}  // namespace optedit
