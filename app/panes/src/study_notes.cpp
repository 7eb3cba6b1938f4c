#include "app_panes/study_notes.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <algorithm>
#include <exception>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/current_pane.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/program_broadcasts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/fake_iterator.h"
#include "app_panes/commentary_pane.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/global_commands.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "foundation/study_note_logger.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_panes {

using app_script::TVLDR_Control;
using namespace foundation;

namespace {

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

TNew_Note_Chooser new_note_chooser;

app_core::TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

display::TAbstract_Virtual_Editor* content_editor(TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  return editor ? &editor->Virtual_Editor() : nullptr;
}

// The editor reads the source, which the pane keeps until the content is given another one.
void show_source(TVLDR_Control& pane, std::shared_ptr<display::TGeneric_Iterator> source) {
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  if (!ve) return;
  ve->Set_Data_Source(source.get());
  pane.Own_Source = std::move(source);
}

bool is_commentary_kind(uint8_t kind) {
  return kind == DK_Commentary || kind == DK_Commentary_Book || kind == DK_Commentary_Chapter ||
         kind == DK_Commentary_Verse || kind == DK_Study_Note;
}

// Every commentary-family entry of the list whose work is writable, sub-lists first, in order.
void writable_commentaries(const app_core::TCategory_Entry_List& list, std::vector<int32_t>& works) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const app_core::TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) {
      writable_commentaries(*entry.Sub_Entries, works);
      continue;
    }
    app_core::TReference_Work_Info* info = entry_of(entry.Work);
    if (!info || info->Is_Read_Only()) continue;
    const bool family = entry.Kind == 0 ? info->Has_Kind(DK_Commentary) : is_commentary_kind(entry.Kind);
    if (family && std::find(works.begin(), works.end(), entry.Work) == works.end()) works.push_back(entry.Work);
  }
}

std::vector<int32_t> menu_works(TVLDR_Control& pane) {
  std::vector<int32_t> works;
  const int32_t category = pane.Category_Index;
  if (category >= 0 && category < app_core::Category_List().Count())
    if (const app_core::TCategory_Entry_List* shelf = app_core::Category_List().Get_Item(category)->Bookshelf)
      writable_commentaries(*shelf, works);
  return works;
}

