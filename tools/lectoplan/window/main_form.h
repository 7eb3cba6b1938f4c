#pragma once
// The reading-plan program's main form: a background picture, a large title and five pages,
// "Book" (the books to read), "Reading Plan" (settings, create and recalculate), "Status" (the
// plan lines and their read marks), "Print / Fonts" (range, heading, font, printing) and "Read"
// (a passage or topic read through the main program). It holds the plan and ties the core's
// operations to its menus, buttons and keys.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <memory>
#include <string>

#include "cue_card.h"
#include "lectoplan/main_program_client.h"
#include "lectoplan/plan.h"
#include "preview_form.h"
#include "prompts.h"

namespace lectoplan_window {

enum TPage : int { PAGE_BOOK, PAGE_READING_PLAN, PAGE_STATUS, PAGE_PRINT, PAGE_READ };

// Whether the system has a printer of its own (an installed print queue).
bool Has_Printer();

class TMain_Form final : public QMainWindow {
 public:
  // channel: the way to the main program (the session bus when null); program_folder: where the
  // main program is looked for (this program's folder when empty). The single-instance lock is
  // taken before the form is made (program.h).
  explicit TMain_Form(TForm_Prompts& prompts, lectoplan::TMain_Program_Channel* channel = nullptr,
                      const std::string& program_folder = {});
  ~TMain_Form() override;

  // The menu's and buttons' actions, as a click runs them.
  void New_Plan();
  bool Open_Plan(const std::string& path);  // without the open dialog
  void Open_Click();
  bool Save_Click();
  bool Save_As(const std::string& path);    // without the save dialog
  void Exit_Click();
  void About_Click();
  void Add_Click();
  void Delete_Click();
  void Move_Click(int by);
  void Create_Click();
  void Recalculate_Click();
  void Plan_Line_Click(int index);
  void Toggle_Line(int index);              // a double click or Enter on a plan line
  void Veldaro_Click();                     // "Veldaro" of the "Status" page
  void Read_Here_Click();                   // "Read" of the "Status" page
  void Get_Scripture_Click();
  void Set_Scripture_Click();
  void Get_Topic_Click();
  void Set_Topic_Click();
  bool Build_Print_Text();
  void Preview_Click();
  void Print_Click();
  // Prints the print text on the chosen printer, as the preview's "Print" does: when no printer
  // answers, the print dialog is offered (a PDF file may be chosen there, for this print only);
  // when nothing could be printed, the message says so.
  void Print_On_Printer();
  // Prints the print text to a PDF file without the dialog (as the preview's "Print" does);
  // the pages printed, 0 when nothing was printed.
  int Print_To_File(const std::string& pdf_path);
  void Show_Cue_Card(TCue_Card card);

  // What a test reads back.
  lectoplan::TPlan& Plan() { return plan_; }
  QTabWidget& Pages() { return *pages_; }
  QTreeWidget& Book_Tree() { return *outline_; }
  QListWidget& Book_List() { return *book_list_; }
  QListWidget& Plan_List() { return *plan_list_; }
  QProgressBar& Status_Gauge() { return *status_gauge_; }
  QSpinBox& Days() { return *num_of_days_; }
  QCheckBox& Day_Based() { return *day_based_; }
  QCheckBox& Every_Day() { return *every_day_; }
  QToolButton& Weekday(int sunday_first) { return *weekdays_[size_t(sunday_first)]; }
  QDateEdit& Start_Date() { return *start_date_; }
  QDateEdit& End_Date() { return *end_date_; }
  QCheckBox& Whole_Chapters() { return *whole_chapters_; }
  QCheckBox& Whole_Plan() { return *whole_plan_; }
  QLineEdit& Print_Start() { return *print_start_; }
  QLineEdit& Print_End() { return *print_end_; }
  QPlainTextEdit& Heading() { return *heading_; }
  QPlainTextEdit& Reading_Memo() { return *reading_memo_; }
  QLineEdit& Reference() { return *ref_; }
  QLineEdit& Topic() { return *topic_; }
  QPushButton& Create_Button() { return *create_; }
  TPreview_Form& Preview() { return *preview_; }
  TCue_Card_Form& Cue_Card() { return *cue_card_; }
  lectoplan::TMain_Program_Client& Main_Program() { return *client_; }
  const std::string& File_Name() const { return file_name_; }
  // Selects the tree item of that text (for the book page's buttons).
  bool Select_Tree_Item(const QString& text);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build_Book_Page(QWidget* page);
  void Build_Plan_Page(QWidget* page);
  void Build_Status_Page(QWidget* page);
  void Build_Print_Page(QWidget* page);
  void Build_Read_Page(QWidget* page);
  void Build_Menu();
  void Set_Hints();
  void Read_Settings_At_Start();

