#include "app_shell/toolbar_iterator.h"

#include <algorithm>
#include <cctype>

#include "app_core/bookshelf_load.h"
#include "app_core/current_pane.h"
#include "app_core/paragraph_styles.h"
#include "app_core/program_globals.h"
#include "app_core/render_styles.h"
#include "app_core/toolbar_groups.h"
#include "app_display/display_object.h"
#include "app_display/program_message_delivery.h"
#include "app_display/render_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/script_ids.h"
#include "app_shell/bible_range_combo_box.h"
#include "app_shell/hint_text.h"
#include "app_shell/outline_reference_edit_box.h"
#include "app_shell/speed_button.h"
#include "app_shell/toolbar.h"
#include "foundation/message_table.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

namespace app_shell {

namespace {

TToolbar_Iterator::TContainers& docked_containers() {
  static TToolbar_Iterator::TContainers containers;
  return containers;
}

constexpr char FONT_TOGGLE = 26;
constexpr int32_t NEXT_REFERENCE_WORK = 25, PREVIOUS_REFERENCE_WORK = 26;
// The program message that asks a pane for the keystroke of a command.
constexpr int32_t QUERY_COMMAND_KEY_TEXT = 27;

std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(uint8_t(c)));
  return text;
}

bool starts_with(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The button's position along the row: its left plus the lefts of the controls it lies in, up to
// the container the collection started from.
int32_t row_position(QWidget* button, QWidget* top) { return button->mapTo(top, QPoint(0, 0)).x() + top->x(); }

void collect(QWidget* container, QWidget* top, bool hide_work_steps, std::vector<TVLDR_Speed_Button*>& result,
             std::vector<int32_t>& positions) {
  const size_t start = result.size();
  for (QObject* object : container->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isHidden()) continue;
    if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(child)) {
      // While the pane's template hides the work steps, the exclusion mark does not count and
      // exactly the two work-step buttons are left out instead.
      if (hide_work_steps) {
        if (button->Command.Category == app_script::GLOBAL_CATEGORY &&
            (button->Command.Number == NEXT_REFERENCE_WORK || button->Command.Number == PREVIOUS_REFERENCE_WORK))
          continue;
      } else if (button->Exclude_From_Info_Panel) {
        continue;
      }
      const std::string group = upper(button->Toolbar_Group_Name);
      if ((starts_with(group, "CROSSREFERENCE") || starts_with(group, "PATHMARKER")) &&
          !dynamic_cast<TBible_Range_Combo_Box*>(container) && !dynamic_cast<TOutline_Reference_Edit_Box*>(container))
        continue;
      const int32_t x = row_position(button, top);
      size_t at = start;
      while (at < result.size() && positions[at] <= x) ++at;
      result.insert(result.begin() + long(at), button);
      positions.insert(positions.begin() + long(at), x);
      continue;
    }
    if (dynamic_cast<TVLDR_Toolbar*>(child)) {
      const std::string name = child->objectName().toStdString();
      if (starts_with(name, "pathmarker_") || starts_with(name, "crossreference_")) continue;
    }
    collect(child, top, hide_work_steps, result, positions);
  }
}

