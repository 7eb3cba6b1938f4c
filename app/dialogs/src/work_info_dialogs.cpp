#include "app_dialogs/work_info_dialogs.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTextCursor>
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "app_core/bookshelf_load.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/clipboard_copy.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/hourglass.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_core/modal_watch.h"
#include "app_core/new_reference_works.h"
#include "app_core/program_broadcasts.h"
#include "app_core/reference_copy.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/style_types.h"
#include "app_display/default_printer.h"
#include "app_display/editor_interface.h"
#include "app_display/editor_printing.h"
#include "app_display/vldr_editor.h"
#include "app_display/vldr_render_interface.h"
#include "app_script/embedding_activation.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_ids.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"
#include "rwapi/manager_api.h"
#include "section_ids/section_ids.h"

namespace app_dialogs {

namespace {

constexpr int32_t kHelp_RW_Info = 7400, kHelp_Print = 7401, kHelp_Copy = 7402, kHelp_Close = 7403, kHelp_Info_Help = 7404;
constexpr int32_t kHelp_New_RW = 4000;
// The keys of a work's copyright page and title page among its general texts.
constexpr uint32_t kCopyright_Key = 0, kTitle_Page_Key = 1;
// An additional page's name is read as up to this many characters.
constexpr size_t kPage_Name_Length = 256;
// The commands Ctrl+C and Esc give on an additional page: the dialog's Copy and its closing.
// (Negative as a pane's commands are, and below the macro commands' range.)
constexpr int32_t kCopy_Page_Command = -1563, kClose_Dialog_Command = -1564;
// The editor's notice that the text at the caret is to be followed (a double click's word).
constexpr int32_t kActivate_Text = 65533;

// The keys of an additional page: a reading pane's, so that the caret, selecting, scrolling and
// the mouse work as they do there, with Ctrl+C the dialog's Copy and Esc (which closes a pane)
// closing the dialog; the right button opens no pane's properties here.
std::unique_ptr<display::TKey_Translator> page_translator() {
  // Each call makes a new translator, so changing these keys does not touch those of a reading
  // pane.
  std::unique_ptr<display::TKey_Translator> t = app_script::Create_Key_Translator();
  constexpr uint8_t NONE = 0, SHIFT = display::SHIFT_Shift, CTRL = display::SHIFT_Ctrl;
  constexpr uint16_t ESC = 27, RIGHT_DOWN = 0xFFF8, RIGHT_CLICK = 0xFFFB;
  const auto unbind = [&t](uint16_t key, uint8_t shift, uint8_t key_class) { t->Delete(&key, &shift, 1, &key_class); };
  const auto bind = [&t, &unbind](uint16_t key, uint8_t shift, uint8_t key_class, int32_t command) {
    // The old meaning of the key is removed first, so the new command replaces it and does not
    // compete with it.
    unbind(key, shift, key_class);
    t->Define(&key, &shift, 1, &command, 1, &key_class);
  };
  unbind(RIGHT_DOWN, NONE, 0);
  unbind(RIGHT_CLICK, NONE, 0);
  unbind(RIGHT_CLICK, SHIFT, 0);
  bind('C', CTRL, 0, kCopy_Page_Command);
  bind(ESC, NONE, 4, kClose_Dialog_Command);
  return t;
}

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

QString text_of(const std::string& message) { return platform::ui::toolkit_text(message); }
std::string stored(const QString& text) { return platform::ui::stored_text(text); }

std::function<void(TRW_Info_Dialog&)>& info_watcher() {
  static std::function<void(TRW_Info_Dialog&)> held;
  return held;
}

// One watcher serves both uses of the form, creating a work and showing its attributes.
std::function<void(TNew_RW_Form&)>& new_rw_watcher() {
  static std::function<void(TNew_RW_Form&)> held;
  return held;
}

QPushButton* button(QWidget* owner, const std::string& caption, const char* name, int32_t help) {
  auto* made = new QPushButton(text_of(caption), owner);
  made->setObjectName(name);
  // A help number of 0 means the button gets no help context of its own, as with OK and Cancel in
  // the new-work form.
  if (help) made->setProperty(app_core::HELP_CONTEXT_PROPERTY, help);
  return made;
}

// Sets index to the result of the search even when null is returned, so callers must test the
// pointer before using the index.
app_core::TReference_Work_Info* Entry_Named(const std::string& name, int32_t& index) {
  index = app_core::Find_Reference_Work(name);
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return index >= 0 && index < list.Count() ? list.Get_Item(index) : nullptr;
}

// Message 260 with the year in four digits and the author.
std::string Copyright_Line(const std::string& author) {
  return foundation::Substitute_2(foundation::Msg_Copyright_All_Rights_Reserved_260(),
                                  std::to_string(QDate::currentDate().year()), author);
}

}  // namespace

// ---- The information dialog ----

TRW_Info_Dialog::TRW_Info_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("RW_Info_Dialog");
  Dialog_Style = false;
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_RW_Info);
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setObjectName("Page_Control");
  layout->addWidget(Pages, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Print_Button = button(this, foundation::Msg_Print_1562(), "Print_Button", kHelp_Print);
  Copy_Button = button(this, foundation::Msg_Copy_1563(), "Copy_Button", kHelp_Copy);
  Close_Button = button(this, foundation::Msg_Close_130(), "Close_Button", kHelp_Close);
  Help_Button = button(this, foundation::Msg_Help_138(), "Help_Button", kHelp_Info_Help);
  Close_Button->setDefault(true);
  for (QPushButton* made : {Print_Button, Copy_Button, Close_Button, Help_Button}) buttons->addWidget(made);
  layout->addLayout(buttons);
  QObject::connect(Copy_Button, &QPushButton::clicked, this, [this] { Copy_Page(); });
  QObject::connect(Print_Button, &QPushButton::clicked, this, [this] { Print_Page(display::Default_Printer()); });
  QObject::connect(Close_Button, &QPushButton::clicked, this, &QDialog::accept);
  QObject::connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_RW_Info, false); });
  resize(520, 400);
}

