#include "app_kavrel/screen_places.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

#include "app_core/application_hints.h"
#include "app_core/current_pane.h"
#include "app_core/style_2_1_controls.h"
#include "app_dialogs/message_box.h"
#include "app_kavrel/reference_bar_picture.h"
#include "app_script/script_class.h"
#include "app_shell/command_frame.h"
#include "app_script/pane_control.h"
#include "app_script/reference_boxes.h"
#include "app_shell/document_window.h"
#include "app_shell/info_panel.h"
#include "app_shell/left_panel.h"
#include "app_shell/main_form.h"
#include "app_shell/speed_button.h"
#include "app_shell/tab_list.h"
#include "app_shell/tabbed_arrangement.h"
#include "app_shell/toolbar.h"
#include "app_shell/window_frame.h"

namespace kavrel {

namespace {

std::string rect_text(const QRect& rect) {
  return std::to_string(rect.x()) + " " + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + " " +
         std::to_string(rect.height());
}

// The widget's rectangle on the screen.
QRect on_screen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

std::string shown_text(const QWidget* widget) {
  if (!widget) return "none";
  return std::string(widget->isVisible() ? "1 " : "0 ") + rect_text(on_screen(widget));
}

// The items of the owner's shown trees and the lines of its shown named lists, where they show,
// each kind's name after the prefix ("tree_item", "list_item").
void item_lines(QWidget* owner, const std::string& prefix, std::string& text) {
  for (QTreeWidget* tree : owner->findChildren<QTreeWidget*>())
    if (tree->isVisible())
      for (QTreeWidgetItemIterator it(tree); *it; ++it)
        // Only the nodes in view: a click on one scrolled away would land elsewhere.
        if (const QRect place = tree->visualItemRect(*it); !place.isEmpty() && tree->viewport()->rect().contains(place))
          text += prefix + "tree_item \"" + (*it)->text(0).toStdString() + "\" " + (tree->currentItem() == *it ? "current " : "") +
                  rect_text(QRect(tree->viewport()->mapToGlobal(place.topLeft()), place.size())) + "\n";
  for (QListWidget* list : owner->findChildren<QListWidget*>())
    if (list->isVisible() && !list->objectName().isEmpty())
      for (int i = 0; i < list->count(); ++i)
        if (const QRect place = list->visualItemRect(list->item(i)); !place.isEmpty())
          text += prefix + "list_item " + list->objectName().toStdString() + " \"" + list->item(i)->text().toStdString() +
                  "\" " + (list->currentRow() == i ? "current " : "") +
                  rect_text(QRect(list->viewport()->mapToGlobal(place.topLeft()), place.size())) + "\n";
}

void tab_lines(app_shell::TTabbed_Arrangement& arrangement, std::string& text) {
  app_shell::TTab_Row& row = arrangement.Row();
  app_shell::TVLDR_Tab_Control& strip = row.Tab_Row();
  const int32_t count = strip.Tab_Count();
  std::vector<QRect> rects(static_cast<size_t>(count));
  // The middle line of every row is walked for the tabs on it.
  const int32_t row_height = strip.Text_Height() + strip.Inner_Margins.top + strip.Inner_Margins.bottom + 2;
  for (int32_t line = 0; line < strip.Row_Count; ++line) {
    const int32_t y = strip.Outer_Margins.top + line * (row_height + strip.Row_Gap) + row_height / 2;
    for (int32_t x = 0; x < strip.width(); x += 2) {
      platform::ui::Rect rect{};
      const int32_t index = strip.Tab_At(x, y, nullptr, rect);
      if (index < 0 || !rects[size_t(index)].isNull()) continue;
      rects[size_t(index)] = QRect(strip.mapToGlobal(QPoint(rect.left, rect.top)),
                                   QSize(rect.right - rect.left, rect.bottom - rect.top));
    }
  }
  for (int32_t i = 0; i < count; ++i)
    text += "tab " + std::to_string(i) + (i == strip.Get_Tab_Index() ? "* \"" : " \"") + strip.Get_Tabs().Strings(i) +
            "\" " + rect_text(rects[size_t(i)]) + "\n";
  text += "close_tab_button " + shown_text(row.Close_Tab_Button) + "\n";
  text += "tab_chooser " + shown_text(row.Tab_Chooser_Panel()) + "\n";
  text += "right_panel " + rect_text(on_screen(arrangement.Right_Side_Panel)) + "\n";
  if (app_shell::TLeft_Panel* panel = arrangement.Left_Panel; panel && panel->Bible_Book_List) {
    QListWidget* list = panel->Bible_Book_List;
    text += "book_list " + shown_text(list) + " " + std::to_string(list->horizontalScrollBar()->isVisible()) + "\n";
    if (QListWidget* bookmarks = panel->findChild<QListWidget*>("Bookmarks_List_Box")) {
      const QRect shown = bookmarks->viewport()->visibleRegion().boundingRect();
      text += std::string("bookmark_list ") + (bookmarks->isVisible() ? "1 " : "0 ") +
              rect_text(QRect(bookmarks->viewport()->mapToGlobal(shown.topLeft()), shown.size())) + "\n";
    }
  }
}

// A window's or widget's name as the dump gives it: "unnamed" when it has none.
std::string object_name(const QObject* object) {
  return object->objectName().isEmpty() ? std::string("unnamed") : object->objectName().toStdString();
}

// Where the keys a reader types go: the active window and its widget that has the keyboard, by
// their names; "none" when no window of the program is active.
std::string keyboard_text() {
  const QWidget* focus = QApplication::focusWidget();
  if (!focus) return "keyboard none\n";
  return "keyboard " + object_name(focus->window()) + " " + object_name(focus) + "\n";
}

std::string screen_text() {
  app_shell::TVLDR_Main_Form* form = app_shell::Main_Form();
  if (!form || form->Closing()) return std::string();
  std::string text = "main " + rect_text(on_screen(form)) + "\n";
  text += keyboard_text();
  const app_script::TScript_Class* bar = Reference_Bar_Template();
  // The pause before a hint shows, as the program holds it.
  text += "hint_pause " + std::to_string(app_core::Hint_Pause()) + "\n";
  text += "reference_bar " + shown_text(bar ? bar->Key_Box : nullptr) + "\n";
  // The current pane's work and key boxes with their texts, where they show.
  const app_script::TScript_Class* current = nullptr;
  if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane())) current = pane->Script_Class();
  for (const auto& [kind, box] : {std::pair{"work_box", current ? current->Work_Box : nullptr},
                                  std::pair{"key_box", current ? current->Key_Box : nullptr}}) {
    const app_script::TReference_Box* face = app_script::Reference_Box_Of(box);
    text += std::string(kind) + " \"" + (face ? face->Box_Text() : std::string()) + "\" " + shown_text(box) + "\n";
  }
  text += "status_bar " + shown_text(form->Frame().Status_Bar()) + "\n";
  for (int32_t i = 0; i < 2; ++i)
    text += "main_toolbar " + std::to_string(i) + " " + shown_text(form->Frame().Toolbar(true, i)) + "\n";
  for (int32_t i = 0; i < 4; ++i)
    text += "local_toolbar " + std::to_string(i) + " " + shown_text(form->Frame().Toolbar(false, i)) + "\n";
  QWidget* info_button = nullptr;
  if (app_shell::TVLDR_Toolbar* local = form->Frame().Toolbar(false, 0))
    info_button = local->Find_Button({app_core::GLOBAL_COMMANDS, 56});
  text += "info_panel_button " + shown_text(info_button) + "\n";
  // The buttons the "2.1 Style buttons" preference places, by their glyph's name: where each
  // lies (on the first local toolbar, in the button pool or elsewhere) and whether it shows.
  for (app_core::TProgram_Speed_Button* button : app_core::Style_2_1_Button_List()) {
    const QWidget* widget = button->Button();
    const app_shell::TVLDR_Toolbar* local = form->Frame().Toolbar(false, 0);
    const char* where = local && local->isAncestorOf(widget)                 ? "local_toolbar"
                        : widget->parentWidget() == form->Frame().Tool_Panel() ? "pool"
                                                                               : "elsewhere";
    text += "style_2_1_button " + button->Glyph_Name + " " + where + " " + shown_text(widget) + "\n";
  }
  // The button of the current work's search (global command 181) on the first local toolbar, with
  // whether it is enabled.
  if (app_shell::TVLDR_Toolbar* local = form->Frame().Toolbar(false, 0))
    if (QWidget* search = local->Find_Button({app_core::GLOBAL_COMMANDS, 181}))
      text += "search_current_button " + shown_text(search) + " " + (search->isEnabled() ? "enabled" : "disabled") + "\n";
  // The speed buttons on the two main toolbars by their glyph's name: shown, showing the glyph,
  // showing the caption.
  for (int32_t i = 0; i < 2; ++i)
    if (app_shell::TVLDR_Toolbar* toolbar = form->Frame().Toolbar(true, i))
      for (app_shell::TVLDR_Speed_Button* button : toolbar->findChildren<app_shell::TVLDR_Speed_Button*>())
        if (!button->Glyph_Name.empty())
          text += "main_button " + std::to_string(i) + " " + button->Glyph_Name + " " + (button->isVisible() ? "1 " : "0 ") +
                  (button->Show_Glyph() ? "1 " : "0 ") + (button->Show_Text() ? "1 " : "0 ") +
                  rect_text(on_screen(button)) + "\n";
  // The named text labels on the local toolbars, with their text.
  for (int32_t i = 0; i < 4; ++i)
    if (QWidget* toolbar = form->Frame().Toolbar(false, i))
      for (QLabel* label : toolbar->findChildren<QLabel*>())
        if (!label->objectName().isEmpty())
          text += "tool_label " + std::to_string(i) + " " + label->objectName().toStdString() + " " +
                  shown_text(label) + " \"" + label->text().toStdString() + "\"\n";
  QWidget* document = form->Windows().Active_Window();
  if (app_shell::TTabbed_Arrangement* arrangement = form->Arrangement(); arrangement && !form->Is_MDI_Frame())
    document = arrangement->Current_Window();
  else if (document && qobject_cast<QMdiSubWindow*>(document->parentWidget()))
    document = document->parentWidget();
  text += "document_window " + shown_text(document) + (document ? " \"" + document->windowTitle().toStdString() + "\"" : "") +
          "\n";
  // The classic window's own information panel: the pane it stands in and where it shows.
  if (app_shell::TVLDR_Window* window = form->Windows().Active_Window(); window && window->Info_Panel())
    text += "info_panel \"" + (window->Info_Owner() ? window->Info_Owner()->Script_Name() : std::string()) + "\" " +
            shown_text(window->Info_Panel()) + "\n";
  // The panes of the current document window by their template's name, with their captions, and
  // the items of their trees and lists.
  if (document) {
    // The pane class has no meta object of its own: found by its C++ type.
    for (QWidget* child : document->findChildren<QWidget*>())
      if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(child); pane && pane->isVisible() && !pane->Script_Name().empty())
        text += "pane \"" + pane->Script_Name() + "\" \"" + pane->Caption_Title() + "\" " + rect_text(on_screen(pane)) + "\n";
    item_lines(document, "pane_", text);
    // The parts of a timeline pane; its scroll bars with their position and end.
    for (const char* name : {"Header_View", "Splitter", "Strip_Panel", "Horizontal_Bar", "Vertical_Bar", "Synonym_Label"})
      for (QWidget* part : document->findChildren<QWidget*>(name)) {
        text += std::string("part ") + name + " " + shown_text(part);
        if (auto* bar = qobject_cast<QScrollBar*>(part))
          text += " " + std::to_string(bar->value()) + " " + std::to_string(bar->isEnabled() ? bar->maximum() : -1);
        if (auto* label = qobject_cast<QLabel*>(part)) text += " \"" + label->text().toStdString() + "\"";
        text += "\n";
      }
  }
  if (QMdiArea* area = form->Windows().Area())
    text += "scroll_area " + shown_text(area->viewport()) + " " +
            std::to_string(area->horizontalScrollBar()->isVisible()) + " " +
            std::to_string(area->verticalScrollBar()->isVisible()) + "\n";
  if (app_shell::TTabbed_Arrangement* arrangement = form->Arrangement()) tab_lines(*arrangement, text);
  // The menu bar's menus and the items of a menu that is open, captions without their "&", an
  // item with a check mark followed by "checked", one that cannot be chosen by "disabled", one that
  // shows a picture by "picture".
  const auto menu_lines = [&text](const char* kind, QWidget* owner, const QList<QAction*>& actions,
                                  const std::function<QRect(QAction*)>& place) {
    for (QAction* action : actions)
      if (action->isVisible() && !action->isSeparator() && !place(action).isEmpty())
        text += std::string(kind) + " \"" + action->text().remove('&').section('\t', 0, 0).toStdString() + "\" " +
                (action->isChecked() ? "checked " : "") + (action->isEnabled() ? "" : "disabled ") +
                (action->isIconVisibleInMenu() && !action->icon().isNull() ? "picture " : "") +
                rect_text(QRect(owner->mapToGlobal(place(action).topLeft()), place(action).size())) + "\n";
  };
  if (QMenuBar* bar = form->Frame().Main_Menu())
    menu_lines("menu", bar, bar->actions(), [bar](QAction* action) { return bar->actionGeometry(action); });
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible())
      menu_lines("menu_item", menu, menu->actions(), [menu](QAction* action) { return menu->actionGeometry(action); });
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(top);
    if (!dialog || !dialog->isVisible()) continue;
    text += "dialog " + object_name(dialog) + " " + rect_text(dialog->frameGeometry()) + "\n";
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->isVisible() && !button->objectName().isEmpty())
        text += "button " + button->objectName().toStdString() + " " + rect_text(on_screen(button)) + "\n";
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
      if (edit->isVisible() && !edit->objectName().isEmpty())
        text += "edit " + edit->objectName().toStdString() + " \"" + edit->text().toStdString() + "\" " +
                rect_text(on_screen(edit)) + "\n";
    item_lines(dialog, "", text);
    // A named list with its lines (the current one marked "*") and the named labels with their texts.
    for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
      if (!list->isVisible() || list->objectName().isEmpty()) continue;
      text += "list " + list->objectName().toStdString() + " " + rect_text(on_screen(list));
      for (int i = 0; i < list->count(); ++i)
        text += std::string(i == list->currentRow() ? " *\"" : " \"") + list->item(i)->text().toStdString() + "\"";
      text += "\n";
    }
    // Named check boxes and radio buttons with their state (1 checked; "disabled" after it when the
    // box cannot be chosen), named drop-down lists with their text.
    for (QAbstractButton* box : dialog->findChildren<QAbstractButton*>())
      if (box->isVisible() && box->isCheckable() && !box->objectName().isEmpty() && !qobject_cast<QPushButton*>(box))
        text += "check " + box->objectName().toStdString() + " " + (box->isChecked() ? "1 " : "0 ") +
                (box->isEnabled() ? "" : "disabled ") + rect_text(on_screen(box)) + "\n";
    // The pages of a named page control: index, caption (the current page's marked "*") and
    // whether the page can be chosen.
    for (QTabWidget* pages : dialog->findChildren<QTabWidget*>())
      if (pages->isVisible() && !pages->objectName().isEmpty())
        for (int i = 0; i < pages->count(); ++i)
          text += "page " + pages->objectName().toStdString() + " " + std::to_string(i) +
                  (i == pages->currentIndex() ? " *\"" : " \"") + pages->tabText(i).remove('&').toStdString() + "\" " +
                  (pages->isTabEnabled(i) ? "enabled " : "disabled ") + rect_text(on_screen(pages)) + "\n";
    // Named spin boxes with their value.
    for (QSpinBox* spin : dialog->findChildren<QSpinBox*>())
      if (spin->isVisible() && !spin->objectName().isEmpty())
        text += "spin " + spin->objectName().toStdString() + " " + std::to_string(spin->value()) + " " +
                rect_text(on_screen(spin)) + "\n";
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
      if (combo->isVisible() && !combo->objectName().isEmpty())
        text += "combo " + combo->objectName().toStdString() + " \"" + combo->currentText().toStdString() + "\" " +
                rect_text(on_screen(combo)) + "\n";
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->isVisible() && !label->objectName().isEmpty())
        text += "label " + label->objectName().toStdString() + " " + rect_text(on_screen(label)) + " \"" +
                label->text().toStdString() + "\"\n";
    if (auto* box = dynamic_cast<app_dialogs::TMessage_Box*>(dialog))
      text += "message_text " + rect_text(on_screen(box->Text)) + " " +
              std::to_string(box->Text->heightForWidth(box->Text->width())) + "\n";
  }
  return text;
}

}  // namespace

void Start_Screen_Places() {
  const QString file = qEnvironmentVariable("VELDARO_SCREEN_PLACES");
  if (file.isEmpty() || !qApp) return;
  auto* timer = new QTimer(qApp);
  auto written = std::make_shared<std::string>();
  QObject::connect(timer, &QTimer::timeout, timer, [file, written] {
    const std::string text = screen_text();
    if (text.empty() || text == *written) return;
    QFile beside(file + ".part");
    if (!beside.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        beside.write(QByteArray::fromStdString(text)) < 0 || !beside.flush())
      return;
    beside.close();
    QFile::remove(file);
    if (QFile::rename(file + ".part", file)) *written = text;
  });
  timer->start(100);
}

}  // namespace kavrel