// The words of message 484 ("|"-separated).
std::vector<std::string> cut_words() {
  std::vector<std::string> words;
  const std::string list = foundation::Msg_In_For_With_To_Con_484();
  size_t from = 0;
  while (from <= list.size()) {
    const size_t bar = list.find('|', from);
    words.push_back(list.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return words;
}

// A working copy of the button, made through the button's own Assign: a caption button of the
// same kind for a caption button. It is kept from the screen until the text places it.
TVLDR_Speed_Button* copy_of(TVLDR_Speed_Button& button) {
  TVLDR_Speed_Button* copy = nullptr;
  if (auto* caption = dynamic_cast<TVLDR_Caption_Button*>(&button))
    copy = new TVLDR_Caption_Button(caption->Button_Category(), caption->Button_Type());
  else
    copy = new TVLDR_Speed_Button;
  copy->setAttribute(Qt::WA_DontShowOnScreen, true);
  copy->Assign(button);
  copy->hide();
  copy->setAttribute(Qt::WA_DontShowOnScreen, false);
  copy->move(0, 0);
  return copy;
}

// The second font of the descriptions, made on first use and held by the list for the rest of
// the run: the texts it is given to hold it only while they live, and it outlives them all.
foundation::TXFont* info_alt_font() {
  static foundation::TXFont* font = [] {
    auto* made = new foundation::TXFont;
    made->Attach();
    return made;
  }();
  return font;
}

}  // namespace

void TToolbar_Iterator::Set_Docked_Containers(TContainers containers) { docked_containers() = std::move(containers); }

std::vector<QWidget*> Info_Panel_Containers(app_core::TCommand_Shell& shell, bool classic) {
  std::vector<QWidget*> left_out;
  for (int32_t i = 0; i < 10; ++i) {
    if (app_core::TProgram_Toolbar* main = shell.Main_Toolbar(i)) left_out.push_back(main->Widget());
    // The local toolbar of the arrangement in use (the fourth in the tabbed one) is listed.
    if (app_core::TProgram_Toolbar* local = shell.Local_Toolbar(i); local && (classic ? i == 3 : i != 3))
      left_out.push_back(local->Widget());
  }
  if (app_core::TProgram_Toolbar* bibles = app_core::Bible_Toolbar()) left_out.push_back(bibles->Widget());
  std::vector<QWidget*> containers;
  for (QWidget* control : app_core::Collect_Toolbar_Controls())
    if (std::find(left_out.begin(), left_out.end(), control) == left_out.end()) containers.push_back(control);
  return containers;
}

std::vector<TVLDR_Speed_Button*> Info_Panel_Buttons(QWidget* container, bool hide_work_steps) {
  std::vector<TVLDR_Speed_Button*> result;
  std::vector<int32_t> positions;
  if (container) collect(container, container, hide_work_steps, result, positions);
  return result;
}

std::string Info_Panel_Description(const std::string& given, platform::ui::GdiHandle* second_font) {
  std::string text = given;
  const size_t extended = text.find("$!");
  if (extended != std::string::npos) text.resize(extended);
  text = Expand_Hint_Text(text, second_font);
  const size_t dollar = text.find('$');
  if (dollar != std::string::npos) {
    text.resize(dollar);
    for (const std::string& word : cut_words()) {
      const std::string ending = word + " ";
      if (!word.empty() && text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0) {
        text.resize(text.size() - ending.size());
        break;
      }
    }
  }
  return " " + text;
}

TToolbar_Iterator::TToolbar_Iterator(int32_t value) : TFake_Iterator(nullptr, 0), Owner_Value(value) {
  app_core::Add_Tool_Button_Set(this);
}

TToolbar_Iterator::~TToolbar_Iterator() {
  Clear_Copies();
  app_core::Remove_Tool_Button_Set(this);
}

void TToolbar_Iterator::Enable_Command_Buttons(app_core::TCommand_Id command, bool enabled) {
  Set_Copies_Enabled(command, enabled);
}

void TToolbar_Iterator::Clear_Copies() {
  if (button_copies_.empty() && display_objects_.empty()) return;
  // The copies go with their display objects; none is told to forget itself on the way, nor later
  // (a copy that the text still holds may outlive the iterator).
  for (TVLDR_Speed_Button* copy : button_copies_) copy->On_Destroy = nullptr;
  button_copies_.clear();
  std::vector<display::TDisplay_Object*> objects;
  objects.swap(display_objects_);
  for (display::TDisplay_Object* object : objects) object->Detach();
}

void TToolbar_Iterator::Forget_Copy(QObject* button) {
  for (size_t i = 0; i < button_copies_.size(); ++i)
    if (button_copies_[i] == button) {
      button_copies_.erase(button_copies_.begin() + long(i));
      break;
    }
  // Its display object stays held until the copies are cleared, but no longer frees the button.
  for (display::TDisplay_Object* object : display_objects_)
    if (object->Control() == button) object->Release_Control();
}

void TToolbar_Iterator::Set_Copies_Enabled(const app_core::TCommand_Id& id, bool enabled) {
  for (TVLDR_Speed_Button* copy : button_copies_)
    if (copy->Command == id) copy->setEnabled(enabled);
}

void TToolbar_Iterator::Paragraph_Style(display::TRender_Interface& ri, int32_t work, const std::string& name) {
  app_core::Apply_Paragraph_Style(work, ri, name);
  app_core::Apply_Text_Style(ri, name, true);
}

void TToolbar_Iterator::Text_Style(display::TRender_Interface& ri, const std::string& name) {
  app_core::Apply_Text_Style(ri, name, true);
}

bool TToolbar_Iterator::Render(display::TRender_Interface* ri) {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
  if (!ri || !pane || !pane->Script_Class() || app_script::Script_Execution_Depth() != 0) return true;
  Clear_Copies();
  int32_t work = -1;
  if (!pane->Pane_Work(work) || work < 0) work = app_core::Global_Reference_Work_Id();

  auto text = [&](const std::string& value) {
    std::string copy = value;
    ri->add_text(copy.data(), uint32_t(copy.size()));
  };
  Paragraph_Style(*ri, work, "Info Panel - Title");
  text(foundation::Msg_INSTRUCTIONS_340());
  ri->add_eol();
  text(foundation::Msg_Use_These_Buttons_Or_The_524());
  ri->end_paragraph();

  const bool hide_work_steps = pane->Script_Class()->Skip_Work_Buttons;
  std::vector<TVLDR_Speed_Button*> buttons;
  if (docked_containers())
    for (QWidget* container : docked_containers()()) {
      if (auto* toolbar = dynamic_cast<TVLDR_Toolbar*>(container)) toolbar->Relayout();
      const std::vector<TVLDR_Speed_Button*> found = Info_Panel_Buttons(container, hide_work_steps);
      buttons.insert(buttons.end(), found.begin(), found.end());
    }

  Paragraph_Style(*ri, work, "Info Panel - Description");
  for (TVLDR_Speed_Button* button : buttons) {
    const std::string& given = button->Info_Text.empty() ? button->Enabled_Hint : button->Info_Text;
    if (given.empty()) continue;
    TVLDR_Speed_Button* copy = copy_of(*button);
    copy->On_Destroy = [this](TVLDR_Speed_Button* gone) { Forget_Copy(gone); };
    button_copies_.push_back(copy);
    auto* object = new display::TDisplay_Object(copy);
    display_objects_.push_back(object);
    object->Attach();
    copy->Display_Object = object;
    ri->Add_Object(object);

    // The second font is the list's own unless the text names the work's display font.
    platform::ui::GdiHandle second = info_alt_font()->Font().handle();
    const std::string description = Info_Panel_Description(given, &second);
    foundation::TXFont* alternate = info_alt_font();
    if (second && second != info_alt_font()->Font().handle()) {
      alternate = new foundation::TXFont;
      alternate->Font().set_description(platform::ui::font_of(second));
    }
    alternate->Attach();
    size_t from = 0;
    bool second_font = false;
    for (;;) {
      const size_t toggle = description.find(FONT_TOGGLE, from);
      text(description.substr(from, toggle == std::string::npos ? std::string::npos : toggle - from));
      if (toggle == std::string::npos) break;
      second_font = !second_font;
      if (second_font) {
        ri->Set_Font(alternate);
      } else {
        Text_Style(*ri, "Info Panel - Description");
      }
      from = toggle + 1;
    }
    alternate->Detach();

    const int32_t code = app_script::Script_Code_Of({button->Command.Category, button->Command.Number});
    const app_script::TScript_Id key_id{app_script::GLOBAL_CATEGORY, -code};
    const auto* key = reinterpret_cast<const char*>(display::Perform_Program_Message(
        pane, QUERY_COMMAND_KEY_TEXT, reinterpret_cast<intptr_t>(&key_id), 0));
    if (key && *key) {
      Text_Style(*ri, "Info Panel - Keystroke");
      text(std::string(" (") + key + ")");
      ri->end_strikethrough(0);
      ri->end_strikethrough(-99);
      Text_Style(*ri, "Info Panel - Description");
    }
    ri->add_eol();
  }
  ri->end_paragraph();
  return true;
}

}  // namespace app_shell