// Needs Work_Name set beforehand. Returns false before any tab is made when no work has that name.
// Editors, page_keys_ and renderers_ gain one entry for each tab, in tab order, so a tab's index
// is valid in all three; a new kind of page has to keep them in step.
bool TRW_Info_Dialog::Load_Pages() {
  int32_t index = -1;
  const app_core::TReference_Work_Info* work = Entry_Named(Work_Name, index);
  if (!work) return false;
  setWindowTitle(text_of(Work_Name + " V" + work->Version_Text()));
  const auto add_page = [this](const std::string& caption) {
    auto* editor = new display::TVLDR_Editor(Pages);
    editor->setObjectName(QStringLiteral("Page_Editor_%1").arg(Editors.size()));
    Pages->addTab(editor, text_of(caption));
    Editors.push_back(editor);
    // -1 marks a page that is not an additional one; the loop over the additional names overwrites
    // it with the real key.
    page_keys_.push_back(-1);
    return editor;
  };
  const auto finish_page = [](display::TVLDR_Editor& editor) {
    if (editor.Editor()) editor.Editor()->Set_Read_Only(true);
    editor.Set_Top_Position(0, 1, 0);
  };
  // Kept for Copy_Page and Follow_Link, which need the work's index after loading.
  work_index_ = index;
  const auto render_general = [&](uint32_t key, const std::string& caption, int32_t& page) {
    if (!work->Has_Engine_Work() || !work->Has_Data_Of(SECTION_GENERAL_TEXT, key)) return;
    page = int32_t(Editors.size());
    display::TVLDR_Editor* editor = add_page(caption);
    // The function is stored as well as run, because Print_Page calls it again with another
    // editor. It holds the work's pointer, so the work's entry must outlive the dialog. A failure
    // is logged and leaves the tab in place.
    renderers_.push_back([this, work, key](display::TVLDR_Editor& into) {
      try {
        work->Render_Section_Key(SECTION_GENERAL_TEXT, key, &into.Editor_Render_Interface(), false);
      } catch (const std::exception& error) {
        Log("Reference work information: a page of " + Work_Name + " could not be shown: " + error.what());
      }
    });
    renderers_.back()(*editor);
    finish_page(*editor);
  };
  render_general(kCopyright_Key, foundation::Msg_Copyright_259(), Copyright_Page);
  render_general(kTitle_Page_Key, foundation::Msg_Title_Page_506(), Title_Page);
  if (work->Has_Kind(foundation::DK_Additional_Names)) {
    // Each key of the additional names that has data, in the work's key order, until none is next.
    uint32_t key = 0;
    // Key 0 is tested itself, since it may or may not have data. With names at 3 and 7 the walk
    // goes 0, 3, 7 and then stops, either on the same key again or on 0xFFFFFFFF. The guard bounds
    // the walk should the keys ever run in a circle.
    for (int32_t guard = 0; guard < 4096; ++guard) {
      if (work->Has_Data(foundation::DK_Additional_Names, key)) {
        std::string name = work->Read_Key_Data(foundation::DK_Additional_Names, key);
        // The name ends at its first NUL or after 256 characters, whichever comes first. Without a
        // NUL, find gives npos, the largest value, and the minimum picks 256.
        name = name.substr(0, std::min(name.find('\0'), kPage_Name_Length));
        display::TVLDR_Editor* editor = add_page(name);
        page_keys_.back() = key;
        renderers_.push_back([this, work, key, name](display::TVLDR_Editor& into) {
          try {
            // The page's text lies under the same key as its name, but in another data kind.
            work->Render_Key(foundation::DK_Additional_Text, key, &into.Editor_Render_Interface(), false);
          } catch (const std::exception& error) {
            Log("Reference work information: page " + name + " of " + Work_Name + " could not be shown: " + error.what());
          }
        });
        renderers_.back()(*editor);
        finish_page(*editor);
        // Only additional pages get these keys and the command handler. release() gives up the
        // ownership held here, so the translator is not deleted when this statement ends.
        editor->Set_Key_Translator(page_translator().release());
        editor->On_Command = [this](display::TVLDR_Editor::TSender sender, int32_t command) {
          Page_Command(*sender, command);
        };
      }
      const uint32_t next = work->Next_Key(foundation::DK_Additional_Names, key);
      if (next == key || next == 0xFFFFFFFFu) break;
      key = next;
    }
  }
  return true;
}

