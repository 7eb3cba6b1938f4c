/*
 * Builds the book window and its parts: a book pane and an outline pane joined in a combination, a
 * Bible pane and, for works with maps, a map column. Each kind of pane has a template whose Build
 * makes the layout and whose Handle routes numbered commands to the functions above it. A
 * section's path runs from a step, dispatch, key box or caret movement into take_section, which
 * sets the pane's key, text and steps. Steps and caret movements then go on through tell_outline
 * to the linked panes. Callers fill in a pane's category, work, key and text before running
 * Script_Init, because the builders read them.
 */
#include "app_dialogs/book_window.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <algorithm>
#include <exception>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/selection_lists.h"
#include "app_core/work_choice.h"
#include "app_display/book_outline.h"
#include "app_display/key_translator.h"
#include "app_display/layout.h"
#include "app_display/splitter.h"
#include "app_display/system_metrics.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/combination_pane.h"
#include "app_panes/maps_window.h"
#include "app_panes/study_note_layout.h"
#include "app_panes/template_registration.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/info_panel_face.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_class.h"
#include "app_shell/map_dialog.h"
#include "app_shell/outline_selection_dialog.h"
#include "app_shell/vldr_outline.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "kvutil/intset.h"
#include "platform/ui/toolkit_text.h"
#include "ranged_pane_template.h"

