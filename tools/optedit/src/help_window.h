#pragma once
// optedit's help: its topics are HTML files in one folder beside the program (help/optedit,
// with index.html as the contents), shown in a text browser with Contents, Back and Forward.
//
// The window is a top-level window owned by the window it was opened from. Opened from a modal
// dialog it belongs to that dialog, so it takes input while the dialog is shown.
#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace optedit {

// The help folder beside the running program.
QString Default_Help_Folder();

inline constexpr const char* kHelpContents = "index.html";

class THelp_Window : public QWidget {
 public:
  THelp_Window(QWidget* owner, const QString& folder);

  // The path of a topic's file ("find.html" or "import_export.html#overwrite").
  QString Topic_File(const QString& topic) const;
  // Shows the topic over the window `over` (which then owns the help window).
  void Show_Topic(QWidget* over, const QString& topic);

  QTextBrowser* Browser;
  QPushButton* Contents_Button;
  QPushButton* Back_Button;
  QPushButton* Forward_Button;

 private:
  QString folder_;
};

}  // namespace optedit
