/*
 * Lets the user edit the source text of one key of a reference work and compile it back.
 * View_Source finds the pane's text and key, hands both to the dialog through Set_Source and runs
 * it modally; Save sends the edited text to the compiler. The three tag buttons put markup around
 * or before the selection through one shared helper. Start_View_Source_Command ties this to a
 * global script command, whose handler looks for a pane with an editor, and
 * Finish_View_Source_Command releases the command again.
 */
#include "app_dialogs/view_source_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>
#include <climits>
#include <exception>
#include <optional>

#include "app_core/button_factories.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/modal_watch.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/scratch_work.h"
#include "app_core/selection_lists.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/global_commands.h"
#include "app_script/note_edit_commands.h"
#include "app_script/pane_control.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t kScript_View_Source = 263;
constexpr int32_t kHelp_View_Source = 27200;
constexpr int32_t kBible_Help = 6324, kText_Type_Help = 6326, kParagraph_Help = 6328;
constexpr int32_t kButton_Width = 75, kButton_Height = 25, kGap = 5, kPanel_Height = 35;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The holder is built on first use and returned by reference, so Set_View_Source_Watcher assigns
// to the same object that View_Source later passes to Modal_May_Show.
std::function<void(TView_Source_Dialog&)>& watcher() {
  static std::function<void(TView_Source_Dialog&)> held;
  return held;
}

// A negative index stands for no work and gives null, so callers test the pointer and not the
// index.
app_core::TReference_Work_Info* entry_of(int32_t index) {
  return index < 0 ? nullptr : app_core::Reference_Work_List().Get_Item(index);
}

// Turns each way of failing into false: no such work, a negative key, a refusal by the compiler,
// or an exception, which is logged. The key is tested before the cast because -1 would become
// 4294967295 as an unsigned key.
bool compile_into(int32_t work, uint8_t kind, int32_t key, const std::string& text) {
  app_core::TReference_Work_Info* entry = entry_of(work);
  if (entry == nullptr || key < 0) return false;
  try {
    return entry->Compile_Key(kind, uint32_t(key), text);
  } catch (const std::exception& error) {
    Log(std::string("View source: the text was not compiled: ") + error.what());
    return false;
  }
}

// A tag button without a command: its hints read as start-up hints under the name, enabled and
// disabled.
QAbstractButton* tag_button(QWidget* panel, const char* glyph, int32_t help_context, const char* hint_name,
                            const char* hint, const char* disabled_hint) {
  const std::string enabled = app_core::Load_Hint(hint_name, hint, std::nullopt, true);
  // A null disabled_hint, as the paragraph button passes, gives an empty hint; a std::string must
  // not be built from a null pointer.
  const std::string disabled = disabled_hint ? app_core::Load_Hint(hint_name, disabled_hint, std::nullopt, false) : "";
  app_core::TProgram_Speed_Button* button =
      app_core::Create_Speed_Button(panel, glyph, 1, enabled, disabled, help_context, help_context, {-1, -1}, "");
  QAbstractButton* widget = button->Button();
  widget->setObjectName(glyph);
  // The factory files a button with the program's tool buttons; this one belongs to the panel.
  if (widget->parentWidget() != panel) widget->setParent(panel);
  // Qt hides a widget when setParent moves it, so it has to be shown again here.
  widget->show();
  return widget;
}

}  // namespace