// Gives mrCancel both when the work is not found and when the dialog may not be shown, so the
// result alone does not tell these from a user's Esc. The Close button accepts and so gives mrOk.
int32_t TRW_Info_Dialog::Run() {
  if (!Load_Pages()) {
    Log("Reference work information: no work named \"" + Work_Name + "\"");
    return app_shell::mrCancel;
  }
  std::string captions;
  for (int32_t i = 0; i < Pages->count(); ++i) captions += (i ? ", " : "") + stored(Pages->tabText(i));
  Log("Reference work information: " + stored(windowTitle()) + " (" + std::to_string(Pages->count()) + " pages" +
      (captions.empty() ? "" : ": " + captions) + ")");
  if (!app_core::Modal_May_Show(*this, info_watcher(), "Reference work information not shown: no screen"))
    return app_shell::mrCancel;
  raise();
  return Show_Modal() == QDialog::Accepted ? app_shell::mrOk : app_shell::mrCancel;
}

void TRW_Info_Dialog::Copy_Page() {
  const int32_t page = Pages->currentIndex();
  // Without tabs currentIndex() is -1, which must not reach the lists.
  if (page < 0 || page >= int32_t(Editors.size())) return;
  display::TVLDR_Editor& editor = *Editors[size_t(page)];
  // A selection on these two pages is not looked at; the whole page is copied.
  if (page == Copyright_Page || page == Title_Page) {
    app_core::Copy_To_Clipboard(editor.Get_Text());
    return;
  }
  display::TAbstract_Editor* text = editor.Editor();
  if (text && text->Selection_Count() > 0 && text->Selection_Has_Text(0)) {
    const char* selected = text->Get_Selection_Text(0, true);
    app_core::Copy_To_Clipboard(selected ? selected : "");
    return;
  }
  // Without a selection: the additional page's text as the work holds it, headed by the page's
  // name, with the work's source line.
  if (size_t(page) >= page_keys_.size() || page_keys_[size_t(page)] < 0) return;
  app_core::Copy_Reference_To_Clipboard(work_index_, foundation::DK_Additional_Text,
                                        uint32_t(page_keys_[size_t(page)]), stored(Pages->tabText(page)));
}