namespace app_dialogs {

using app_script::TVLDR_Control;
using foundation::DK_Bible;
using foundation::DK_Book;
using foundation::DK_Map;

namespace {

// These numbers reach the templates' Handle methods with the base code already taken off. Equal
// numbers in different groups stay apart through the base code added when a command is bound:
// BOOK_COPY_PARAGRAPH and BOOK_TOGGLE_BIBLE are both 158, one counted from the book pane's base,
// the other from the window's.
constexpr int32_t SCRIPT_SIZE = 10, SCRIPT_SELECT = 19, SCRIPT_SET_REFERENCE_WORK = 22, SCRIPT_NEXT_REFERENCE = 27,
                  SCRIPT_PREVIOUS_REFERENCE = 28, SCRIPT_CHILD_WORK_CHANGE = 31, SCRIPT_CARET_MOVED = 33,
                  SCRIPT_QUERY_REFERENCE = 76, SCRIPT_RIGHT_PANE_REFERENCE = 83;
// The book pane's copies and Strong's definition.
constexpr int32_t BOOK_COPY = 157, BOOK_COPY_PARAGRAPH = 158, BOOK_COPY_SECTION = 159, BOOK_SHOW_STRONGS = 164;
// The outline pane's collapse and expand commands.
constexpr int32_t OUTLINE_COLLAPSE = 160, OUTLINE_EXPAND = 162, OUTLINE_EXPAND_ALL = 163;
// The book window's own commands: text activated in the book pane, Display/Hide Bible.
constexpr int32_t BOOK_TEXT_ACTIVATED = 156, BOOK_TOGGLE_BIBLE = 158;
constexpr int32_t BOOK_HELP_CONTEXT = 6000, CHOOSE_ERROR_HELP = 21002;
// A template's script category comes from its base code by integer division. A base of 1000 would
// give -(1000 / 500) - 1 = -3, and so would any code up to 1499. run() takes these values to reach
// one template's Script_Init.
constexpr int32_t BOOK_WINDOW_CATEGORY = -(BOOK_WINDOW_BASE_CODE / 500) - 1;
constexpr int32_t BOOK_COMBO_CATEGORY = -(BOOK_COMBO_BASE_CODE / 500) - 1;
constexpr int32_t BOOK_PANE_CATEGORY = -(BOOK_PANE_BASE_CODE / 500) - 1;
constexpr int32_t OUTLINE_PANE_CATEGORY = -(OUTLINE_PANE_BASE_CODE / 500) - 1;

// While this is null, Choose_Book_Section opens the outline dialog; a function set here answers in
// the dialog's place.
TBook_Section_Asker section_asker = nullptr;

// The pane takes the section its text already shows: key number, reference text, caption, key
// selector, the book context and the steps.
void take_section(TVLDR_Control* pane, int32_t section);
// The outline beside the pane (and the other linked panes) follow the pane's section.
void tell_outline(TVLDR_Control* pane);
void build_map_column(TVLDR_Control* window, TBook_Window_Data& data);
void tie_bible_under_book(TVLDR_Control* window, TBook_Window_Data& data);

// Gives null for a negative or too large index, so a pane without a work (index -1) can be passed
// in unchecked. Callers have to test the result.
app_core::TReference_Work_Info* work_info(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

int32_t book_category() { return app_core::Category_List().Find_Kind(DK_Book); }

// The outline is returned without being attached. Whoever keeps it puts it into a
// TBook_Outline_Hold, which attaches it and detaches the one held before.
display::TBook_Outline* outline_of(int32_t work) {
  app_core::TReference_Work_Info* info = work_info(work);
  return info && info->Has_Engine_Work() ? display::TBook_Outline::Of_Work(info->Engine_Index()) : nullptr;
}

// An empty string stands for no work, a negative section and a key the work cannot turn into text.
// Callers can therefore use the result as a caption without handling exceptions.
std::string section_text(int32_t work, int32_t section) {
  app_core::TReference_Work_Info* info = work_info(work);
  if (!info || section < 0) return {};
  try {
    return info->Key_As_Text(DK_Book, section);
  } catch (const std::exception&) {
    return {};
  }
}

// Decides between the two window layouts, and also whether the map command is enabled and the map
// chooser opens.
bool has_maps(int32_t work) {
  app_core::TReference_Work_Info* info = work_info(work);
  return info && info->Has_Kind(DK_Map);
}

// The number is looked up in the global category. A template's own command must come with its base
// code added, such as BOOK_PANE_BASE_CODE + BOOK_COPY, while shared numbers such as
// SCRIPT_NEXT_REFERENCE go in bare.
void enable(TVLDR_Control* pane, int32_t number, bool enabled) {
  pane->Enable_Command({app_script::GLOBAL_CATEGORY, number}, enabled);
}

// Mostly used with Script_Init to let a template build a pane just added. The cell is a local
// variable, so anything the script writes into it is dropped.
void run(int32_t category, int32_t number, TVLDR_Control* pane) {
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(category, number, pane, cell);
}

// The outline the book pane walks, made again when the pane's work changed.
display::TBook_Outline* pane_outline(TVLDR_Control* pane) {
  // A pane whose data is of another type, or not made yet, has no outline here; callers read the
  // null as a book that cannot be stepped through.
  auto* data = dynamic_cast<TBook_Pane_Data*>(pane->Pane_Data.get());
  if (!data) return nullptr;
  // Two cases lead to a new lookup: the work differs from the one the outline was taken for, or no
  // outline is held. A work without an outline is therefore looked up again at each call.
  if (!data->Outline.get() || data->Outline_Work != pane->Work_Index()) {
    data->Outline.Reset(outline_of(pane->Work_Index()));
    data->Outline_Work = pane->Work_Index();
  }
  // The pointer belongs to the hold in the pane's data and is good until the next Reset, so it
  // should not be kept across a change of work.
  return data->Outline.get();
}

// Previous while the section is not the outline's first, next while the outline has one after it,
// the map choice where the work carries maps.
void book_navigation(TVLDR_Control* pane, int32_t section) {
  display::TBook_Outline* outline = pane_outline(pane);
  // Section 0 has no previous step whatever the outline's first section is, and -1 disables both
  // steps. With a first section of 3, previous is off at 3 and on at 4.
  enable(pane, SCRIPT_PREVIOUS_REFERENCE, outline && section >= 1 && section != outline->First());
  enable(pane, SCRIPT_NEXT_REFERENCE, outline && section >= 0 && outline->Get_Next(section) >= 0);
  enable(pane, SCRIPT_RIGHT_PANE_REFERENCE, has_maps(pane->Work_Index()));
}

// The content reads the book's text from the section on.
void position(TVLDR_Control* pane, int32_t section) {
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  // The caret mode is CMM_Ignore while the source is exchanged, so that the caret's jump is not
  // taken for a movement by the reader. The old mode is kept and put back at the end, which is
  // also reached after a caught exception.
  const auto mode = pane->Caret_Movement_Mode;
  pane->Caret_Movement_Mode = TVLDR_Control::CMM_Ignore;
  try {
    auto source = std::make_shared<display::TText_Section_Iterator>(pane->Work_Index(), DK_Book);
    // Without a section the iterator stays where its constructor put it.
    if (section >= 0) source->Set_Key(uint32_t(section));
    // The editor gets a bare pointer, and Own_Source is what keeps the iterator alive. Own_Source
    // changes after the editor has the new pointer, so the previous iterator lives until the
    // editor has let go of it.
    editor->Virtual_Editor().Set_Data_Source(source.get());
    pane->Own_Source = source;
  } catch (const std::exception& error) {
    app_core::Log_Error(error.what());
  }
  pane->Caret_Movement_Mode = mode;
}

// Starts from the common key translator and puts the three copy commands on Ctrl+C, Ctrl+P and
// Ctrl+A. The caller owns the result until it releases it to the editor.
std::unique_ptr<display::TKey_Translator> book_translator() {
  std::unique_ptr<display::TKey_Translator> t = app_script::Create_Key_Translator();
  constexpr uint8_t CTRL = display::SHIFT_Ctrl, KEY_CLASS = 0;
  const struct {
    uint16_t key;
    int32_t command;
  } bindings[] = {{'C', BOOK_COPY}, {'P', BOOK_COPY_PARAGRAPH}, {'A', BOOK_COPY_SECTION}};
  for (const auto& b : bindings) {
    uint16_t key = b.key;
    uint8_t shift = CTRL, key_class = KEY_CLASS;
    // The translator takes the full command code negated: for 'C' that is -(BOOK_PANE_BASE_CODE +
    // 157).
    int32_t command = -(BOOK_PANE_BASE_CODE + b.command);
    // The common translator may already bind this key, so the old binding is removed before the
    // pane's own is defined.
    t->Delete(&key, &shift, 1, &key_class);
    t->Define(&key, &shift, 1, &command, 1, &key_class);
  }
  return t;
}

// The pane's own category wins, then its parent's, then the book category. A category of 0 or more
// is left as it is, which lets an open request's choice survive the build.
void category_from_parent(TVLDR_Control* pane) {
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  if (pane->Category_Index < 0) pane->Category_Index = book_category();
}

// A link runs one way, so panes that should follow each other need two calls. With no dispatcher,
// or with a null at either end, nothing is linked and the caller need not test first.
void link(QWidget* from, QWidget* to) {
  if (app_script::Dispatcher_Exists() && from && to) app_script::Dispatcher().Add_Link(from, to, TVLDR_Control::DISPATCH_MOVE);
}

// ---- Book pane ----

void build_book_pane(TVLDR_Control* pane) {
  pane->Set_Script_Name("Book Pane");
  pane->Data_Kind = DK_Book;
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, BOOK_HELP_CONTEXT);
  // The Bible references of the book's text go to the Bible pane beside it.
  pane->Embedding_Activation_Kind = foundation::DK_Bible;
  // The category and the work have to be settled before anything below asks for the outline, since
  // pane_outline looks it up by the pane's work.
  category_from_parent(pane);
  if (pane->Work_Index() < 0) {
    const int32_t work = app_core::Next_Work_In_Category(book_category(), -1);
    if (work >= 0) pane->Set_Pane_Reference_Work(work);
  }
  // On a rebuild the editor may still point into the old iterator. Its source is cleared before
  // Own_Source lets the iterator go; the other way round it would be left with a dangling pointer.
  if (display::TVLDR_Virtual_Editor* editor = pane->Editor()) editor->Virtual_Editor().Set_Data_Source(nullptr);
  pane->Own_Source.reset();
  // Fresh data also starts with no outline, so the first pane_outline call below fetches the one
  // for the present work.
  pane->Pane_Data = std::make_unique<TBook_Pane_Data>();
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  // release() gives up the unique_ptr's ownership, so this function must not use or delete the
  // translator afterwards.
  editor->Virtual_Editor().Set_Translator(book_translator().release());
  app_panes::Bind_Template_Commands(*pane, BOOK_PANE_BASE_CODE,
                                    {app_script::Script_Dispatcher, app_script::Script_Focus, app_script::Script_Set_Reference,
                                     SCRIPT_SET_REFERENCE_WORK, SCRIPT_NEXT_REFERENCE, SCRIPT_PREVIOUS_REFERENCE,
                                     SCRIPT_CARET_MOVED, SCRIPT_QUERY_REFERENCE, SCRIPT_RIGHT_PANE_REFERENCE});
  // A stored key of 0 or more is shown as it is. With -1 the outline's first section is taken, and
  // if the work has no outline the section stays -1 and the caption comes out empty.
  int32_t section = pane->Stored_Key;
  if (section < 0)
    if (display::TBook_Outline* outline = pane_outline(pane)) section = outline->First();
  Show_Book_Section(pane, section);
  // Focus is claimed only by a pane that stands in a window, so building one elsewhere does not
  // move it.
  if (app_core::Stands_In_Window(pane)) app_core::Set_Focus_Destination(editor);
}

// A dispatch of a section of the pane's book moves the pane there.
void book_dispatch(TVLDR_Control* pane, app_script::TScript_Cell& cell) {
  const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
  // The record's sender is the pane it is handed to; the dispatch's source is the pane it came from.
  if (record && record->Dispatch.Kind == DK_Book && record->Dispatch.Source != pane) {
    // A dispatch without a work (any negative value) counts as meant for the book in the pane. One
    // for another work leaves the text alone, unlike the outline pane, which changes its work to
    // follow.
    const int32_t work = record->Dispatch.Work < 0 ? -1 : record->Dispatch.Work;
    if (work < 0 || work == pane->Work_Index()) {
      const int32_t section = int32_t(record->Dispatch.Key);
      // The book and outline panes are linked in both directions, so a section can come back to
      // the pane that sent it. Showing it again would read the text anew and take the caret to the
      // section's start; the comparison with Stored_Key prevents that.
      if (section != pane->Stored_Key) Show_Book_Section(pane, section);
      // The caption is the section's title, a path's leading separator left out.
      const std::string text = pane->Reference_Text;
      pane->Set_Caption_Text(!text.empty() && text[0] == '\\' ? text.substr(1) : text);
    }
  }
  // Dispatches of every kind go on to the pane's built-in handling, also those the test above
  // passed over.
  pane->Handle_Command(app_script::Script_Dispatcher, cell);
}

// Whether the last caret movement of a book pane found a selection: the copy command then copies
// it rather than the reference under the caret.
bool book_selection_present = false;

// Copy reference or selection: the selection where there is one, else the reference at the caret.
void copy_reference(TVLDR_Control* pane) {
  if (book_selection_present) pane->Copy_Selection_Or_Reference();
  else pane->Copy_Reference_At_Caret();
}

// The caret moved: the copy and Strong's commands follow what stands at the caret, and when the
// caret went into another section (by keys or by scrolling) that section becomes the pane's, with
// its caption, key selector and steps, and the outline beside the pane follows. The text is not
// read again: the caret stays where it went.
void book_caret_moved(TVLDR_Control* pane) {
  display::TVLDR_Virtual_Editor* editor = pane->Editor();
  if (!editor) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  // Both conditions must hold: a selection has to exist and be the active one. copy_reference
  // reads the result later, when the command runs.
  book_selection_present = ve.Has_Selection(0) && ve.Get_Selection_Active(0);
  // The copy command needs something to copy, either a selection or a verse reference under the
  // caret.
  enable(pane, BOOK_PANE_BASE_CODE + BOOK_COPY, book_selection_present || pane->Caret_Tag().type == TAG_VERSES);
  if (ve.Get_Data_Source()) {
    const uint32_t key = ve.Get_Caret_Key();
    // 0xFFFFFFFF means the caret has no key, and a key that turns negative as int32_t is refused
    // too. Scrolling from section 12 into 13 passes once: take_section stores 13, so further
    // movements inside 13 stop here.
    if (key != 0xFFFFFFFFu && int32_t(key) >= 0 && int32_t(key) != pane->Stored_Key) {
      // take_section has to run before tell_outline, which sends the key and text it has just
      // stored.
      take_section(pane, int32_t(key));
      tell_outline(pane);
    }
  }
  pane->Content_Scrolled(editor);
  enable(pane, BOOK_PANE_BASE_CODE + BOOK_SHOW_STRONGS, pane->Caret_Tag().type == TAG_STRONGS_NUM);
}

// The map choice: the chooser offers the maps of the pane's book alone (no other work, no
// location list); the map chosen goes out from the pane as a map key of the book, which the map
// pane linked to it shows.
void choose_map(TVLDR_Control* pane) {
  const int32_t work = pane->Work_Index();
  if (!has_maps(work)) return;
  app_shell::TMap_Dialog dialog(QApplication::activeWindow());
  dialog.Data_Kind = DK_Map;
  dialog.RW_Panel->setVisible(false);
  dialog.Page_Control->setTabEnabled(1, false);
  dialog.Page_Control->setTabText(0, platform::ui::toolkit_text(foundation::Msg_Maps_202()));
  {
    // Clearing and filling the combo box would send change signals for each step. They are blocked
    // so that the image list is filled once, by the call after this block.
    const QSignalBlocker quiet(dialog.RefWorks);
    dialog.RefWorks->clear();
    dialog.RefWorks->addItem(platform::ui::toolkit_text(app_core::Reference_Work_Name(work)));
    dialog.RefWorks->setCurrentIndex(0);
    dialog.RefWorks->setEnabled(false);
  }
  dialog.Fill_Image_List();
  if (dialog.Show_Modal() != app_shell::mrOk) return;
  const int32_t index = dialog.Image_List->currentRow();
  // currentRow gives -1 when no row is selected, and that must not be cast to the unsigned key
  // below.
  if (index < 0) return;
  app_script::TDispatch dispatch;
  // The row's position in the list serves as the map's key: choosing the third row sends key 2.
  app_script::Make_Dispatch(pane, work, DK_Map, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {}, "", 0, uint32_t(index));
  pane->Forward_Dispatch(dispatch);
  // The book's links lead to its outline and Bible: the map column of its window shows the map
  // chosen itself.
  QListWidgetItem* chosen = dialog.Image_List->item(index);
  // A book pane opened on its own has no book window above it. Book_Window_Of then gives null,
  // Book_Window_Data passes the null on, and the dispatch above is all that happens. The list item
  // belongs to the dialog, which lives until the end of this function.
  if (TBook_Window_Data* data = Book_Window_Data(Book_Window_Of(pane)); data && data->Map_Pane && chosen) {
    const std::string name = platform::ui::stored_text(chosen->text());
    data->Map_Pane->Reference_Text = name;
    app_panes::Show_Picture_Entry(data->Map_Pane, name);
  }
}

// True means the command is dealt with; false lets the template's Handle pass it to the built-in
// handling. Script_Dispatcher and Script_Focus call the built-in handling themselves because they
// need both.
bool book_pane_command(int32_t number, TVLDR_Control* pane, app_script::TScript_Cell& cell) {
  switch (number) {
    case app_script::Script_Dispatcher: book_dispatch(pane, cell); return true;
    case app_script::Script_Focus:
      // The built-in focus handling runs first, then the steps and the map command are set for
      // this pane's section.
      pane->Handle_Command(number, cell);
      book_navigation(pane, pane->Stored_Key);
      return true;
    case SCRIPT_SET_REFERENCE_WORK: {
      auto* data = dynamic_cast<TBook_Pane_Data*>(pane->Pane_Data.get());
      // The hold is emptied so that pane_outline fetches the outline again even if the pane's work
      // index is the same as before. The old section means nothing in the new work, so the pane
      // goes to the first one, or to -1 without an outline.
      if (data) data->Outline.Reset(nullptr);
      display::TBook_Outline* outline = pane_outline(pane);
      Show_Book_Section(pane, outline ? outline->First() : -1);
      return true;
    }
    case app_script::Script_Set_Reference: {
      display::TBook_Outline* outline = pane_outline(pane);
      // The stored key is the fallback: text that is empty or that the outline cannot resolve
      // shows the present section again, and take_section then puts its proper title back into the
      // key box.
      int32_t section = pane->Stored_Key;
      if (outline && !pane->Reference_Text.empty()) {
        int32_t id = -1;
        if (outline->Get_Id(pane->Reference_Text, id)) section = id;
      }
      Show_Book_Section(pane, section);
      return true;
    }
    case SCRIPT_NEXT_REFERENCE: Step_Book_Section(pane, true); return true;
    case SCRIPT_PREVIOUS_REFERENCE: Step_Book_Section(pane, false); return true;
    case SCRIPT_CARET_MOVED: book_caret_moved(pane); return true;
    case SCRIPT_QUERY_REFERENCE: {
      // The key must start at -1, because Choose_Book_Section returns at once for a key of 0 or
      // more. The last argument keeps the user within this pane's work.
      int32_t key = -1, work = pane->Work_Index();
      std::string title;
      if (Choose_Book_Section(key, work, title, false)) Show_Book_Section(pane, key);
      return true;
    }
    case SCRIPT_RIGHT_PANE_REFERENCE: choose_map(pane); return true;
    case BOOK_COPY: copy_reference(pane); return true;
    case BOOK_COPY_PARAGRAPH: pane->Copy_Paragraph(); return true;
    case BOOK_COPY_SECTION: pane->Copy_Article(); return true;
    case BOOK_SHOW_STRONGS:
      // The caret is tested again here, since the command can arrive when the button state no
      // longer matches it.
      if (pane->Caret_Tag().type == TAG_STRONGS_NUM) {
        app_script::TScript_Cell none = app_script::No_Argument;
        pane->Handle_Command(17, none);
      }
      return true;
    default: return false;
  }
}

// ---- Outline pane ----

void rebuild_outline(TVLDR_Control* pane, TOutline_Pane_Data& data) {
  // The tree is made once for the pane's data and kept. A later change of work exchanges just the
  // outline, the work and the iterator.
  if (!data.Tree) {
    data.Tree = new app_shell::TVLDR_Outline(pane);
    data.Tree->setObjectName(QStringLiteral("Outline"));
    pane->Insert_Content(data.Tree);
  }
  display::TBook_Outline* outline = outline_of(pane->Work_Index());
  // This hold keeps the outline attached for as long as the pane works with it; outline_follows
  // reads it from here.
  data.Outline.Reset(outline);
  // The tree receives an iterator even when the work has no outline, so the entries of the
  // previous work do not stay behind.
  auto* iterator = new display::TBook_Outline_Iterator();
  if (outline) iterator->Set_Outline(outline, 0);  // the root: its children are the top entries
  data.Tree->Set_Reference_Work(pane->Work_Index());
  data.Tree->Set_Iterator(iterator);
}

// The tree selects the node of the pane's section.
void outline_follows(TVLDR_Control* pane) {
  auto* data = dynamic_cast<TOutline_Pane_Data*>(pane->Pane_Data.get());
  display::TBook_Outline* outline = data ? data->Outline.get() : nullptr;
  // A negative key has no place in the tree. The selection and the reference text are then left as
  // they were.
  if (!outline || !data->Tree || pane->Stored_Key < 0) return;
  // The text is set before the node is looked for, because outline_selection compares against it
  // to tell a new choice from the section the pane already has.
  pane->Reference_Text = section_text(pane->Work_Index(), pane->Stored_Key);
  // The array comes from the engine and must go back through Destroy_Engine_Object instead of
  // delete. Its elements are copied into a vector so that it can be released before the early
  // return below.
  Tuint_array_api_base* path = app_core::Get_Engine().uint_array1(0, 8);
  std::vector<uint32_t> indexes;
  if (path && outline->Get_Index_Path(pane->Stored_Key, path))
    for (uint32_t i = 0; i < path->get_count(); ++i) indexes.push_back(path->get_element(i));
  app_core::Destroy_Engine_Object(path);
  if (indexes.empty()) return;
  if (QTreeWidgetItem* node = data->Tree->Find_Node(indexes)) {
    // Selecting a node from code must not count as the user's choice, or the pane would send the
    // section straight back to the panes it came from. The old value is restored rather than true,
    // so a caller that had turned notification off keeps it off.
    const bool notify = data->Tree->Notify_Enabled;
    data->Tree->Notify_Enabled = false;
    data->Tree->setCurrentItem(node);
    data->Tree->scrollToItem(node);
    data->Tree->Notify_Enabled = notify;
  }
}

// A node chosen in the tree: its section goes to the book pane by a dispatch.
void outline_selection(TVLDR_Control* pane) {
  auto* data = dynamic_cast<TOutline_Pane_Data*>(pane->Pane_Data.get());
  if (!data || !data->Tree) return;
  QTreeWidgetItem* node = data->Tree->currentItem();
  auto* iterator = node ? dynamic_cast<display::TBook_Outline_Iterator*>(app_shell::TVLDR_Outline::Node_Iterator(node)) : nullptr;
  // An item without a book outline iterator, or one whose iterator stands on no node, has no
  // section to send.
  if (!iterator || iterator->Node() < 0) return;
  const std::string text = section_text(pane->Work_Index(), iterator->Node());
  // Equal text means the pane already stands at this section, for example after outline_follows.
  // Stopping here ends the round trip between the linked panes.
  if (text == pane->Reference_Text) return;
  // Key and text are stored before the dispatch goes out, so a command that reaches this pane
  // while the others react finds it already at the new section.
  pane->Stored_Key = iterator->Node();
  pane->Reference_Text = text;
  app_script::TDispatch dispatch;
  app_script::Make_Dispatch(pane, pane->Work_Index(), DK_Book, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {}, text, 0,
                            uint32_t(iterator->Node()));
  pane->Forward_Dispatch(dispatch);
}

void build_outline_pane(TVLDR_Control* pane) {
  pane->Set_Script_Name("Outline Pane");
  pane->Data_Kind = DK_Book;
  category_from_parent(pane);
  if (pane->Work_Index() < 0) {
    const int32_t work = app_core::Next_Work_In_Category(book_category(), -1);
    if (work >= 0) pane->Set_Pane_Reference_Work(work);
  }
  // Data of the right type is kept, so building the pane again reuses its tree. The book pane, in
  // contrast, makes new data at each build.
  if (!dynamic_cast<TOutline_Pane_Data*>(pane->Pane_Data.get())) pane->Pane_Data = std::make_unique<TOutline_Pane_Data>();
  app_panes::Bind_Template_Commands(*pane, OUTLINE_PANE_BASE_CODE,
                                    {app_script::Script_Dispatcher, app_script::Script_Done, app_script::Script_Focus,
                                     app_script::Script_Init, SCRIPT_SELECT, app_script::Script_Set_Reference});
  // rebuild_outline has to come first: outline_follows needs the tree and the outline it sets up,
  // and returns without them.
  rebuild_outline(pane, *dynamic_cast<TOutline_Pane_Data*>(pane->Pane_Data.get()));
  outline_follows(pane);
  if (app_core::Stands_In_Window(pane))
    if (auto* data = dynamic_cast<TOutline_Pane_Data*>(pane->Pane_Data.get()); data && data->Tree)
      app_core::Set_Focus_Destination(data->Tree);
}

// The key stands for a tree operation and is not sent as an event. Plus opens the current node by
// one level, the asterisk opens everything under it, and any other key closes it. Without a
// current node nothing happens.
void send_tree_key(TVLDR_Control* pane, int key) {
  auto* data = dynamic_cast<TOutline_Pane_Data*>(pane->Pane_Data.get());
  if (!data || !data->Tree) return;
  QTreeWidgetItem* node = data->Tree->currentItem();
  if (!node) return;
  if (key == Qt::Key_Plus) {
    // Children are loaded on demand, so they must be in the tree before the node is expanded; a
    // node without child items has nothing to open.
    data->Tree->Load_Children(node);
    node->setExpanded(true);
  } else if (key == Qt::Key_Asterisk) {
    data->Tree->Load_Children(node);
    data->Tree->expandRecursively(data->Tree->indexFromItem(node));
  } else {
    data->Tree->collapseItem(node);
  }
}

// Like book_pane_command, returns false for numbers it does not know so that the built-in handling
// gets them.
bool outline_pane_command(int32_t number, TVLDR_Control* pane, app_script::TScript_Cell& cell) {
  switch (number) {
    case app_script::Script_Dispatcher: {
      const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
      if (record && record->Dispatch.Kind == DK_Book && record->Dispatch.Source != pane) {
        // The outline follows the book into another work. The tree has to be rebuilt for that work
        // before the key is used, because the key belongs to the new outline. A negative work
        // means the present one.
        if (record->Dispatch.Work >= 0 && record->Dispatch.Work != pane->Work_Index()) {
          pane->Set_Pane_Reference_Work(record->Dispatch.Work);
          if (auto* data = dynamic_cast<TOutline_Pane_Data*>(pane->Pane_Data.get())) rebuild_outline(pane, *data);
        }
        // The key is stored first because outline_follows takes the section from the pane and not
        // from an argument.
        pane->Stored_Key = int32_t(record->Dispatch.Key);
        outline_follows(pane);
      }
      pane->Handle_Command(number, cell);
      return true;
    }
    case app_script::Script_Focus: pane->Handle_Command(number, cell); return true;
    case SCRIPT_SELECT: outline_selection(pane); return true;
    case app_script::Script_Set_Reference: outline_follows(pane); return true;
    case OUTLINE_COLLAPSE: send_tree_key(pane, Qt::Key_Minus); return true;
    case OUTLINE_EXPAND: send_tree_key(pane, Qt::Key_Plus); return true;
    case OUTLINE_EXPAND_ALL: send_tree_key(pane, Qt::Key_Asterisk); return true;
    default: return false;
  }
}

// ---- Combination ----

void tie_book_left(TVLDR_Control* combination, TBook_Combo_Data& data) {
  // With the outline shown, the book's left edge lies against the splitter's right edge; with it
  // hidden, the book reaches to the combination's own left edge. isHidden tells what was asked for
  // with setVisible, also while the window itself is not on screen yet, where isVisible would be
  // false.
  const bool outline_shown = data.Outline_Pane && !data.Outline_Pane->isHidden();
  app_panes::Tie_Edge(combination, data.Book_Pane, display::Edge_Left, outline_shown ? display::Edge_Right : display::Edge_Left,
                      outline_shown ? static_cast<QWidget*>(data.Splitter.data()) : nullptr);
}

void size_combination(TVLDR_Control* combination) {
  TBook_Combo_Data* data = Book_Combo_Data(combination);
  // A size command can arrive before the build has made the splitter; there is nothing to fit
  // then.
  if (!data || !data->Splitter) return;
  app_panes::Fit_Partner_Splitter(combination, data->Splitter);
  combination->Renew_Constraints();
}

void build_combination(TVLDR_Control* combination) {
  combination->Set_Script_Name("Book Combo Pane");
  combination->setProperty(app_core::HELP_CONTEXT_PROPERTY, BOOK_HELP_CONTEXT);
  category_from_parent(combination);
  auto owned = std::make_unique<TBook_Combo_Data>();
  // The reference is taken before the pointer moves into Pane_Data. Moving a unique_ptr does not
  // move the object, so the reference stays good while the pane keeps this data.
  TBook_Combo_Data& data = *owned;
  combination->Pane_Data = std::move(owned);
  // Adds a child, copies the combination's category, work, text and key to it, and then lets its
  // template build it. The copying must come before Script_Init, since the builders choose the
  // work and the first section from these fields.
  const auto child = [&](int32_t category) {
    TVLDR_Control* pane = combination->Add_Blank_Child(true, true);
    pane->Category_Index = combination->Category_Index;
    if (combination->Work_Index() >= 0) pane->Set_Pane_Reference_Work(combination->Work_Index());
    pane->Reference_Text = combination->Reference_Text;
    pane->Stored_Key = combination->Stored_Key;
    run(category, app_script::Script_Init, pane);
    return pane;
  };
  data.Book_Pane = child(BOOK_PANE_CATEGORY);
  data.Outline_Pane = child(OUTLINE_PANE_CATEGORY);
  auto* splitter = new display::TVLDR_Splitter(combination);
  splitter->Set_Style(0);
  // A splitter size of zero or less in the preferences falls back to 5.
  splitter->Set_Thickness(app_core::Preferences().Splitter_Size > 0 ? app_core::Preferences().Splitter_Size : 5);
  splitter->Set_Percentage_Enabled(true);
  // The splitter counts in hundredths of the preference's unit: a width of 30 becomes 3000, on the
  // same scale as the 5000 given to the Bible splitter.
  splitter->Set_Percentage(100 * app_core::Preferences().Outline_Pane_Width);
  data.Splitter = splitter;
  app_panes::Tie_Partners(combination, data.Outline_Pane, data.Book_Pane, splitter);
  const bool shown = app_core::Preferences().Show_Outline_Pane;
  data.Outline_Pane->setVisible(shown);
  splitter->setVisible(shown);
  // Comes after Tie_Partners and setVisible. It reads whether the outline is hidden and ties the
  // book's left edge anew, so that a hidden outline leaves no empty strip.
  tie_book_left(combination, data);
  for (TVLDR_Control* pane : {data.Book_Pane.data(), data.Outline_Pane.data()}) {
    link(combination, pane);
    link(pane, combination);
  }
  // Besides the links through the combination, the two panes are linked directly: a section chosen
  // in the tree reaches the text, and a section reached in the text moves the tree.
  link(data.Book_Pane, data.Outline_Pane);
  link(data.Outline_Pane, data.Book_Pane);
  app_panes::Bind_Template_Commands(*combination, BOOK_COMBO_BASE_CODE, {SCRIPT_CHILD_WORK_CHANGE, SCRIPT_SIZE});
  // outline_follows has given the outline pane its section's full title if there was one; the book
  // pane takes it over and otherwise keeps its own text.
  data.Book_Pane->Reference_Text = data.Outline_Pane->Reference_Text.empty() ? data.Book_Pane->Reference_Text
                                                                             : data.Outline_Pane->Reference_Text;
  combination->Renew_Constraints();
}

// ---- Window ----

// The Bible pane inside the Bible combination beside the book (the combination itself when it is
// a lone pane): the one whose caption shows.
TVLDR_Control* inner_bible_pane(TVLDR_Control* bible) {
  app_panes::TCombination_Data* combination = app_panes::Combination_Data(bible);
  return combination && combination->Bible_Pane ? combination->Bible_Pane.data() : bible;
}

// The splitter between the book and the Bible pane under it keeps a caption's height from the
// window's top and bottom.
void bound_bible_splitter(TVLDR_Control* window, display::TVLDR_Splitter* across) {
  const int32_t minimum = display::System_Metric(display::SM_CYCAPTION);
  across->Set_Min(minimum);
  // The lower limit leaves a caption's height plus the splitter itself free. With a window 600
  // high, a caption of 22 and a splitter of 5 the maximum is 573. In a window 30 high the sum
  // gives 3, and max() raises it to 22 so that the maximum does not drop below the minimum.
  across->Set_Max(std::max(minimum, window->height() - minimum - across->height()));
}

void size_window(TVLDR_Control* window) {
  TBook_Window_Data* data = Book_Window_Data(window);
  if (!data || !data->Splitter) return;
  app_panes::Fit_Partner_Splitter(window, data->Splitter);
  if (data->Bible_Splitter) {
    // The Bible splitter exists only in windows with a map column. Its share of the new height is
    // applied first, then its limits are worked out again, as they depend on that height.
    data->Bible_Splitter->Apply_Percentage();
    bound_bible_splitter(window, data->Bible_Splitter);
  }
  window->Renew_Constraints();
}

// The map column of a book that carries maps: a maps pane over the book's maps on the right, and a
// splitter under the book above which the Bible pane shows when it is asked for.
void build_map_column(TVLDR_Control* window, TBook_Window_Data& data) {
  auto* across = new display::TVLDR_Splitter(window);
  // Style 1 is for the splitter lying across the window, above the Bible pane; the upright one
  // beside the outline has style 0.
  across->Set_Style(1);
  across->Set_Thickness(app_core::Preferences().Splitter_Size > 0 ? app_core::Preferences().Splitter_Size : 5);
  across->Set_Percentage_Enabled(true);
  across->Set_Percentage(5000);
  bound_bible_splitter(window, across);
  // The splitter must be stored before tie_bible_under_book runs, which takes it from the window's
  // data.
  data.Bible_Splitter = across;
  TVLDR_Control* map = window->Add_Blank_Child(true, true);
  // Category, work and kind are set before Build_Map_Window, and the text is cleared so that the
  // map pane starts without a reference.
  map->Category_Index = app_core::Category_List().Find_Kind(DK_Map);
  map->Set_Pane_Reference_Work(window->Work_Index());
  map->Data_Kind = DK_Map;
  map->Reference_Text.clear();
  app_panes::Build_Map_Window(map);
  data.Map_Pane = map;
  link(window, map);
  link(map, window);
  // The window's information panel stands in the map column, not over the Bible pane that is
  // hidden at first.
  if (app_script::TInfo_Panel_Face* panel = app_script::Info_Panel_For(*window)) {
    panel->Attach_Info_Panel(map);
    // The panel and its companion keep their size in the column's bottom right corner: the map is
    // drawn from the column's top left, which they would cover.
    for (QWidget* part : {panel->Panel_Widget(), map->findChild<QWidget*>("Info_Companion", Qt::FindDirectChildrenOnly)}) {
      // Constraints are added for direct children of the map pane alone. The companion may be
      // missing, and the panel's widget is passed over if it stands under another parent.
      if (!part || part->parentWidget() != map) continue;
      map->Add_Constraint(part, display::Edge_Right, 0, display::Edge_Right, nullptr, display::Relation_Offset);
      map->Add_Constraint(part, display::Edge_Bottom, 0, display::Edge_Bottom, nullptr, display::Relation_Offset);
    }
    map->Renew_Constraints();
  }
  if (data.Bible_Pane) {
    // The close button of the Bible pane is bound to the toggle command in build_book_window, so
    // closing hides the pane and the same command can bring it back.
    inner_bible_pane(data.Bible_Pane)->Set_Close_Button_Visible(true);
    data.Bible_Pane->setVisible(false);
  }
  // The splitter is hidden along with the Bible pane, leaving the book the full height.
  // Toggle_Book_Bible shows and hides both together.
  across->setVisible(false);
}

// The book above the splitter (down to the window's bottom while the Bible pane is hidden), the
// Bible pane from the splitter down, both left of the map column.
void tie_bible_under_book(TVLDR_Control* window, TBook_Window_Data& data) {
  // Visibility has to be set before this call. While the Bible shows, the combination's bottom is
  // tied to the top of the Bible splitter; while it is hidden, to the window's bottom.
  const bool bible_shown = data.Bible_Pane && !data.Bible_Pane->isHidden();
  app_panes::Tie_Edge(window, data.Combination, display::Edge_Bottom, bible_shown ? display::Edge_Top : display::Edge_Bottom,
                      bible_shown ? static_cast<QWidget*>(data.Bible_Splitter.data()) : nullptr);
  app_panes::Tie_Edge(window, data.Bible_Splitter, display::Edge_Left, display::Edge_Left, nullptr);
  // The right edges of the lower splitter and of the Bible pane end at the upright splitter, so
  // dragging that one resizes the book, the Bible and the map column together.
  app_panes::Tie_Edge(window, data.Bible_Splitter, display::Edge_Right, display::Edge_Left, data.Splitter);
  if (!data.Bible_Pane) return;
  app_panes::Tie_Edge(window, data.Bible_Pane, display::Edge_Left, display::Edge_Left, nullptr);
  app_panes::Tie_Edge(window, data.Bible_Pane, display::Edge_Right, display::Edge_Left, data.Splitter);
  app_panes::Tie_Edge(window, data.Bible_Pane, display::Edge_Top, display::Edge_Bottom, data.Bible_Splitter);
  app_panes::Tie_Edge(window, data.Bible_Pane, display::Edge_Bottom, display::Edge_Bottom, nullptr);
}

// Builds the combination first, then the Bible pane, and last the layout. With maps the map column
// is the book's partner and the Bible goes underneath, hidden; without maps the Bible itself is
// the partner on the other side of the splitter.
void build_book_window(TVLDR_Control* window) {
  window->Set_Script_Name("Book Window");
  window->setProperty(app_core::HELP_CONTEXT_PROPERTY, BOOK_HELP_CONTEXT);
  category_from_parent(window);
  auto owned = std::make_unique<TBook_Window_Data>();
  TBook_Window_Data& data = *owned;
  window->Pane_Data = std::move(owned);
  TVLDR_Control* combination = window->Add_Blank_Child(false, false);
  combination->Category_Index = window->Category_Index;
  // The window's work, key and text go down to the combination before its Script_Init, which hands
  // them on to the book and outline panes.
  if (window->Work_Index() >= 0) combination->Set_Pane_Reference_Work(window->Work_Index());
  combination->Stored_Key = window->Stored_Key;
  combination->Reference_Text = window->Reference_Text;
  // The combination is built at once, because the linking below needs the book pane it creates.
  run(BOOK_COMBO_CATEGORY, app_script::Script_Init, combination);
  data.Combination = combination;
  TBook_Combo_Data* combo = Book_Combo_Data(combination);

  // 0xFFFFFFFF stands for no verse. It remains when there is no dispatcher or no current
  // reference, and the Bible pane then keeps the place it opened with.
  uint32_t verse = 0xFFFFFFFFu;
  if (app_script::Dispatcher_Exists()) {
    const std::string current = app_script::Dispatcher().Get_Context_Text(app_script::Reference_Text);
    // Only the start of a range is used: "John 3:16-18" is cut to "John 3:16". Without a hyphen
    // find returns npos and substr keeps the whole text.
    if (!current.empty()) verse = app_core::Parse_Bible_Reference(current.substr(0, current.find('-')));
  }
  TVLDR_Control* bible = window->Add_Work_Child(app_core::Default_Bible(), true);
  data.Bible_Pane = bible;
  // The Bible child can be null. The window is then built without it, which is why the later uses
  // of the Bible pane test for it.
  if (bible) {
    combination->Linked_Pane = bible;
    if (combo && combo->Book_Pane) combo->Book_Pane->Linked_Pane = bible;
    link(combination, window);
    link(window, combination);
    link(window, bible);
    // The direct link from the book pane lets a Bible reference met in the text reach the Bible
    // pane beside it.
    if (combo && combo->Book_Pane) link(combo->Book_Pane, bible);
    TVLDR_Control* bible_pane = inner_bible_pane(bible);
    if (verse != 0xFFFFFFFFu && bible_pane) {
      // The text must be in place before the command, which carries no reference of its own.
      bible_pane->Reference_Text = app_core::Bible_Reference_Text(verse);
      bible_pane->Send_Command(app_script::Script_Set_Reference);
    }
  }
  if (bible)
    inner_bible_pane(bible)->Bind_Command_Script(app_script::Script_Close_Button, app_script::GLOBAL_CATEGORY,
                                                 BOOK_WINDOW_BASE_CODE + BOOK_TOGGLE_BIBLE);
  if (combo && combo->Book_Pane) {
    // After text is activated in the book pane, the window receives BOOK_TEXT_ACTIVATED, and
    // text_activated decides whether the hidden Bible pane has to appear.
    combo->Book_Pane->Set_Post_Notification(
        app_script::Script_Activate_Text,
        app_script::Make_Notification_Target(window, BOOK_WINDOW_BASE_CODE + BOOK_TEXT_ACTIVATED));
  }
  window->Set_Pane_Caption(app_core::Reference_Work_Name(window->Work_Index()));
  display::TVLDR_Splitter* splitter = app_panes::New_Partner_Splitter(window, true);
  data.Splitter = splitter;
  const bool maps = has_maps(window->Work_Index());
  if (maps) {
    // The column must exist before Tie_Partners, which needs the map pane. tie_bible_under_book
    // comes last because it sets the combination's bottom edge anew.
    build_map_column(window, data);
    app_panes::Tie_Partners(window, combination, data.Map_Pane, splitter);
    tie_bible_under_book(window, data);
  } else {
    app_panes::Tie_Partners(window, combination, bible, splitter);
  }
  splitter->show();
  // Showing and hiding the Bible makes sense only where it shares the column with the book; beside
  // a book without maps it is always part of the layout.
  enable(window, BOOK_WINDOW_BASE_CODE + BOOK_TOGGLE_BIBLE, maps);
  app_panes::Bind_Template_Commands(*window, BOOK_WINDOW_BASE_CODE, {SCRIPT_SIZE});
  // Only a window with a map column handles dispatches itself, to give the map the focus. Other
  // windows keep the usual handling.
  if (maps) app_panes::Bind_Template_Commands(*window, BOOK_WINDOW_BASE_CODE, {app_script::Script_Dispatcher});
  window->Renew_Constraints();
  if (combo && combo->Book_Pane) {
    if (display::TVLDR_Virtual_Editor* editor = combo->Book_Pane->Editor()) {
      if (app_core::Stands_In_Window(window)) app_core::Set_Focus_Destination(editor);
    }
  }
  if (maps && data.Map_Pane) {
    // The map opens without its legend column: the book beside it says what the map shows.
    app_panes::Toggle_Legend(data.Map_Pane);
    data.Map_Pane->show();
  }
  // The splitter positions are fitted last, when every pane and its ties are in place.
  size_window(window);
}

// A dispatch of a map from inside a window with a map column gives the map the focus.
void window_dispatch(TVLDR_Control* window, TBook_Window_Data& data, app_script::TScript_Cell& cell) {
  // The built-in handling passes the dispatch on first, then the focus follows.
  window->Handle_Command(app_script::Script_Dispatcher, cell);
  const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
  if (!record || record->Dispatch.Kind != DK_Map || !data.Map_Pane) return;
  auto* source = dynamic_cast<QWidget*>(record->Dispatch.Source);
  // The source must lie inside this window. A map dispatched from another window may show here
  // too, but must not pull the focus over.
  if (source && window->isAncestorOf(source)) app_core::Set_Focus_Destination(data.Map_Pane);
}

// A reference activated in the book's text of a window with a map column shows the hidden Bible
// pane, so that the reference has a place to show.
void text_activated(TVLDR_Control* window, TBook_Window_Data& data) {
  if (!data.Map_Pane || !data.Bible_Pane || !data.Bible_Pane->isHidden()) return;
  TBook_Combo_Data* combo = Book_Combo_Data(data.Combination);
  if (combo && combo->Book_Pane && combo->Book_Pane->Caret_Tag().type == TAG_VERSES) Toggle_Book_Bible(window);
}

// The work, category and section an open asks for; false when there is no book or the user
// cancelled the section's choice.
bool open_facts(app_script::TScript_Open_Record* record, bool choose, int32_t& work, int32_t& category, int32_t& key,
                std::string& title) {
  // A request without a category gets the book category. The default work below is then the first
  // one found in that category.
  category = record && record->Category >= 0 ? record->Category : book_category();
  work = record ? record->Reference_Work : -1;
  key = record ? record->Key : -1;
  // Noted before the default work is filled in. It decides whether the user may change the work in
  // the dialog: a caller who named a work gets that work, one who did not gets the choice.
  const bool work_given = work >= 0;
  if (work < 0) work = app_core::Next_Work_In_Category(category, -1);
  if (work < 0) {
    app_core::Log_Error("No default Book");
    return false;
  }
  // Without a choice the key may stay -1; the book pane then opens at the outline's first section.
  if (!choose) return true;
  return Choose_Book_Section(key, work, title, !work_given);
}

// With a target in the request that control is filled; otherwise a new window is opened and its
// content pane used. opened tells the caller which of the two happened. The result is null if the
// new window has no usable content pane.
TVLDR_Control* open_target(app_script::TScript_Open_Record* record, int32_t work, bool& opened) {
  auto* target = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  opened = target == nullptr;
  if (target) return target;
  QWidget* form = app_core::Open_Window(work, "", BOOK_WINDOW_KIND);
  app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
  return face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
}

// The common path of all four open commands. It settles what to open, finds or makes the target,
// fills in its fields and runs the chosen template's Script_Init on it. Null means no book, a
// cancelled choice or no target.
TVLDR_Control* open_book(app_script::TScript_Open_Record* record, int32_t category_to_build, bool choose) {
  int32_t work = -1, category = -1, key = -1;
  std::string title;
  if (!open_facts(record, choose, work, category, key, title)) return nullptr;
  bool opened = false;
  TVLDR_Control* target = open_target(record, work, opened);
  if (!target) return nullptr;
  // Everything up to Script_Init is input for the builder, so a field set after it would not reach
  // the panes made there.
  target->Category_Index = category;
  target->Data_Kind = DK_Book;
  if (work != target->Work_Index()) target->Set_Pane_Reference_Work(work);
  target->Stored_Key = key;
  // The title comes back empty when no choice was made; the section's own text takes its place and
  // is empty too for a key of -1.
  target->Reference_Text = title.empty() ? section_text(work, key) : title;
  run(category_to_build, app_script::Script_Init, target);
  // A whole window is named after the book, a single pane or combination after its section.
  target->Set_Pane_Caption(category_to_build == BOOK_WINDOW_CATEGORY ? app_core::Reference_Work_Name(work)
                                                                      : target->Reference_Text);
  // The window and the combination place their splitters on a size command, so both get one after
  // the build. Panes without a splitter need none.
  if (category_to_build == BOOK_COMBO_CATEGORY) target->Send_Size();
  if (category_to_build == BOOK_WINDOW_CATEGORY) target->Send_Size();
  // A target given by the caller keeps its visibility; a window opened here is shown once its
  // content is complete.
  if (opened) target->setVisible(true);
  return target;
}

// Returns true only after an accepted dialog with a section chosen. Cancelling, choosing no
// section and an exception all give false, the last after a message.
bool ask_section(int32_t& key, int32_t& work, std::string& title, bool work_choice) {
  try {
    app_shell::TOutline_Selection_Dialog dialog(app_core::Main_Window());
    dialog.RW_Panel->setVisible(work_choice);
    const int32_t category = work >= 0 ? app_core::Category_Of_Work(work) : book_category();
    // Category_Of_Work may find none and return a negative value, so the book category is the
    // fallback a second time.
    app_core::Fill_Category_Combo_Box(category >= 0 ? category : book_category(), *dialog.Reference_Works, false, DK_Book,
                                      work);
    // With a single work in the list there is nothing to choose, so the box is disabled even where
    // a choice is allowed.
    dialog.Reference_Works->setEnabled(work_choice && dialog.Reference_Works->count() > 1);
    if (work >= 0) dialog.Select_Reference_Work(work);
    if (dialog.Show_Modal() != app_shell::mrOk) return false;
    if (!dialog.Chosen_Section(key, title)) return false;
    // The caller's work changes only where the choice was offered; otherwise it goes back as it
    // came in.
    if (work_choice) {
      const int32_t chosen = dialog.Chosen_Work();
      if (chosen >= 0) work = chosen;
    }
    return true;
  } catch (const std::exception& error) {
    bool ticked = false;
    app_core::Message_Box_Ex("ERROR", error.what(), CHOOSE_ERROR_HELP, "", false, ticked);
    return false;
  }
}

}  // namespace

// Holds one attachment for the outline it points to, and Reset(nullptr) gives it up. Setting the
// same outline again does nothing, so the count of attachments stays even.
void TBook_Outline_Hold::Reset(display::TBook_Outline* outline) {
  if (outline == outline_) return;
  // The new outline is attached before the old one is detached, so at no point is the hold without
  // an attachment while changing over.
  if (outline) outline->Attach();
  if (outline_) outline_->Detach();
  outline_ = outline;
}

TBook_Pane_Data::~TBook_Pane_Data() = default;

TOutline_Pane_Data::~TOutline_Pane_Data() {
  // The body runs before the members are destroyed, so the tree drops its iterator while the
  // Outline member still exists. The tree is a child of the pane and can outlive this data.
  if (Tree) Tree->Set_Iterator(nullptr);
}

// Null also means that the pane is not a book window: the type of its data is the mark that
// Book_Window_Of and the template's Handle go by.
TBook_Window_Data* Book_Window_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TBook_Window_Data*>(window->Pane_Data.get()) : nullptr;
}