std::string without_ampersands(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

int32_t work_by_full_name(const std::string& name) {
  for (int32_t w = 0; w < app_core::Reference_Work_List().Count(); ++w)
    if (app_core::TReference_Work_Info* info = entry_of(w); info && info->Full_Name() == name) return w;
  return -1;
}

int32_t note_range_flag(uint8_t kind) {
  switch (kind) {
    case DK_Commentary_Book: return 0;
    case DK_Commentary_Chapter: return 1;
    default: return 2;
  }
}

// The content's key: the source's key; -1 without a source.
int32_t content_key(TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  if (!ve || !ve->Get_Data_Source()) return -1;
  const uint32_t key = ve->Get_Key();
  return key == NO_KEY ? -1 : int32_t(key);
}

// Whether the work's note there holds text (a verse range just added to the work holds an empty
// record).
bool holds_text(const app_core::TReference_Work_Info& info, uint8_t kind, int32_t key) {
  if (key < 0 || !info.Has_Data(kind, uint32_t(key))) return false;
  const std::string text = info.Render_Key_Text(kind, uint32_t(key));
  return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

// Shows the note of the pane's work at the kind and key and begins editing it; the caret at the
// place given. The pane's data kind becomes the note's, which the editing saves under.
bool begin_editing_note(TVLDR_Control& pane, uint8_t kind, int32_t key, int32_t caret) {
  // The pane shows that one note, not its neighbours.
  auto source = std::make_shared<display::TText_Section_Iterator>(pane.Work_Index(), kind);
  source->Set_Key_Range(Tkey_range(uint32_t(key), uint32_t(key)));
  source->Set_Key(uint32_t(key));
  pane.Data_Kind = kind;
  pane.Note_Key = key;
  show_source(pane, source);
  if (!pane.Begin_Note_Edit()) return false;
  if (display::TAbstract_Virtual_Editor* ve = content_editor(pane)) {
    ve->Set_Modified(false);
    ve->Set_Caret_Position(std::max(0, caret));
  }
  return true;
}

}  // namespace

void Set_New_Note_Chooser(TNew_Note_Chooser chooser) { new_note_chooser = std::move(chooser); }

bool Shows_Plain_Text(TVLDR_Control& pane) {
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  return ve && dynamic_cast<display::TFake_Iterator*>(ve->Get_Data_Source()) != nullptr;
}

bool Edit_Study_Note(TVLDR_Control& pane) {
  // The note the pane edits stays as it is: its key, reference and changes are the edit's.
  if (pane.Is_Editing()) return true;
  pane.Note_Range_Text = pane.Reference_Text;
  pane.Saved_Reference_Text = pane.Reference_Text;
  pane.Note_Key = content_key(pane);
  if (Shows_Plain_Text(pane)) {
    // The placeholder stands for the verse the notes follow: the new note is offered for that
    // verse, whatever the pane's reference text was last set to (the end of an earlier edit
    // restores the reference of the note it edited).
    const TCommentary_Pane_Data* data = Commentary_Pane_Data(&pane);
    if (data && data->Study_Note_Pane && pane.Data_Kind == DK_Commentary_Verse && data->Bible_Key >= 0)
      pane.Note_Range_Text = app_core::Bible_Reference_Text(uint32_t(data->Bible_Key));
    return Run_New_Note_Dialog(pane);
  }
  if (pane.Note_Key < 0) return false;
  // The content shows the note (a study-note pane's source holds that one key): it is edited as
  // shown.
  const int32_t caret = int32_t(pane.Saved_Caret_Place);
  if (!pane.Begin_Note_Edit()) return false;
  if (display::TAbstract_Virtual_Editor* ve = content_editor(pane)) {
    ve->Set_Modified(false);
    ve->Set_Caret_Position(std::max(0, caret));
  }
  return true;
}

bool Run_New_Note_Dialog(TVLDR_Control& pane) {
  if (!new_note_chooser) throw ENo_New_Note_Chooser();
  const int32_t former = pane.Work_Index();
  TNew_Note_Request request;
  request.Note_Range_Flag = note_range_flag(pane.Data_Kind);
  std::vector<int32_t> works = pane.Works_List;
  if (works.empty() && former >= 0) works.push_back(former);
  // A new note is written: the work chosen at first is a writable one (the pane may show a
  // published commentary, which no note can be written into), the pane's own when it is one.
  auto writable = [](int32_t w) {
    const app_core::TReference_Work_Info* info = entry_of(w);
    return info && !info->Is_Read_Only();
  };
  if (std::none_of(works.begin(), works.end(), writable))
    for (int32_t w : menu_works(pane))
      if (std::find(works.begin(), works.end(), w) == works.end()) works.push_back(w);
  request.Selected = -1;
  for (size_t i = 0; i < works.size(); ++i) {
    request.Work_Names.push_back(app_core::Reference_Work_Short_Name(works[i]));
    if (works[i] == former && writable(former)) request.Selected = int32_t(i);
  }
  for (size_t i = 0; i < works.size() && request.Selected < 0; ++i)
    if (writable(works[i])) request.Selected = int32_t(i);
  if (request.Selected < 0) return false;
  request.Work_Box_Enabled = app_core::Preferences().New_Note_Reference_Work;
  request.Range_Text = pane.Note_Range_Text;
  if (!new_note_chooser(request)) return false;
  // A note the pane edits is left before another is begun: its changes are asked about (Cancel
  // keeps it) and its being-edited mark goes.
  if (pane.Is_Editing() && (pane.Query_Save_Note(false) & 0xFF) != 1) return false;
  const int32_t work = request.Selected >= 0 && request.Selected < int32_t(works.size()) ? works[size_t(request.Selected)]
                                                                                          : former;
  app_core::TReference_Work_Info* info = entry_of(work);
  if (!info) return false;
  pane.Set_Pane_Reference_Work(work);
  // Back to the former work with nothing of the note left.
  auto refuse = [&](bool added_key, uint8_t kind, int32_t key) {
    if (added_key) info->Delete_Key(kind, uint32_t(key));
    pane.Set_Pane_Reference_Work(former);
    return false;
  };

  std::string range = request.Range_Text;
  app_core::TBible_Info& bible = app_core::Bible_Info();
  if (!bible.Is_Valid_Verse_Range(range)) return refuse(false, 0, -1);
  uint8_t kind = DK_Commentary_Verse;
  int32_t key = -1;
  bool added_key = false;
  if (bible.Is_Whole_Book(range)) {
    kind = DK_Commentary_Book;
    key = int32_t(bible.Book_As_Key(range));
  } else if (bible.Is_Whole_Chapter(range)) {
    kind = DK_Commentary_Chapter;
    key = int32_t(bible.Chapter_As_Key(range));
  } else {
    key = info->Verse_Key(range);
    if (key < 0) {
      if (info->Is_Read_Only()) return refuse(false, kind, -1);
      const uint32_t added = info->Add_Verse_Range(range);
      if (added == NO_KEY) return refuse(false, kind, -1);
      key = int32_t(added);
      added_key = true;
    }
  }
  if (key < 0) return refuse(false, kind, -1);
  pane.Note_Range_Text = range;

  const bool exists = !added_key && holds_text(*info, kind, key);
  if (!exists) {
    const uint32_t first = bible.Parse_Reference(range), last = bible.Last_Key_In_Range(range);
    if (first != NO_KEY && last != NO_KEY) range = app_core::Bible_Range_Text(first, last);
    const std::string source = std::string(NEW_NOTE_SOURCE_START) + range + NEW_NOTE_SOURCE_END;
    foundation::TSNEditor_Logger logger;
    bool stored = false;
    try {
      stored = !info->Is_Read_Only() && info->Compile_Key(kind, uint32_t(key), source, &logger);
    } catch (const std::exception&) {
      stored = false;
    }
    if (!stored) return refuse(added_key, kind, key);
  }
  pane.Reference_Text = pane.Note_Range_Text;
  // When the edit ends the pane comes back to the note's reference.
  pane.Saved_Reference_Text = pane.Reference_Text;
  if (exists) return begin_editing_note(pane, kind, key, int32_t(pane.Saved_Caret_Place));
  if (!begin_editing_note(pane, kind, key, 0)) return false;
  // A new note is written below its heading: the caret at the start of its first paragraph after
  // the heading.
  if (display::TAbstract_Virtual_Editor* ve = content_editor(pane); ve && ve->Paragraph_Count() > 1)
    ve->Set_Caret_Position(ve->Paragraph_Start_Position(1));
  return true;
}

// ---- The new-note menu ----

TNew_Study_Note_Menu_Handler::TNew_Study_Note_Menu_Handler(QObject* owner) : QObject(owner) {}
TNew_Study_Note_Menu_Handler::~TNew_Study_Note_Menu_Handler() = default;

TVLDR_Control* TNew_Study_Note_Menu_Handler::Pane() const { return dynamic_cast<TVLDR_Control*>(pane_.data()); }

std::vector<std::string> New_Study_Note_Work_Names(TVLDR_Control& pane) {
  std::vector<std::string> names;
  for (int32_t work : menu_works(pane)) names.push_back(entry_of(work)->Full_Name());
  return names;
}

void TNew_Study_Note_Menu_Handler::Show_For(TVLDR_Control& pane) {
  pane_ = &pane;
  popup_menu_ = std::make_unique<QMenu>();
  for (const std::string& name : New_Study_Note_Work_Names(pane)) {
    QAction* item = popup_menu_->addAction(platform::ui::toolkit_text(name));
    connect(item, &QAction::triggered, this, [this, name] { Choose(name); });
  }
  popup_menu_->popup(QCursor::pos());
}

void TNew_Study_Note_Menu_Handler::Choose(const std::string& caption) {
  auto* pane = dynamic_cast<TVLDR_Control*>(app_core::Get_Current_Pane());
  if (!pane) pane = Pane();
  if (!pane) return;
  const int32_t work = work_by_full_name(without_ampersands(caption));
  if (work < 0) return;
  const int32_t former = pane->Work_Index();
  const int32_t caret_paragraph = [&] {
    display::TAbstract_Virtual_Editor* ve = content_editor(*pane);
    return ve ? ve->Get_Caret_Position() : 0;
  }();
  pane->Set_Pane_Reference_Work(work);
  pane->Note_Range_Text = pane->Reference_Text;
  pane->Note_Key = content_key(*pane) >= 0 ? content_key(*pane) : pane->Stored_Key;
  if (!Run_New_Note_Dialog(*pane)) {
    pane->Set_Pane_Reference_Work(former);
    return;
  }
  pane->Send_Command(22);
  if (!pane->Is_Editing() && pane->Note_Key >= 0) begin_editing_note(*pane, pane->Data_Kind, pane->Note_Key, caret_paragraph);
  pane->Set_Caption_Text(pane->Note_Range_Text);
}

TNew_Study_Note_Menu_Handler& New_Study_Note_Menu_Handler() {
  static QPointer<TNew_Study_Note_Menu_Handler> handler;
  if (!handler) handler = new TNew_Study_Note_Menu_Handler(QApplication::instance());
  return *handler;
}

bool Handle_Study_Note_Command(int32_t number, TVLDR_Control& pane, app_script::TScript_Cell& cell) {
  switch (number) {
    case STUDY_NOTE_EDIT_TEXT: Edit_Study_Note(pane); return true;
    case STUDY_NOTE_CREATE_NEW_KEY: New_Study_Note_Menu_Handler().Show_For(pane); return true;

    case STUDY_NOTE_RELOAD: {
      pane.Handle_Command(number, cell);
      const auto* record = reinterpret_cast<const app_core::TReload_RSK_Record*>(cell);
      app_core::TReference_Work_Info* info = entry_of(pane.Work_Index());
      display::TAbstract_Virtual_Editor* ve = content_editor(pane);
      if (!record || !info || !ve || !pane.Is_Editing() || pane.Note_Key < 0) return true;
      if (int64_t(record->Engine_Work) != int64_t(info->Engine_Index()) || record->Kind != pane.Data_Kind) return true;
      if (uint32_t(pane.Note_Key) < record->First_Key || uint32_t(pane.Note_Key) > record->Last_Key) return true;
      pane.Show_Note_For_Editing();
      ve->Set_Modified(false);
      ve->Set_Caret_Position(0);
      return true;
    }
    default: break;
  }
  for (const int32_t edit : STUDY_NOTE_EDIT_COMMANDS)
    if (number == edit && app_script::Has_Global_Command_Handler(number)) {
      app_script::Execute_Global_Script(number, &pane, cell);
      return true;
    }
  return false;
}

}  // namespace app_panes