// Renders the page afresh into a temporary editor, so the selection and scroll position on screen
// play no part. Returns the number of printed pages, or 0 when there is no current page.
int32_t TRW_Info_Dialog::Print_Page(QPrinter& printer) {
  const int32_t page = Pages->currentIndex();
  if (page < 0 || page >= int32_t(renderers_.size())) return 0;
  display::TVLDR_Editor editor;
  renderers_[size_t(page)](editor);
  const int32_t printed = display::Print_Editor_Text(editor, Work_Name, printer);
  Log("Reference work information: page " + stored(Pages->tabText(page)) + " of " + Work_Name + " printed, " +
      std::to_string(printed) + " pages");
  return printed;
}

// Receives the commands of the additional pages' editors: the dialog's own two first, then macros,
// then the notice to follow a link. Anything else is ignored.
void TRW_Info_Dialog::Page_Command(display::TVLDR_Editor& page, int32_t command) {
  if (command == kCopy_Page_Command) {
    Copy_Page();
    return;
  }
  if (command == kClose_Dialog_Command) {
    reject();
    return;
  }
  // A macro's command (the macro's number with bit 28 set, negated): the caret and selection
  // macros of the keys and the mouse.
  const int64_t magnitude = -int64_t(command);
  // Macro 5 arrives as -268435461; negated it is above 0x0FFFFFFF (268435455), and clearing bit 28
  // leaves 5. The dialog's own commands, such as -1563, stay far below that limit. The 64-bit type
  // lets even the lowest 32-bit value be negated without overflow.
  if (magnitude > 0x0FFFFFFF) {
    app_script::TScript_Cell none = app_script::No_Argument;
    app_script::Execute_Script(app_script::MACRO_CATEGORY, int32_t(magnitude & ~int64_t(0x10000000)), nullptr, none);
    return;
  }
  if (command != kActivate_Text) return;
  // The text at the caret: a link there is followed.
  Ttag tag{};
  int32_t position = 0;
  page.Get_Current_Tag(tag, position);
  Follow_Link(tag);
}

// Follows launch, macro and script tags only and ignores other types. The tag's value becomes the
// key, and the target is the work on display, not the one in the current pane.
void TRW_Info_Dialog::Follow_Link(const Ttag& tag) {
  app_script::TEmbedding_Target target;
  target.Work = work_index_;
  target.Key = int32_t(tag.value);
  switch (tag.type) {
    case TAG_LAUNCH: target.Kind = foundation::DK_Launch; break;
    case TAG_MACRO: target.Kind = foundation::DK_Macro; break;
    case TAG_SCRIPT: target.Kind = foundation::DK_Script; break;
    default: return;
  }
  Log("Reference work information: link " + std::to_string(int(tag.type)) + " " + std::to_string(tag.value) + " of " +
      Work_Name);
  bool handled = false;
  app_script::Carry_Out_Embedding(tag, target, nullptr, nullptr, work_index_, 0, 0, app_script::TWindow_Kind_Flags{},
                                  handled);
}

// Takes the work of the current content pane. A pane of another type, or none, gives index -1 and
// only a log line.
void Show_Work_Information() {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Current_Content_Pane());
  const int32_t index = pane ? pane->Work_Index() : -1;
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  const app_core::TReference_Work_Info* work = index >= 0 && index < list.Count() ? list.Get_Item(index) : nullptr;
  if (!work) {
    Log("Reference work information: no current work");
    return;
  }
  TRW_Info_Dialog dialog(app_core::Main_Window());
  // The name must be set before Run, because Load_Pages looks the work up again by it.
  dialog.Work_Name = work->Full_Name();
  dialog.Run();
}

void Set_RW_Info_Dialog_Watcher(std::function<void(TRW_Info_Dialog&)> held) { info_watcher() = std::move(held); }

// ---- The new study-note work dialog ----