TBook_Combo_Data* Book_Combo_Data(TVLDR_Control* combination) {
  return combination ? dynamic_cast<TBook_Combo_Data*>(combination->Pane_Data.get()) : nullptr;
}

// Reads the text anew and moves the caret, then sets the pane's facts. The linked panes are not
// told, so a caller that starts the movement, such as Step_Book_Section, calls tell_outline
// itself.
void Show_Book_Section(TVLDR_Control* pane, int32_t section) {
  position(pane, section);
  take_section(pane, section);
}

namespace {

void take_section(TVLDR_Control* pane, int32_t section) {
  // The key is stored before anything else, so that a caret movement reported for this section
  // finds the pane already there.
  pane->Stored_Key = section;
  pane->Reference_Text = section_text(pane->Work_Index(), section);
  pane->Set_Caption_Text(pane->Reference_Text);
  // The key box shows the section; the pane is not asked again to show what it shows now (asking
  // would come back here without end).
  pane->Set_Reference_Text(pane->Reference_Text);
  // The section's title becomes the shared book context, which other parts can read from the
  // dispatcher.
  if (app_script::Dispatcher_Exists()) app_script::Dispatcher().Set_Context_Text(app_script::Book_Text, pane->Reference_Text);
  book_navigation(pane, section);
  if (display::TVLDR_Virtual_Editor* editor = pane->Editor()) editor->update();
}

// Sends the pane's stored key and text, so it belongs after take_section or Show_Book_Section. The
// receivers leave out a dispatch whose source is themselves.
void tell_outline(TVLDR_Control* pane) {
  app_script::TDispatch dispatch;
  app_script::Make_Dispatch(pane, pane->Work_Index(), DK_Book, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {},
                            pane->Reference_Text, 0, uint32_t(pane->Stored_Key));
  pane->Forward_Dispatch(dispatch);
}

}  // namespace

