#include "app_kavrel/reading_view.h"
#include "app_kavrel/dump_file.h"

#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_core/bible_references.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/main_window.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/display.h"
#include "app_display/display_window.h"
#include "app_display/scroller.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_script/pane_control.h"

namespace kavrel {

namespace {

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

std::string verse(uint32_t key) { return key == NO_KEY ? "-" : app_core::Bible_Reference_Text(key); }

// The window the editor's text is painted in; nullptr when it has none.
display::TDisplay_Window* display_window(display::TVLDR_Virtual_Editor& editor) {
  // The display's window class has no meta object of its own: found by its C++ type.
  for (QWidget* inner : editor.findChildren<QWidget*>())
    if (auto* panel = dynamic_cast<display::TDisplay_Window*>(inner)) return panel;
  return nullptr;
}

// Whether the menu items of the global command are checked: "checked" when every one is,
// "unchecked" when none is, "mixed" otherwise, "none" without such an item.
std::string menu_check(int32_t number) {
  const app_core::TCommand_Id command{app_core::GLOBAL_COMMANDS, number};
  int32_t checked = 0, all = 0;
  for (app_core::TProgram_Menu_Item* item : app_core::Menu_Item_List())
    if (item->Command == command) {
      ++all;
      checked += item->Action()->isChecked() ? 1 : 0;
    }
  if (all == 0) return "none";
  return checked == all ? "checked" : checked == 0 ? "unchecked" : "mixed";
}

// The lines of each verse that have been wholly in view, by key: the verse's line count when they
// were, and a mark for each of its lines.
using Tseen = std::map<uint32_t, std::vector<bool>>;

// Marks the lines wholly in view and answers the view's line of the dump.
std::string read_view(display::TAbstract_Virtual_Editor& ve, display::TDisplay& d, Tseen& seen) {
  uint32_t top = NO_KEY, bottom = NO_KEY;
  int32_t lines = 0;
  int32_t p = d.Top_Paragraph(), l = std::max(d.Top_Line(), 1);
  int32_t y = -d.Top_Pixel();
  while (p >= 0 && p < d.Paragraph_Count() && y < d.Height()) {
    const int32_t count = d.Lines_In_Paragraph(p);
    if (l > count) {
      ++p;
      l = 1;
      continue;
    }
    const int32_t h = d.Line_Full_Height(p, l);
    if (h <= 0) break;
    if (y >= 0 && y + h <= d.Height()) {
      ++lines;
      // A paragraph's first line begins with its verse, whose key tag may follow the paragraph's
      // opening codes: the key at the line's first position would be the verse before.
      if (top == NO_KEY)
        top = l == 1 && ve.Paragraph_Key(p) != NO_KEY ? ve.Paragraph_Key(p) : ve.Key_Of_Offset(d.Line_Begin_Position(p, l));
      bottom = ve.Key_Of_Offset(std::max(d.Line_End_Position(p, l) - 1, d.Line_Begin_Position(p, l)));
      const uint32_t key = ve.Paragraph_Key(p);
      if (key != NO_KEY) {
        std::vector<bool>& marks = seen[key];
        if (int32_t(marks.size()) != count) marks.assign(size_t(count), false);
        marks[size_t(l - 1)] = true;
      }
    }
    y += h;
    ++l;
  }
  return "top " + verse(top) + "\nbottom " + verse(bottom) + "\nlines " + std::to_string(lines) + " " +
         std::to_string(d.Width());
}

// "LEFT TOP WIDTH HEIGHT" of a widget shown, on the screen; "-" for none or one hidden.
std::string place(QWidget* widget) {
  if (!widget || !widget->isVisible()) return "-";
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  return std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(widget->width()) + " " +
         std::to_string(widget->height());
}

// The "seen" and "missed" lines of the verses shown whole.
std::string seen_lines(const Tseen& seen) {
  uint32_t count = 0, first = NO_KEY, last = NO_KEY;
  for (const auto& [key, marks] : seen) {
    bool whole = !marks.empty();
    for (bool mark : marks) whole = whole && mark;
    if (!whole) continue;
    ++count;
    if (first == NO_KEY) first = key;
    last = key;
  }
  std::string text = "seen " + std::to_string(count) + "\nfirst_seen " + verse(first) + "\nlast_seen " + verse(last) + "\n";
  if (first == NO_KEY) return text;
  int32_t missed = 0;
  for (uint32_t key = first; key <= last && missed < 20; ++key) {
    const auto found = seen.find(key);
    bool whole = found != seen.end() && !found->second.empty();
    if (whole)
      for (bool mark : found->second) whole = whole && mark;
    if (!whole) {
      text += "missed " + verse(key) + "\n";
      ++missed;
    }
  }
  return text;
}

std::string dump(Tseen& seen) {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
  display::TVLDR_Virtual_Editor* editor = pane ? pane->Editor() : nullptr;
  display::TDisplay_Window* panel = editor ? display_window(*editor) : nullptr;
  display::TDisplay* d = panel ? panel->Display() : nullptr;
  if (!d || !editor->Virtual_Editor().Get_Data_Source()) return "pane none\n";
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  const int32_t work = pane->Work_Index();
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  QWidget* window = app_core::Find_Owner_Window(pane);
  display::TControlScroller* bar = ve.Get_Horizontal_Scrollbar();
  std::string text = "pane " + pane->Script_Name() + " " +
                     (work >= 0 && work < works.Count() ? works.Get_Item(work)->Short_Name() : std::string("-")) + "\n";
  text += "caret " + verse(ve.Get_Caret_Key()) + "\n";
  text += "caption " + (window ? window->windowTitle().toStdString() : std::string()) + "\n";
  text += std::string("paragraphing ") + (ve.Get_Paragraph_Key_Synch() ? "off " : "on ") +
          menu_check(app_panes::BIBLE_PANE_BASE_CODE + app_panes::BIBLE_TOGGLE_PARAGRAPHING) + "\n";
  text += std::string("hbar ") + (bar && bar->isVisible() ? "shown" : "hidden") + "\n";
  text += read_view(ve, *d, seen) + "\n";
  text += "vbar " + place(ve.Get_Vertical_Scrollbar()) + "\n";
  text += "text " + place(panel) + "\n";
  return text + seen_lines(seen);
}

}  // namespace

void Start_Reading_View_Dump() {
  auto seen = std::make_shared<Tseen>();
  Start_Dump_File("VELDARO_READING_VIEW", app_core::Main_Window(), 50,
                  [seen] { return std::optional<std::string>(dump(*seen)); });
}

}  // namespace kavrel