TNew_RW_Form::TNew_RW_Form(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("NewRefWorkForm");
  setWindowTitle(text_of(foundation::Msg_Create_A_Study_Note_Reference_191()));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_New_RW);
  auto* layout = new QVBoxLayout(this);
  Page_Control = new QTabWidget(this);
  Page_Control->setObjectName("PageControl1");
  auto* info = new QWidget(Page_Control);
  info->setObjectName("Info");
  auto* form = new QFormLayout(info);
  Author = new QLineEdit(info);
  Short_Copyright = new QLineEdit(info);
  Full_Name = new QLineEdit(info);
  Short_Name = new QLineEdit(info);
  // A label and not a field: the path follows from the short name and is not typed by the user.
  File_Name = new QLabel(text_of(foundation::Msg_FileName_313()), info);
  Read_Only = new QCheckBox(text_of(foundation::Msg_Read_Only_410()), info);
  Author->setObjectName("Author");
  Short_Copyright->setObjectName("ShortCopyright");
  Full_Name->setObjectName("FullName");
  Short_Name->setObjectName("ShortName");
  File_Name->setObjectName("FileName");
  Read_Only->setObjectName("ReadOnly");
  Full_Name->setToolTip(text_of(app_core::Load_Hint("Refwork\\Full_Name", "The title of your reference work", std::nullopt, true)));
  Short_Name->setToolTip(text_of(app_core::Load_Hint("Refwork\\Short_Name", "A short version of your title", std::nullopt, true)));
  form->addRow(text_of(foundation::Msg_Author_85()), Author);
  form->addRow(text_of(foundation::Msg_Short_Copyright_479()), Short_Copyright);
  form->addRow(text_of(foundation::Msg_Full_Name_333()), Full_Name);
  form->addRow(text_of(foundation::Msg_Short_Name_480()), Short_Name);
  form->addRow(text_of(foundation::Msg_File_Name_314()), File_Name);
  form->addRow(QString(), Read_Only);
  Page_Control->addTab(info, text_of(foundation::Msg_Reference_Work_Information_416()));
  Copyright_Memo = new QPlainTextEdit(Page_Control);
  Copyright_Memo->setObjectName("CopyrightMemo");
  Copyright_Memo->setPlainText(text_of(Copyright_Line("")));
  Page_Control->addTab(Copyright_Memo, text_of(foundation::Msg_Copyright_259()));
  Title_Page_Memo = new QPlainTextEdit(Page_Control);
  Title_Page_Memo->setObjectName("TitlePageMemo");
  Page_Control->addTab(Title_Page_Memo, text_of(foundation::Msg_Title_Page_506()));
  layout->addWidget(Page_Control, 1);
  Static_Label = new QLabel(this);
  Static_Label->setObjectName("StaticLabel");
  Static_Label->setStyleSheet(QStringLiteral("QLabel { color: #800000; font-weight: bold; }"));
  layout->addWidget(Static_Label);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OK_Button = button(this, foundation::Msg_OK_145(), "OkBtn", 0);
  Cancel_Button = button(this, foundation::Msg_Cancel_128(), "CancelBtn", 0);
  Help_Button = button(this, foundation::Msg_Help_138(), "HelpBtn", kHelp_New_RW);
  OK_Button->setDefault(true);
  for (QPushButton* made : {OK_Button, Cancel_Button, Help_Button}) buttons->addWidget(made);
  layout->addLayout(buttons);
  // Creation mode: nothing to edit yet, so OK waits for both names.
  OK_Button->setEnabled(false);
  QObject::connect(Full_Name, &QLineEdit::textChanged, this, [this] { names_changed(); });
  QObject::connect(Short_Name, &QLineEdit::textChanged, this, [this] {
    names_changed();
    // With the folder C:\Works and the short name Notes this shows C:\Works\Notes, and Create_Work
    // takes the path from this label. Default_Folder is read on each change, so it may be filled
    // after the signal is connected.
    File_Name->setText(text_of(Default_Folder + "\\" + stored(Short_Name->text())));
  });
  QObject::connect(OK_Button, &QPushButton::clicked, this, [this] {
    // A failure while the work is made or written is told and leaves the dialog open: it never
    // ends the program, and what was stored before stays.
    try {
      // A false result leaves the dialog open with the user's input, just as an exception does.
      if (Creating ? Create_Work() : Save_Attributes()) accept();
    } catch (const std::exception& error) {
      Log(std::string("New study-note work dialog: ") + error.what());
      app_core::Message_Box(error.what(), kHelp_New_RW);
    }
  });
  QObject::connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_New_RW, false); });
  // Only these two fields are watched, since eventFilter acts on leaving one or the other.
  Author->installEventFilter(this);
  Full_Name->installEventFilter(this);
  // Without a running engine the manager is null and Default_Folder stays as it was.
  if (Treference_work_manager_api_base* manager = app_core::Engine_Running() ? app_core::Get_Engine().get_reference_work_manager_global() : nullptr) {
    char folder[1024] = {};
    manager->api_default_path(folder, sizeof(folder));
    // Makes sure the text ends inside the buffer, even if the call filled it to the last byte.
    folder[sizeof(folder) - 1] = '\0';
    Default_Folder = folder;
  }
  resize(460, 360);
}