// The parts are placed by hand in place_parts and not by a layout, so a new child needs its own
// geometry there.
TView_Source_Dialog::TView_Source_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("View_Source_Dialog");
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_View_Source_1271()));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_View_Source);
  Dialog_Style = false;
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Button_Panel = new QWidget(this);
  Button_Panel->setObjectName("Button_Panel");
  Close_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Close_130()), Button_Panel);
  Close_Button->setObjectName("Close_Button");
  Save_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Save_157()), Button_Panel);
  Save_Button->setObjectName("Save_Button");
  // Nothing to save yet; the memo's textChanged signal below enables the button.
  Save_Button->setEnabled(false);
  Help_Button = new QPushButton(QStringLiteral("&Help"), Button_Panel);
  Help_Button->setObjectName("Help_Button");
  Tool_Panel = new QWidget(Button_Panel);
  Tool_Panel->setObjectName("Tool_Panel");
  Bible_Button = tag_button(Tool_Panel, "BIBLE_XREF_BUTTON", kBible_Help, "Editor\\Bible_XRef_Button",
                            "Insert Bible Tag",
                            "You must select a Bible\nreference before you can\ninsert a Bible Tag$!No reference selected");
  Text_Type_Button = tag_button(Tool_Panel, "T_TYPE_BUTTON", kText_Type_Help, "Editor\\Insert_Tag_Button",
                                "Insert Text Type Tag",
                                "You must select some text\nbefore you can insert a \nText Type Tag$!Nothing selected");
  Paragraph_Button =
      tag_button(Tool_Panel, "P_PGRAPH_BUTTON", kParagraph_Help, "Editor\\Paragraph_Button", "Insert Paragraph Tag", nullptr);
  // Held as a replaceable function, so the tag methods do not depend on QInputDialog. A cancelled
  // choice comes back as an empty string, which those methods take as no choice.
  Choose_Name = [this](const std::string& caption, const std::vector<std::string>& names) {
    QStringList shown;
    for (const std::string& name : names) shown << platform::ui::toolkit_text(name);
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(this, platform::ui::toolkit_text(caption), QString(), shown, 0, false, &ok);
    return ok ? platform::ui::stored_text(chosen) : std::string();
  };
  QObject::connect(Memo, &QPlainTextEdit::textChanged, this, [this] { Save_Button->setEnabled(true); });
  QObject::connect(Bible_Button, &QAbstractButton::clicked, this, [this] { Insert_Bible_Tag(); });
  QObject::connect(Text_Type_Button, &QAbstractButton::clicked, this, [this] { Insert_Text_Type_Tag(); });
  QObject::connect(Paragraph_Button, &QAbstractButton::clicked, this, [this] { Insert_Paragraph_Tag(); });
  QObject::connect(Save_Button, &QPushButton::clicked, this, [this] { Save(); });
  // Closing goes through Close_Query and not straight to accept, so that unsaved changes are asked
  // about first.
  QObject::connect(Close_Button, &QPushButton::clicked, this, [this] { Close_Query(); });
  QObject::connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_View_Source, false); });
  resize(560, 400);
  // Qt holds back the resize event of a hidden widget until it is shown, so the first placing is
  // done directly.
  place_parts();
}

// Work, kind and key are kept as the place Save writes to; they must describe the same text as the
// source given here.
void TView_Source_Dialog::Set_Source(const std::string& source, bool read_only, int32_t work, uint8_t kind,
                                     int32_t key) {
  Work = work;
  Kind = kind;
  Key = key;
  Memo->setPlainText(platform::ui::toolkit_text(source));
  Memo->setReadOnly(read_only);
  Memo->document()->setModified(false);
  // This has to follow setPlainText, whose textChanged signal has just enabled the button.
  Save_Button->setEnabled(false);
}

std::string TView_Source_Dialog::Source() const {
  // The compiler reads paragraphs ended by CR LF.
  QString text = Memo->toPlainText();
  // Qt gives the paragraphs back separated by a bare LF, whatever line ends were loaded. "a", LF,
  // "b" with its 3 characters thus leaves as 4.
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return platform::ui::stored_text(text);
}

// This asks the document and not the Save button. Undoing back to the stored text makes it false
// again, while the button stays enabled.
bool TView_Source_Dialog::Modified() const { return Memo->document()->isModified(); }