void Step_Book_Section(TVLDR_Control* pane, bool forward) {
  display::TBook_Outline* outline = pane_outline(pane);
  const int32_t section = pane->Stored_Key;
  if (!outline || section < 0) return;
  const int32_t next = forward ? outline->Get_Next(section) : outline->Get_Prior(section);
  // At either end of the outline the text stays and the step commands are set again to match.
  // Otherwise the new section is shown first and the outline told afterwards, since the dispatch
  // reads the stored values.
  if (next < 0) {
    book_navigation(pane, section);
    return;
  }
  Show_Book_Section(pane, next);
  tell_outline(pane);
}

void Toggle_Book_Outline(TVLDR_Control* combination) {
  TBook_Combo_Data* data = Book_Combo_Data(combination);
  if (!data || !data->Outline_Pane || !data->Splitter) return;
  // The outline's hidden state is the only record of whether it is shown. The splitter follows it,
  // so the two cannot get out of step here.
  const bool show = data->Outline_Pane->isHidden();
  data->Outline_Pane->setVisible(show);
  data->Splitter->setVisible(show);
  // Must follow the change of visibility, because the edge is chosen by whether the outline is
  // hidden.
  tie_book_left(combination, *data);
  data->Splitter->Apply_Percentage();
  combination->Renew_Constraints();
  // On appearing, the outline selects the node of its stored section and scrolls to it.
  if (show) run(OUTLINE_PANE_CATEGORY, app_script::Script_Set_Reference, data->Outline_Pane);
}

