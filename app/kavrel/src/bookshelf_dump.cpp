/*
 * Writes the program's bookshelf out as text and works its menus by caption. Bookshelf_Dump walks
 * the live controls and category lists and turns them into lines, with the small helpers supplying
 * the recurring parts. Picture_With_Menu_Open and Choose_Menu_Item instead take a path of captions
 * joined by ">" and descend one menu per name, comparing names through Menu_Sort_Key. The first
 * opens the menus and draws them into a picture of the window, the second triggers the item at the
 * path's end.
 */
#include "app_kavrel/bookshelf_dump.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <sstream>
#include <vector>

#include "app_core/bookshelf_load.h"
#include "app_core/categories.h"
#include "app_core/menu_factories.h"
#include "app_core/menu_order.h"
#include "app_core/open_requests.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_classes.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace kavrel {

namespace {

// The range is checked before Get_Item, so a work number such as -1 gives "-" instead of a lookup.
std::string short_name(int32_t work) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  return work >= 0 && work < catalogue.Count() ? catalogue.Get_Item(work)->Short_Name() : std::string("-");
}

std::string command_of(const app_core::TCommand_Id& command) {
  return std::to_string(command.Category) + "," + std::to_string(command.Number);
}

// The result starts with a space so that callers can append it directly; a control without an open
// request gives "" and its line lacks that part.
std::string request_of(const QObject* control) {
  const app_core::TOpen_Request* request = app_core::Open_Request_Of(control);
  if (request == nullptr) return "";
  return " work " + short_name(request->Work) + " category " + std::to_string(request->Category);
}

// Goes depth first: a submenu's lines follow the line of the item that opens it, one depth higher.
void dump_menu(std::ostringstream& out, QMenu& menu, int depth) {
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      out << "menu " << depth << " -\n";
      continue;
    }
    app_core::TProgram_Menu_Item* item = app_core::As_Menu_Item(action);
    out << "menu " << depth << " \"" << platform::ui::stored_text(action->text()) << "\" " << (action->isEnabled() ? "enabled" : "disabled")
        << " command " << (item ? command_of(item->Command) : std::string("-")) << " hint \""
        << platform::ui::stored_text(action->statusTip()) << "\"" << request_of(action);
    if (!action->shortcut().isEmpty())
      out << " shortcut \"" << action->shortcut().toString(QKeySequence::PortableText).toStdString() << "\"";
    out << "\n";
    if (action->menu()) dump_menu(out, *action->menu(), depth + 1);
  }
}

void dump_entries(std::ostringstream& out, const char* list_name, app_core::TCategory_Entry_List& list, int depth) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    app_core::TCategory_Entry& entry = *list.Get_Item(i);
    out << "  " << list_name << " " << depth << " \"" << entry.Caption << "\"";
    // A folder gets no work, kind or class; its entries follow one depth deeper under the same
    // list name.
    if (entry.Sub_Entries) {
      out << " folder\n";
      dump_entries(out, list_name, *entry.Sub_Entries, depth + 1);
      continue;
    }
    out << " work " << short_name(entry.Work) << " kind " << foundation::Data_Kind_Name(entry.Kind) << " class \""
        << app_core::Script_Class_Name(entry.Template) << "\"\n";
  }
}

}  // namespace

std::string Bookshelf_Dump() {
  std::ostringstream out;
  if (app_core::TProgram_Menu_Item* bookshelf =
          app_core::Find_Menu_Item(foundation::Msg_File_733(), foundation::Msg_Bookshelf_734()))
    if (QMenu* menu = bookshelf->Action()->menu()) dump_menu(out, *menu, 0);
  if (app_core::TProgram_Toolbar* toolbar = app_core::Bible_Toolbar()) {
    // The lines follow the order of the child list, which need not be the order on the screen;
    // children that are not speed buttons are skipped.
    for (QObject* child : toolbar->Widget()->children()) {
      app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(child);
      if (button == nullptr) continue;
      out << "bible_button hint \"" << button->Enabled_Hint << "\" command " << command_of(button->Command)
          << request_of(child) << " text \"" << platform::ui::stored_text(button->Button()->text()) << "\"" << "\n";
    }
  }
  app_core::TCategory_List& categories = app_core::Category_List();
  for (int32_t i = 0; i < categories.Count(); ++i) {
    app_core::TCategory& category = *categories.Get_Item(i);
    out << "category \"" << category.Caption << "\" kind " << foundation::Data_Kind_Name(category.Kind) << "\n";
    // The three lists are dereferenced unchecked, so every category must own all of them, even if
    // empty.
    dump_entries(out, "bookshelf", *category.Bookshelf, 0);
    dump_entries(out, "cross_references", *category.Cross_References, 0);
    dump_entries(out, "pathmarkers", *category.Pathmarkers, 0);
  }
  return out.str();
}

