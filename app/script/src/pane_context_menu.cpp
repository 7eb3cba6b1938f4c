// The pane's context menu (Script_Properties): the program's shared context menu made for the
// pane, with the template's own items and the items that open the tag at the editor's caret.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "app_core/focus.h"
#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_display/program_message_delivery.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/script_ids.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {

namespace {

namespace message = display::vldr_message;

enum : int32_t {
  kDisplay_Strongs_Number = 113,
  kOpen_Embedding_Right = 148,
  kOpen_Embedding_New = 149,
  kEnglishmans_Search = 150,
};

// A QPointer goes to null by itself when its pane is destroyed, so a command chosen after that
// finds no pane rather than a dead address.
QPointer<TVLDR_Control>& context_menu_pane() {
  static QPointer<TVLDR_Control> pane;
  return pane;
}

// One item the tag at the caret adds.
struct Ttag_item {
  const char* hint_name;
  const char* hint;
  // A function rather than a text, so that the caption is fetched from the message table when the
  // menu is built and not when these tables are set up.
  std::string (*caption)();
  int32_t help_context;
  int32_t command;
  bool tabbed_only;  // left out in the classic arrangement
};

const Ttag_item kReference_Items[] = {
    {"Text_Properties_Menu\\Open_Reference_Right", "Open in Right Pane", foundation::Msg_Open_In_Right_Pane_1543,
     26130, kOpen_Embedding_Right, true},
    {"Text_Properties_Menu\\Open_Reference_New", "Open in New Window", foundation::Msg_Open_In_New_Window_1544,
     26131, kOpen_Embedding_New, false},
};
const Ttag_item kStrongs_Items[] = {
    {"Text_Properties_Menu\\Open_Strongs_Right", "Open Strongs # in Right Pane",
     foundation::Msg_Open_Strongs_Definition_In_Right_1545, 26133, kDisplay_Strongs_Number, true},
    {"Text_Properties_Menu\\Open_Strongs_New", "Open Strongs # in New Window",
     foundation::Msg_Open_Strongs_Definition_In_New_1546, 26134, kOpen_Embedding_New, false},
    {"Text_Properties_Menu\\Search_Strongs", "Englishman's search for Strongs #",
     foundation::Msg_Perform_Englishmans_Concordance_Search_1547, 26132, kEnglishmans_Search, false},
};

// Adds a separator and then the items of one table. In the classic arrangement the entries marked
// tabbed_only drop out: the reference table then gives one item instead of two, the Strong's table
// two instead of three.
template <size_t N>
void add_tag_items(QMenu& menu, const Ttag_item (&items)[N]) {
  const bool classic = app_core::Preferences().UI_Classic;
  menu.addSeparator();
  for (const Ttag_item& item : items) {
    if (item.tabbed_only && classic) continue;
    app_core::TProgram_Menu_Item* made =
        app_core::Create_Menu_Item(item.caption(), item.hint, 0, {GLOBAL_CATEGORY, item.command}, true, true);
    made->Action()->setObjectName(QString::fromLatin1(item.hint_name));
    made->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, item.help_context);
    menu.addAction(made->Action());
  }
}

// The "&Alignment" entry of the menu checks the entry of the alignment (0 default, 1 left, 2
// right, 3 centre, 4 full, in the submenu's order).
void check_alignment(QMenu& menu, int32_t alignment) {
  // The entry is found by its caption, so the message has to go through the same conversion as the
  // menu's own texts; without a match the menu stays unchanged.
  const QString caption = platform::ui::toolkit_text(foundation::Msg_Alignment_748());
  for (QAction* action : menu.actions()) {
    if (action->text() != caption || !action->menu()) continue;
    const QList<QAction*> entries = action->menu()->actions();
    for (qsizetype i = 0; i < entries.size(); ++i) {
      entries[i]->setCheckable(true);
      // The alignment number is the entry's position: 3 checks the fourth entry and clears the
      // others, and a number past the end clears them all.
      entries[i]->setChecked(i == alignment);
    }
  }
}

}  // namespace

TVLDR_Control* Context_Menu_Pane() { return context_menu_pane().data(); }
void Set_Context_Menu_Pane(TVLDR_Control* pane) { context_menu_pane() = pane; }

// Returns false, with no menu shown, when the pane cannot take the focus or when the command shell
// or its popup is missing. Otherwise the shared menu is rebuilt first and then extended in place:
// the alignment mark, the template's items, and last the items for the tag at the caret.
bool TVLDR_Control::Context_Menu() {
  QWidget* focused = QApplication::focusWidget();
  // Focus already on the pane or inside it is left alone, so that opening the menu does not take
  // it away from the editor.
  if (!(focused && (focused == this || isAncestorOf(focused)))) {
    if (!app_core::Can_Focus(this)) return false;
    setFocus();
  }
  if (!app_core::Has_Command_Shell()) return false;
  app_core::Rebuild_Context_Menu(Script_Name());
  QMenu* menu = app_core::Command_Shell().Property_Popup();
  if (!menu) return false;

  if (QWidget* content = Content(); content && display::Perform_Program_Message(content, message::Query_Can_Align_Text, 0, 0))
    check_alignment(*menu, int32_t(display::Perform_Program_Message(content, message::Query_Text_Alignment, 0, 0)));

  if (const TScript_Class* own = Script_Class(); own && !Script_Name().empty() && own->Menu_Item) {
    if (app_core::TProgram_Menu_Item* item = app_core::As_Menu_Item(own->Menu_Item)) {
      menu->addSeparator();
      app_core::Append_Popup_Items(item);
    }
  }

  if (display::TVLDR_Virtual_Editor* editor = Editor()) {
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    // The tag the caret stands in: the last one at or before it.
    display::TTag tag{};
    int32_t distance = 0;
    // Without a data source there is nothing to search, and the tag keeps its zeroed start value.
    if (ve.Get_Data_Source()) ve.Tag_Before_Caret(distance, tag);
    switch (tag.type) {
      case TAG_BOOKS:
      case TAG_CHAPTERS:
      case TAG_OUTLINE:
      case TAG_TOPICS:
      case TAG_VERSES: add_tag_items(*menu, kReference_Items); break;
      case TAG_STRONGS_NUM: add_tag_items(*menu, kStrongs_Items); break;
      default: break;
    }
  }

  // Recorded before the menu opens: popup returns at once, and the chosen command runs later and
  // can then ask Context_Menu_Pane which pane it is for.
  context_menu_pane() = this;
  menu->popup(QCursor::pos());
  return true;
}

void TVLDR_Control::mouseReleaseEvent(QMouseEvent* event) {
  TScript_Control::mouseReleaseEvent(event);
  // Opening the menu goes by way of a command instead of a direct call; Handle_Command answers
  // Script_Properties with Context_Menu.
  if (event->button() == Qt::RightButton) Send_Properties(0);
}

}  // namespace app_script