void Toggle_Book_Bible(TVLDR_Control* window) {
  TBook_Window_Data* data = Book_Window_Data(window);
  // Only a window with a map column can hide its Bible pane; in any other window this does
  // nothing. All returns lie before updates are turned off, so they are turned on again on each
  // path.
  if (!data || !data->Map_Pane || !data->Bible_Pane || !data->Bible_Splitter) return;
  // Several widgets move and change visibility below. Painting waits until the constraints are
  // renewed, which avoids showing the steps between.
  window->setUpdatesEnabled(false);
  const bool show = data->Bible_Pane->isHidden();
  data->Bible_Splitter->setVisible(show);
  data->Bible_Pane->setVisible(show);
  // The menu entry's check mark follows the pane, whether the change came from the menu, the close
  // button or an activated reference.
  window->Check_Command({app_script::GLOBAL_CATEGORY, BOOK_WINDOW_BASE_CODE + BOOK_TOGGLE_BIBLE}, show);
  // Comes after both setVisible calls, as the ties are chosen by whether the Bible pane is hidden.
  tie_bible_under_book(window, *data);
  if (show) data->Bible_Splitter->Apply_Percentage();
  window->Renew_Constraints();
  window->setUpdatesEnabled(true);
}

// Starts with the control itself, so a book window finds itself. A null control, or one outside
// any book window, gives null.
TVLDR_Control* Book_Window_Of(TVLDR_Control* control) {
  for (TVLDR_Control* pane = control; pane; pane = pane->Parent_Pane())
    if (Book_Window_Data(pane)) return pane;
  return nullptr;
}