// The event is passed to the base class in every case, so the fields still handle their own loss
// of focus.
bool TNew_RW_Form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == Author) {
      Short_Copyright->setText(text_of(Copyright_Line(stored(Author->text()))));
    } else if (watched == Full_Name) {
      // Every exit puts the title line in front of the title page.
      Title_Page_Memo->setPlainText(QStringLiteral("<PARAGRAPH:Section Title 1>") + Full_Name->text() + QStringLiteral("\r\n") +
                                    Title_Page_Memo->toPlainText());
    }
  }
  return app_shell::TDialog::eventFilter(watched, event);
}

// Both names must be non-empty, though a single blank is enough for this test.
void TNew_RW_Form::names_changed() { OK_Button->setEnabled(!Full_Name->text().isEmpty() && !Short_Name->text().isEmpty()); }

// False means either that no work was made or that the work exists but a page did not compile; the
// log tells the two apart.
bool TNew_RW_Form::Create_Work() {
  const std::string s = stored(Short_Name->text());
  const std::string startup = "|\\Bookshelf\\&" + s + "\\Commentary\\COMMENTARY_OPEN_BUTTON\\Open " + s + "\\" + s +
                              " not available\\2|\\Pathmarker\\&" + s + "\\Commentary\\COMMENTARY_PATHMARK_BUTTON\\" + s +
                              " referencing $r\\No " + s + " referencing $r\\2";
  const int32_t index = app_core::Create_Reference_Work(false, stored(File_Name->text()), stored(Full_Name->text()), s,
                                                        stored(Author->text()), stored(Short_Copyright->text()), startup,
                                                        "Commentary", true);
  if (index < 0) {
    Log("New study-note work: not created");
    return false;
  }
  app_core::TReference_Work_Info* work = app_core::Reference_Work_List().Get_Item(index);
  if (!work) return false;
  work->Set_Participation(foundation::DK_Commentary, true);
  work->Set_Commentary_Participation(true);
  const bool copyright = write_page(index, kCopyright_Key, *Copyright_Memo);
  const bool title = write_page(index, kTitle_Page_Key, *Title_Page_Memo);
  Log("New study-note work: " + work->Full_Name() + " created at " + std::to_string(index) + " in " + work->File_Name() +
      (copyright ? ", copyright page written" : ", copyright page not written") +
      (title ? ", title page written" : ", title page not written"));
  // The work exists now whether or not its pages compiled: its start-up records put it on the
  // Bookshelf and behind the Pathmark buttons at once. A page that did not compile keeps the
  // dialog open over it.
  try {
    // A failure here is only logged and does not change the result, which depends on the two pages
    // alone.
    app_core::Install_Startup_Records(index);
    Log("New study-note work: filed through " + std::to_string(work->Startup_Record_Count()) + " start-up records");
  } catch (const std::exception& error) {
    Log("New study-note work: not filed: " + std::string(error.what()));
  }
  return copyright && title;
}