QImage Picture_With_Menu_Open(QWidget& window, const std::string& path) {
  QPixmap picture = window.grab();
  QMenuBar* bar = window.findChild<QMenuBar*>();
  if (bar == nullptr) return picture.toImage();
  std::vector<std::string> names;
  // "A>B" gives "A" and "B": start goes 0, 2, 4 and 4 exceeds the size 3. An empty path still
  // gives one empty name, so names.back() below is valid.
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('>', start), path.size());
    names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  QPainter painter(&picture);
  QList<QAction*> actions = bar->actions();
  QPoint place;
  bool first = true;
  QRect from;
  std::vector<QMenu*> shown_menus;
  for (const std::string& name : names) {
    QAction* found = nullptr;
    for (QAction* action : actions)
      if (app_core::Menu_Sort_Key(platform::ui::stored_text(action->text())) == app_core::Menu_Sort_Key(name)) found = action;
    // A name that is not found or has no submenu ends the descent; the menus opened so far stay in
    // the picture.
    if (found == nullptr || found->menu() == nullptr) break;
    QMenu* menu = found->menu();
    if (first) {
      const QRect item = bar->actionGeometry(found);
      place = bar->mapTo(&window, item.bottomLeft());
    } else {
      // With the parent menu at (10,20) and its item at (0,30), 150 wide, from starts at (10,50)
      // and the submenu is placed at (159,50).
      place = QPoint(from.right(), from.top());
    }
    menu->ensurePolished();
    menu->adjustSize();
    menu->popup(window.mapToGlobal(place));
    shown_menus.push_back(menu);
    QApplication::processEvents();
    // Window grabs do not include popups, so each menu is grabbed by itself and painted at the
    // same window position.
    const QPixmap shown = menu->grab();
    painter.drawPixmap(place, shown);
    painter.setPen(Qt::darkGray);
    painter.drawRect(QRect(place, shown.size()).adjusted(0, 0, -1, -1));
    actions = menu->actions();
    // The next submenu hangs beside the item of the next name.
    for (QAction* action : actions) {
      // The last name has no successor; leaving here keeps the read of the next element within the
      // vector.
      if (&name == &names.back()) break;
      const std::string next = *(&name + 1);
      if (app_core::Menu_Sort_Key(platform::ui::stored_text(action->text())) == app_core::Menu_Sort_Key(next))
        from = menu->actionGeometry(action).translated(place);
    }
    first = false;
  }
  // Painting must end before the pixmap it draws on is converted to an image.
  painter.end();
  for (QMenu* menu : shown_menus) menu->hide();
  return picture.toImage();
}

bool Choose_Menu_Item(QWidget& window, const std::string& path) {
  QMenuBar* bar = window.findChild<QMenuBar*>();
  if (bar == nullptr) return false;
  QList<QAction*> actions = bar->actions();
  QAction* found = nullptr;
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('>', start), path.size());
    const std::string name = path.substr(start, end - start);
    start = end + 1;
    found = nullptr;
    for (QAction* action : actions)
      if (app_core::Menu_Sort_Key(platform::ui::stored_text(action->text())) == app_core::Menu_Sort_Key(name)) found = action;
    if (found == nullptr) return false;
    // After the last name start is one past the path's size, so only names with a successor need a
    // submenu to descend into.
    if (start <= path.size()) {
      if (found->menu() == nullptr) return false;
      actions = found->menu()->actions();
    }
  }
  // The path must end at a plain item; one that ends at a submenu is refused. True means the item
  // was triggered, not that its command succeeded.
  if (found == nullptr || found->menu() != nullptr) return false;
  found->trigger();
  return true;
}

}  // namespace kavrel