// The whole piece replaces the selection in one insertion. With nothing selected, before and after
// land side by side at the caret; afterwards the caret stands behind the inserted text and the
// selection is gone. A read-only memo is left alone, since a cursor could change it regardless of
// that setting.
void TView_Source_Dialog::replace_selection(const std::string& before, const std::string& after) {
  if (Memo->isReadOnly()) return;
  QTextCursor cursor = Memo->textCursor();
  const QString selected = cursor.selectedText();
  cursor.insertText(platform::ui::toolkit_text(before) + selected + platform::ui::toolkit_text(after));
  Memo->setTextCursor(cursor);
}

// With "John 3:16" selected the memo gets " <Bible:John 3:16> ", blanks included.
void TView_Source_Dialog::Insert_Bible_Tag() { replace_selection(" <Bible:", "> "); }

// The chosen name goes into the opening tag only: the name X around "word" gives "
// <Begin_Text_Type:X>word<End_Text_Type> ". A cancelled choice changes nothing.
void TView_Source_Dialog::Insert_Text_Type_Tag() {
  std::vector<std::string> names;
  app_core::Fill_Text_Type_Names(names);
  const std::string name = Choose_Name ? Choose_Name(foundation::Msg_Set_Text_Type_1274(), names) : "";
  if (!name.empty()) replace_selection(" <Begin_Text_Type:" + name + ">", "<End_Text_Type> ");
}

// This tag has no closing part. It goes in front of the selection, which is put back unchanged
// after it.
void TView_Source_Dialog::Insert_Paragraph_Tag() {
  std::vector<std::string> names;
  app_core::Fill_Paragraph_Type_Names(names);
  const std::string name = Choose_Name ? Choose_Name(foundation::Msg_Set_Paragraph_Type_1273(), names) : "";
  if (!name.empty()) replace_selection("<PARAGRAPH:" + name + ">", "");
}

// Returns true only after both compilations succeed. On failure the button and the modified mark
// stay as they were, so the user can mend the text and try again.
bool TView_Source_Dialog::Save() {
  const std::string text = Source();
  // The scratch work first: its compiler reports what is wrong with the text through the program's
  // logger, and nothing reaches the user's work.
  if (!compile_into(app_core::Scratch_Reference_Work(), Kind, Key, text)) {
    Log("View source: the text does not compile, nothing stored");
    return false;
  }
  if (!compile_into(Work, Kind, Key, text)) {
    Log("View source: the text was not stored in the work");
    return false;
  }
  Save_Button->setEnabled(false);
  Memo->document()->setModified(false);
  Log("View source: stored as key " + std::to_string(Key) + " of kind " + std::to_string(Kind) + " of " +
      (entry_of(Work) ? entry_of(Work)->Full_Name() : std::string()));
  return true;
}

// Returns true when the dialog was closed. An unmodified text closes at once; No closes and drops
// the changes, Cancel keeps the dialog open.
bool TView_Source_Dialog::Close_Query() {
  if (Modified()) {
    const int answer = platform::message_box(foundation::Msg_Do_You_Want_To_Save_432().c_str(),
                                             foundation::Msg_Confirm_256().c_str(),
                                             platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL) return false;
    // A Yes closes only after a successful Save, so a text that does not compile stays on screen.
    if (answer == platform::IDYES && (!Save() || Modified())) return false;
  }
  accept();
  return true;
}

void TView_Source_Dialog::resizeEvent(QResizeEvent* event) {
  app_shell::TDialog::resizeEvent(event);
  place_parts();
}