// Fills the form from the named work and makes it read-only where the work cannot be changed. A
// name that is not found ends the same way as a static work: the notice is shown and OK is
// disabled.
void TNew_RW_Form::Show_Attributes(const std::string& full_name) {
  Creating = false;
  setWindowTitle(text_of(foundation::Msg_Attributes_For_This_Reference_Work_182()));
  // Save_Attributes finds the work again by the full name, so that field must not change while the
  // dialog is open.
  for (QWidget* fixed : std::initializer_list<QWidget*>{File_Name, Short_Name, Full_Name}) fixed->setEnabled(false);
  // Filling the fields must not fire their signals. Otherwise setting the short name would replace
  // the work's file name, shown a few lines earlier, with a path in the default folder, and OK
  // would be enabled. The blocks last until the method returns.
  QSignalBlocker quiet_full(Full_Name), quiet_short(Short_Name);
  Full_Name->setText(text_of(full_name));
  const int32_t index = app_core::Find_Reference_Work(full_name);
  app_core::TReference_Work_Info* work = index >= 0 ? app_core::Reference_Work_List().Get_Item(index) : nullptr;
  bool editable = false;
  if (work) {
    File_Name->setText(text_of(work->File_Name()));
    Author->setText(text_of(work->Author()));
    Short_Copyright->setText(text_of(work->Short_Copyright()));
    Short_Name->setText(text_of(work->Short_Name()));
    Read_Only->setChecked(work->Is_Read_Only());
    // The work's own copyright and title pages (a work without a catalogue index has only its
    // short copyright). They are written back only when the reader changes them here.
    if (work->Catalogue_Index() < 0) {
      Copyright_Memo->setPlainText(text_of(work->Short_Copyright()));
      Title_Page_Memo->clear();
    } else {
      Copyright_Memo->setPlainText(text_of(work->General_Text()));
      Title_Page_Memo->setPlainText(text_of(work->General_Text_1()));
    }
    // A read-only mark counts when it cannot be cleared.
    editable = true;
    // Tries to clear the mark and looks whether that took. A work that is not read-only is
    // editable; one whose mark clears is editable and gets the mark back, so showing the dialog
    // changes nothing; one whose mark stays is static.
    if (work->Is_Read_Only()) {
      work->Set_Read_Only(false);
      editable = !work->Is_Read_Only();
      if (editable) work->Set_Read_Only(true);
    }
  }
  Static_Label->setText(editable ? QString() : text_of(foundation::Msg_This_Reference_Work_Is_Static_173()));
  OK_Button->setEnabled(editable);
  for (QWidget* field : std::initializer_list<QWidget*>{Author, Short_Copyright, Read_Only}) field->setEnabled(editable);
  Copyright_Memo->setReadOnly(!editable);
  Title_Page_Memo->setReadOnly(!editable);
  // Must come after the memos are filled, so that only later typing counts as a change for
  // Save_Attributes.
  Copyright_Memo->document()->setModified(false);
  Title_Page_Memo->document()->setModified(false);
}

// The attributes are set before the pages are written, so a page that fails to compile returns
// false but leaves the new attributes in place.
bool TNew_RW_Form::Save_Attributes() {
  const int32_t index = app_core::Find_Reference_Work(stored(Full_Name->text()));
  app_core::TReference_Work_Info* work = index >= 0 ? app_core::Reference_Work_List().Get_Item(index) : nullptr;
  if (!work) return false;
  work->Set_Author(stored(Author->text()));
  work->Set_Short_Copyright(stored(Short_Copyright->text()));
  work->Set_Full_Name(stored(Full_Name->text()));
  work->Set_Short_Name(stored(Short_Name->text()));
  work->Set_Read_Only(Read_Only->isChecked());
  bool written = true;
  if (Copyright_Memo->document()->isModified()) written = write_page(index, kCopyright_Key, *Copyright_Memo) && written;
  if (Title_Page_Memo->document()->isModified()) written = write_page(index, kTitle_Page_Key, *Title_Page_Memo) && written;
  Log("Reference work attributes: " + work->Full_Name() + (written ? " saved" : " saved, a page not written"));
  return written;
}