  // The plan from the controls (books, settings, heading) and the controls from the plan.
  void Plan_From_Controls();
  void Show_Plan();
  void Show_Plan_Lines();
  void Refresh_Status();
  void Set_Modified() { if (!updating_) plan_.modified = true; }
  // Message 38 when there are unsaved changes; false when the user cancels.
  bool Save_Prompt();
  bool Erase_Prompt();
  void Set_Caption();
  void Sync_Print_Font();

  // Plan settings' handlers.
  void Days_Changed();
  void End_Date_Changed();
  void Start_Date_Exit();
  void End_Date_Exit();
  void Every_Day_Click();
  void Weekday_Click(int index);
  void Day_Based_Click();
  void Generator_Switch_Click();
  void Print_Start_Exit();
  void Print_End_Exit();
  // A range value refused: the message, then the focus back in the edit.
  void Refuse_Range(QLineEdit* edit, const std::string& message);
  void Reference_Changed();
  void Topic_Changed();
  void Set_Read_Buttons(bool create, bool recalc);

  TForm_Prompts& prompts_;
  // Set while a refused range edit takes the focus back.
  bool refocusing_ = false;
  std::unique_ptr<lectoplan::TMain_Program_Channel> own_channel_;
  std::unique_ptr<lectoplan::TMain_Program_Host> host_;
  std::unique_ptr<lectoplan::TMain_Program_Client> client_;
  lectoplan::TPlan plan_;
  lectoplan::TPlan_Context context_;
  std::string file_name_;
  bool updating_ = false;
  int reference_checks_ = 0;  // runs of Reference_Changed
  bool started_ = false;
  QPixmap background_;
  QPrinter printer_;

  QWidget* backdrop_ = nullptr;
  QLabel* title_ = nullptr;
  QTabWidget* pages_ = nullptr;
  // Book page
  QTreeWidget* outline_ = nullptr;
  QListWidget* book_list_ = nullptr;
  // Reading plan page
  QDateEdit* start_date_ = nullptr;
  QDateEdit* end_date_ = nullptr;
  QSpinBox* num_of_days_ = nullptr;
  QLabel* days_label_ = nullptr;
  std::array<QToolButton*, 7> weekdays_{};
  QCheckBox* every_day_ = nullptr;
  QCheckBox* day_based_ = nullptr;
  QCheckBox* whole_chapters_ = nullptr;
  QCheckBox* combine_ = nullptr;
  QPushButton* create_ = nullptr;
  QPushButton* recalc_ = nullptr;
  QProgressBar* processing_ = nullptr;
  // Status page
  QListWidget* plan_list_ = nullptr;
  QProgressBar* status_gauge_ = nullptr;
  QLabel* verse_per_day_ = nullptr;
  // Print page
  QCheckBox* whole_plan_ = nullptr;
  QLabel* print_start_label_ = nullptr;
  QLabel* print_end_label_ = nullptr;
  QLineEdit* print_start_ = nullptr;
  QLineEdit* print_end_ = nullptr;
  QPlainTextEdit* heading_ = nullptr;
  std::array<QPushButton*, 4> print_buttons_{};  // print, setup, font, preview
  // Read page
  QPlainTextEdit* reading_memo_ = nullptr;
  QLineEdit* topic_ = nullptr;
  QLineEdit* ref_ = nullptr;
  QPushButton* topic_get_ = nullptr;
  QPushButton* topic_set_ = nullptr;
  QPushButton* ref_get_ = nullptr;
  QPushButton* ref_set_ = nullptr;

  TPreview_Form* preview_ = nullptr;
  TCue_Card_Form* cue_card_ = nullptr;
};

}  // namespace lectoplan_window