// At 560 by 400 the bottom panel starts at 365 and the memo gets the 365 above it. The buttons
// stand 5 from the panel's top, at 5, 85 and 165, so Help ends at 240 and the tag panel is 560 -
// 240 - 5 = 315 wide. The max calls keep sizes from going negative in a very small window.
void TView_Source_Dialog::place_parts() {
  Button_Panel->setGeometry(0, height() - kPanel_Height, width(), kPanel_Height);
  Memo->setGeometry(0, 0, width(), std::max(0, height() - kPanel_Height));
  int32_t left = kGap;
  for (QPushButton* button : {Close_Button, Save_Button, Help_Button}) {
    button->setGeometry(left, (kPanel_Height - kButton_Height) / 2, kButton_Width, kButton_Height);
    left += kButton_Width + kGap;
  }
  // The tag buttons' panel fills the rest of the bottom panel, right of Help.
  const int32_t help_right = Help_Button->geometry().right() + 1;
  // QRect::right() is the last column inside the button, 239 in that example, hence the 1 added
  // for the first free one.
  Tool_Panel->setGeometry(help_right, 0, std::max(0, Button_Panel->width() - help_right - kGap), kPanel_Height);
  // One top edge for the three: the first button centred in the panel, never above its top.
  const int32_t top = std::max(0, (Tool_Panel->height() - Bible_Button->height()) / 2);
  Bible_Button->move(5, top);
  // The offsets add up gaps of 5: one before each button, so 10 with one button to the left and 15
  // with two.
  Text_Type_Button->move(Bible_Button->width() + 10, top);
  Paragraph_Button->move(Bible_Button->width() + Text_Type_Button->width() + 15, top);
}

// Returns false only when the pane has no editor. A dialog that was not shown still counts as
// true, because the source was found and read.
bool View_Source(app_script::TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (editor == nullptr) {
    Log("View source: the pane shows no editor");
    return false;
  }
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  const std::string source = app_script::Editor_Source_Text(ve, pane.Work_Index(), 0, INT32_MAX, pane.Saved_Iterator);
  // A pane's note key, when it has one, takes precedence over the pane's own key. If both are
  // negative the text can still be viewed, but compile_into refuses to store it.
  const int32_t key = pane.Note_Key >= 0 ? pane.Note_Key : pane.Pane_Key();
  TView_Source_Dialog dialog(app_core::Main_Window());
  dialog.Set_Source(source, ve.Get_Read_Only(), pane.Work_Index(), pane.Data_Kind, key);
  Log("View source: " + std::to_string(source.size()) + " characters of key " + std::to_string(key) + " of kind " +
      std::to_string(int(pane.Data_Kind)) + (ve.Get_Read_Only() ? ", read-only" : ""));
  if (!app_core::Modal_May_Show(dialog, watcher(), "View source not shown: no screen")) return true;
  dialog.Show_Modal();
  return true;
}

void Set_View_Source_Watcher(std::function<void(TView_Source_Dialog&)> held) { watcher() = std::move(held); }

namespace {

// The pane whose editor the command shows: the pane itself, else the first pane with an editor
// down its content controls (a window's outer pane holds the pane with the editor).
app_script::TVLDR_Control* editor_pane(QWidget* widget) {
  // Null or a widget of another type becomes null here, so the command below can pass its lookups
  // in unchecked.
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget);
  // The walk also ends when a content child is not a TVLDR_Control, because the cast then gives
  // null.
  while (pane != nullptr && pane->Editor() == nullptr)
    pane = dynamic_cast<app_script::TVLDR_Control*>(pane->Find_Content_Child());
  return pane;
}

}  // namespace

void Start_View_Source_Command() {
  app_script::Set_Global_Command_Handler(kScript_View_Source, [](app_script::TScript_Control* control,
                                                                 app_script::TScript_Cell&) {
    // The pane that sent the command, else the current pane.
    app_script::TVLDR_Control* pane = editor_pane(dynamic_cast<app_script::TVLDR_Control*>(control));
    // Each fallback is tried only when the one before found no pane with an editor, not merely no
    // pane.
    if (pane == nullptr) pane = editor_pane(app_core::Current_Content_Pane());
    if (pane == nullptr) pane = editor_pane(app_core::Get_Current_Pane());
    if (pane == nullptr) {
      Log("View source: no pane with an editor");
      return;
    }
    View_Source(*pane);
  });
}

// A null handler takes the place of the lambda set at the start.
void Finish_View_Source_Command() { app_script::Set_Global_Command_Handler(kScript_View_Source, nullptr); }

}  // namespace app_dialogs