// True only when the user accepted the form; a form that was not shown gives false, like Cancel.
bool Show_Work_Attributes(const std::string& full_name) {
  TNew_RW_Form form(app_core::Main_Window());
  form.Show_Attributes(full_name);
  if (!app_core::Modal_May_Show(form, new_rw_watcher(), "Reference work attributes not shown: no screen")) return false;
  return form.Show_Modal() == QDialog::Accepted;
}

bool TNew_RW_Form::write_page(int32_t index, uint32_t key, QPlainTextEdit& memo) {
  app_core::TReference_Work_Info* work = app_core::Reference_Work_List().Get_Item(index);
  if (!work) return false;
  app_core::Show_Hourglass_Cursor();
  std::string text = stored(memo.toPlainText());
  // Works on a local copy, so the translated tags do not show up in the memo.
  app_core::Translate_Style_Tags(false, text);
  if (key == kCopyright_Key)
    work->Set_General_Text(text);
  else
    work->Set_General_Text_1(text);
  const int32_t* result = work->Last_Compile_Result();
  // A zero here counts as success. The modified mark is then cleared, so a later save does not
  // write the page again, and the reload is broadcast only once the new text is in the work.
  if (result[1] == 0) {
    memo.document()->setModified(false);
    app_core::Broadcast_Reload_All();
    return true;
  }
  // The compiler's message names the failing piece of source after the first ": " up to the
  // message's next separator. When that piece is found in the memo, the message is shown over the
  // memo's page and the piece selected for mending; otherwise the failure passes silently and the
  // engine's error stays pending.
  std::vector<std::string> lines;
  app_core::Engine_Error_Lines(lines, true);
  std::string message, piece;
  bool colon_found = false;
  for (const std::string& line : lines) {
    message += (message.empty() ? "" : "\r") + line;
    const size_t colon = line.find(':');
    // Later lines are still added to the message, but only the first line with a colon supplies
    // the piece.
    if (colon_found || colon == std::string::npos) continue;
    colon_found = true;
    // Skips the colon and the blank after it: in "Error: abc" the colon is at 5 and the piece
    // starts at 7. For a line that ends with its colon, 7 lies beyond the size of 6, where substr
    // would throw, so the piece stays empty.
    piece = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
  }
  const QString memo_text = memo.toPlainText();
  // An empty piece is ruled out first, because indexOf finds an empty string at position 0 and
  // would report a match.
  const qsizetype at = piece.empty() ? -1 : memo_text.indexOf(text_of(piece));
  Log("New study-note work: page " + std::to_string(key) + " did not compile" + (at < 0 ? "" : ": " + piece));
  if (at < 0) return false;
  // The tab is brought forward before the message box, so the user sees which page is meant while
  // reading it.
  Page_Control->setCurrentWidget(&memo);
  app_core::Message_Box(message, 0);
  QTextCursor cursor = memo.textCursor();
  cursor.setPosition(int(at));
  // The first setPosition sets the anchor and this one moves only the caret: a piece of 4
  // characters found at 10 selects from 10 to 14.
  cursor.setPosition(int(at + text_of(piece).size()), QTextCursor::KeepAnchor);
  memo.setTextCursor(cursor);
  memo.ensureCursorVisible();
  // Reached only after the message has been shown; the earlier return does not clear the error.
  app_core::Clear_Engine_Exception();
  return false;
}

// from_preferences changes the window title and nothing else.
void Show_New_Study_Note_Work(bool from_preferences) {
  TNew_RW_Form form(app_core::Main_Window());
  if (from_preferences) form.setWindowTitle(text_of(foundation::Msg_Create_A_New_Study_Note_205()));
  // Create_Work does not read this box, so it is disabled while a new work is made.
  form.Read_Only->setEnabled(false);
  if (!app_core::Modal_May_Show(form, new_rw_watcher(), "New study-note work dialog not shown: no screen")) return;
  Log("New study-note work dialog: " + stored(form.windowTitle()));
  // The result is not needed, because the OK handler creates the work before it accepts the form.
  form.Show_Modal();
}

void Set_New_RW_Form_Watcher(std::function<void(TNew_RW_Form&)> held) { new_rw_watcher() = std::move(held); }

}  // namespace app_dialogs