bool Choose_Book_Section(int32_t& key, int32_t& work, std::string& title, bool work_choice) {
  // A known section needs no question: the title is filled in and nothing is shown. Callers who
  // want the user to choose pass -1.
  if (key >= 0) {
    title = section_text(work, key);
    return true;
  }
  if (section_asker) return section_asker(key, work, title, work_choice);
  return ask_section(key, work, title, work_choice);
}

void Set_Book_Section_Asker(TBook_Section_Asker asker) { section_asker = asker; }

TVLDR_Control* Open_Book_Window(app_script::TScript_Open_Record* record) {
  return open_book(record, BOOK_WINDOW_CATEGORY, true);
}

TVLDR_Control* Open_Book_Pane(app_script::TScript_Open_Record* record) { return open_book(record, BOOK_PANE_CATEGORY, true); }

namespace {

using TBook_Template = TRanged_Pane_Template;

// The template of the whole window. Build lays out an empty pane; Handle serves the window's size,
// dispatch and toggle commands and leaves the rest to the built-in handling.
class TBook_Window_Template : public TBook_Template {
 public:
  TBook_Window_Template() : TBook_Template("Book Template", BOOK_WINDOW_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override {
    const std::string name = "Book Window", group = "Book Window";
    app_script::TScript_Class* script_class = app_panes::Template_Class(name);
    // Without a script class there is nothing to register on, and registration still counts as
    // done.
    if (!script_class) return true;
    app_panes::Declare_Template_Groups(group, group);
    script_class->Template_Toolbar_Group = group;
    script_class->No_Search = true;
    app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu(foundation::Msg_Book_Window_759(), 0);
    if (submenu) script_class->Menu_Item = submenu->Action();
    // The toolbar button and the menu entry share this code, so both arrive in Handle as
    // BOOK_TOGGLE_OUTLINE.
    const int32_t toggle = BOOK_WINDOW_BASE_CODE + BOOK_TOGGLE_OUTLINE;
    app_panes::Add_Template_Buttons(name, group + "\\" + group,
                                    {{"OUTLINE_CONTROL_BUTTON", 1, toggle, 6104, "Toggle_Outine_Button",
                                      "Display/Hide Table of Contents", "", 2, false, true}});
    if (submenu)
      app_panes::Add_Submenu_Entries(
          *submenu, {{foundation::Msg_Toggle_Table_Of_Contents_919(), toggle, 6104, "Toggle_Outline",
                      "Display/Hide Table of Contents", false, name},
                     {foundation::Msg_Display_Hide_Bible_1220(), BOOK_WINDOW_BASE_CODE + 158, 6105, "Book\\Toggle_Bible",
                      "Display/Hide Bible", true, name, true}});
    return true;
  }
  bool Build(app_script::TScript_Control* control) override {
    if (auto* window = dynamic_cast<TVLDR_Control*>(control)) build_book_window(window);
    return true;
  }
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) override {
    // An open request comes before any window exists, so it is answered before the control is
    // looked at. The cell then carries the open record's address.
    if (number == app_script::Script_Open) {
      Open_Book_Window(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
      return true;
    }
    auto* window = dynamic_cast<TVLDR_Control*>(control);
    // The Bible pane's close button sends its own pane's command: the window is found above it.
    if (number == BOOK_TOGGLE_BIBLE) window = Book_Window_Of(window);
    TBook_Window_Data* data = Book_Window_Data(window);
    // A pane without book window data, for example one not built yet, is left to others.
    if (!data) return false;
    switch (number) {
      case SCRIPT_SIZE: size_window(window); return true;
      case app_script::Script_Dispatcher: window_dispatch(window, *data, cell); return true;
      case BOOK_TEXT_ACTIVATED: text_activated(window, *data); return true;
      case BOOK_TOGGLE_BIBLE:
        // Without a map column the Bible already stands beside the book, so the command moves the
        // focus to the book's text instead of hiding anything.
        if (data->Map_Pane) {
          Toggle_Book_Bible(window);
        } else if (TBook_Combo_Data* combo = Book_Combo_Data(data->Combination); combo && combo->Book_Pane) {
          if (display::TVLDR_Virtual_Editor* editor = combo->Book_Pane->Editor()) app_core::Set_Focus_Destination(editor);
        }
        return true;
      case 159: return true;
      case BOOK_TOGGLE_OUTLINE:
        if (data->Combination) Toggle_Book_Outline(data->Combination);
        return true;
      default: return Run_Built_In(number, window, cell);
    }
  }
};

// The template of the book and outline pair. It registers no menu or toolbar of its own and is
// built by the window's template or by an open request.
class TBook_Combo_Template : public TBook_Template {
 public:
  TBook_Combo_Template() : TBook_Template("Book Combination", BOOK_COMBO_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override { return true; }
  bool Build(app_script::TScript_Control* control) override {
    if (auto* combination = dynamic_cast<TVLDR_Control*>(control)) build_combination(combination);
    return true;
  }
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) override {
    if (number == app_script::Script_Open) {
      // false means that no section is asked for: the combination opens at the record's key, or at
      // the start of the book when that is -1.
      open_book(reinterpret_cast<app_script::TScript_Open_Record*>(cell), BOOK_COMBO_CATEGORY, false);
      return true;
    }
    auto* combination = dynamic_cast<TVLDR_Control*>(control);
    TBook_Combo_Data* data = Book_Combo_Data(combination);
    if (!data) return false;
    switch (number) {
      case SCRIPT_SIZE: size_combination(combination); return true;
      case SCRIPT_CHILD_WORK_CHANGE: {
        auto* from = reinterpret_cast<TVLDR_Control*>(cell);
        // Both children can report a new work, but the parent's caption follows the book pane
        // alone. The cell carries the child's address.
        if (from && from == data->Book_Pane.data()) {
          if (TVLDR_Control* parent = combination->Parent_Pane())
            parent->Set_Pane_Caption(app_core::Reference_Work_Name(from->Work_Index()));
        }
        return true;
      }
      case BOOK_TOGGLE_OUTLINE: Toggle_Book_Outline(combination); return true;
      default: return Run_Built_In(number, combination, cell);
    }
  }
};

// The template of the pane that shows the book's text. It takes commands only while the pane holds
// TBook_Pane_Data, so before Build and after Free_Pane_Data they are declined.
class TBook_Pane_Template : public TBook_Template {
 public:
  TBook_Pane_Template() : TBook_Template("Book Pane", BOOK_PANE_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override {
    const std::string name = "Book Pane", group = "Book Pane";
    app_script::TScript_Class* script_class = app_panes::Template_Class(name);
    if (!script_class) return true;
    app_panes::Declare_Template_Groups(group, group);
    script_class->Template_Toolbar_Group = group;
    script_class->Has_Work_Box = script_class->Has_Key_Box = true;
    script_class->Work_Box_Help_Context = 6004;
    script_class->Key_Box_Help_Context = 6009;
    app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu(foundation::Msg_Book_758(), 0);
    if (submenu) script_class->Menu_Item = submenu->Action();
    // Adds the base code so that the entries send the full command number; the short numbers are
    // what book_pane_command switches on.
    const auto code = [](int32_t n) { return BOOK_PANE_BASE_CODE + n; };
    const std::string path = group + "\\" + group;
    app_panes::Add_Template_Buttons(
        "", "Embeddings\\Book Pane",
        {{"PRIOR_BIBLE_REFERENCE_BUTTON", 1, 50, 5010, "Prior_Bible_Reference_Button", "Go to previous Bible reference",
          "No previous Bible references in the text", 2, false, true},
         {"NEXT_BIBLE_REFERENCE_BUTTON", 1, 49, 5008, "Next_Bible_Reference_Button", "Go to next Bible reference",
          "No more Bible references in the text", 2, false, true}});
    app_panes::Add_Template_Buttons(name, path,
                                    {{"SHOW_STRONGS_BUTTON", 2, code(BOOK_SHOW_STRONGS), 1916, "Show_Strongs_Button",
                                      "Show Strong's definition", "No Strong's numbers present", 0, false, true}});
    app_panes::Add_Group_Spacer(0, path);
    app_panes::Add_Group_Spacer(3, path);
    app_panes::Add_Template_Buttons(
        name, path,
        {{"CC_BUTTON", 1, code(BOOK_COPY), 6002, "Copy_Reference_Button", "Copy reference or selection to clipboard",
          "No reference or selection highlighted", 0, false, true},
         {"PP_BUTTON", 1, code(BOOK_COPY_PARAGRAPH), 6001, "Copy_Paragraph_Button", "Copy paragraph to clipboard", "", 0,
          false, true},
         {"AA_BUTTON", 1, code(BOOK_COPY_SECTION), 6003, "Copy_Section_Button", "Copy section to clipboard", "", 0, false,
          true}});
    // The toolbar is complete at this point; only the entries below need the submenu.
    if (!submenu) return true;
    constexpr int32_t CTRL = display::SHIFT_Ctrl;
    // The map choice comes with the key box, before these; the pane enables it while its book
    // carries maps.
    app_panes::Add_Submenu_Entries(
        *submenu,
        {{foundation::Msg_Copy_Reference_Or_Selection_To_788() + app_panes::Key_Suffix('C', CTRL), code(BOOK_COPY), 6014,
          "Copy_Reference", "Copy highlighted reference or selection to clipboard", false, name},
         {foundation::Msg_Copy_Paragraph_To_Clipboard_786() + app_panes::Key_Suffix('P', CTRL), code(BOOK_COPY_PARAGRAPH),
          6001, "Copy_Paragraph", "Copy paragraph to clipboard", false, name},
         {foundation::Msg_Copy_Section_To_Clipboard_790() + app_panes::Key_Suffix('A', CTRL), code(BOOK_COPY_SECTION),
          6003, "Copy_Section", "Copy the article on $r to clipboard", false, name}});
    return true;
  }
  bool Build(app_script::TScript_Control* control) override {
    if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) build_book_pane(pane);
    return true;
  }
  bool Free_Pane_Data(app_script::TScript_Control* control) override {
    auto* pane = dynamic_cast<TVLDR_Control*>(control);
    if (!pane) return true;
    // The editor must let go of its source before Own_Source frees the iterator, the same order as
    // in build_book_pane. The pane's data and outline go next, and the built-in Script_Done runs
    // last.
    if (display::TVLDR_Virtual_Editor* editor = pane->Editor()) editor->Virtual_Editor().Set_Data_Source(nullptr);
    pane->Own_Source.reset();
    pane->Pane_Data.reset();
    app_script::TScript_Cell cell = app_script::No_Argument;
    pane->Handle_Command(app_script::Script_Done, cell);
    return true;
  }
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) override {
    if (number == app_script::Script_Open) {
      Open_Book_Pane(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
      return true;
    }
    auto* pane = dynamic_cast<TVLDR_Control*>(control);
    if (!pane || !dynamic_cast<TBook_Pane_Data*>(pane->Pane_Data.get())) return false;
    // The book pane's own handling has the first say, and only what it returns false for reaches
    // the built-in commands.
    if (book_pane_command(number, pane, cell)) return true;
    return Run_Built_In(number, pane, cell);
  }
};

// The template of the pane with the table of contents. Its collapse and expand commands all end in
// send_tree_key, and a selection in the tree goes out to the book pane as a dispatch.
class TOutline_Pane_Template : public TBook_Template {
 public:
  TOutline_Pane_Template() : TBook_Template("Outline Pane", OUTLINE_PANE_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override {
    const std::string name = "Outline Pane", group = "Outline Pane";
    app_script::TScript_Class* script_class = app_panes::Template_Class(name);
    if (!script_class) return true;
    app_panes::Declare_Template_Groups(group, group);
    script_class->Template_Toolbar_Group = group;
    // The pane shows a tree instead of text, so searching and display navigation are turned off
    // for it.
    script_class->No_Search = true;
    script_class->No_Display_Navigation = true;
    script_class->Has_Work_Box = script_class->Has_Key_Box = true;
    app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu(foundation::Msg_Outline_Pane_850(), 0);
    if (submenu) script_class->Menu_Item = submenu->Action();
    const auto code = [](int32_t n) { return OUTLINE_PANE_BASE_CODE + n; };
    app_panes::Add_Template_Buttons(
        name, group + "\\" + group,
        {{"COLLAPSE_NODE_BUTTON", 1, code(OUTLINE_COLLAPSE), 6100, "Collapse_Node_Button", "Collapse current Table of Contents",
          "", 0, false, true},
         {"EXPAND_NODE_BUTTON", 1, code(OUTLINE_EXPAND), 6102, "Outline_Expand_Node_Button", "Expand Table of Contents", "",
          0, false, true},
         {"ASTERISK_BUTTON", 1, code(OUTLINE_EXPAND_ALL), 6103, "Outline_Expand_All_Button", "Expand All", "", 0, false,
          true}});
    if (submenu)
      app_panes::Add_Submenu_Entries(
          *submenu, {{foundation::Msg_Collapse_Node_771(), code(OUTLINE_COLLAPSE), 6100, "Collapse_Node",
                      "Collapse Table of Contents", false, name},
                     {foundation::Msg_Expand_Node_808() + "\t+", code(OUTLINE_EXPAND), 6102, "Outline_Expand_Node",
                      "Expand Table of Contents", false, name},
                     {foundation::Msg_Expand_All_807() + "\t*", code(OUTLINE_EXPAND_ALL), 6103, "Outline_Expand_All",
                      "Expand All", false, name}});
    return true;
  }
  bool Build(app_script::TScript_Control* control) override {
    if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) build_outline_pane(pane);
    return true;
  }
  bool Free_Pane_Data(app_script::TScript_Control* control) override {
    // Destroying the data takes the iterator from the tree, through the destructor of
    // TOutline_Pane_Data.
    if (control) control->Pane_Data.reset();
    return true;
  }
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) override {
    if (number == app_script::Script_Open) {
      // The outline opens without asking for a section, since it is itself the place to choose
      // one.
      open_book(reinterpret_cast<app_script::TScript_Open_Record*>(cell), OUTLINE_PANE_CATEGORY, false);
      return true;
    }
    auto* pane = dynamic_cast<TVLDR_Control*>(control);
    if (!pane || !dynamic_cast<TOutline_Pane_Data*>(pane->Pane_Data.get())) return false;
    if (outline_pane_command(number, pane, cell)) return true;
    return Run_Built_In(number, pane, cell);
  }
};

// The four templates live from Start_Book_Templates to Finish_Book_Templates and are null outside
// that time.
std::unique_ptr<TBook_Window_Template> window_template;
std::unique_ptr<TBook_Combo_Template> combo_template;
std::unique_ptr<TBook_Pane_Template> pane_template;
std::unique_ptr<TOutline_Pane_Template> outline_template;

}  // namespace

void Start_Book_Templates() {
  // All four exist before the first is started, so none starts while another is still missing.
  window_template = std::make_unique<TBook_Window_Template>();
  combo_template = std::make_unique<TBook_Combo_Template>();
  pane_template = std::make_unique<TBook_Pane_Template>();
  outline_template = std::make_unique<TOutline_Pane_Template>();
  for (app_panes::TPane_Template* t : std::initializer_list<app_panes::TPane_Template*>{
           window_template.get(), combo_template.get(), pane_template.get(), outline_template.get()})
    t->Start();
}

// Takes the templates down in the reverse of the order in which they were made; calling it again
// does nothing, since reset on an empty pointer has no effect.
void Finish_Book_Templates() {
  outline_template.reset();
  pane_template.reset();
  combo_template.reset();
  window_template.reset();
}

}  // namespace app_dialogs
