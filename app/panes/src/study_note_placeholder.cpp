/*
 * Produces the message shown where a work has no study note for a place, either as plain text or
 * as rendered content with buttons. Both forms fill the same four message templates with the
 * work's name and the word for the kind of place. The iterator keeps those two strings and writes
 * everything again at each Render, sending text in runs through write_line and placing a command
 * button after each of the three "to create" messages.
 */
#include "app_panes/study_note_placeholder.h"

#include <QAbstractButton>

#include "app_core/button_factories.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/render_styles.h"
#include "app_display/display_object.h"
#include "app_display/render_interface.h"
#include "engine_api/style_api.h"
#include "foundation/message_table.h"

namespace app_panes {

namespace {

std::string filled(const std::string& message, const std::string& work_name, const std::string& kind_word) {
  return foundation::Substitute_2(message, work_name, kind_word);
}

// The line's text, a tab as a tab stop and a carriage return as a line end (a line feed is
// dropped: CR LF is one line end).
void write_line(display::TRender_Interface& ri, const std::string& line) {
  // Plain characters gather here and are sent as one run. Each tab or carriage return flushes the
  // run first, which keeps the order: "a\tb\r\n" becomes text a, a tab, text b and one line end.
  std::string collected;
  auto send = [&] {
    if (collected.empty()) return;
    ri.add_text(collected.data(), uint32_t(collected.size()));
    collected.clear();
  };
  for (const char c : line) {
    if (c == '\t') {
      send();
      ri.add_tab();
    } else if (c == '\r') {
      send();
      ri.add_eol();
    } else if (c != '\n') {
      collected += c;
    }
  }
  send();
}

// An embedded speed button with the hand-point cursor, as a display object of the text.
void add_button(display::TRender_Interface& ri, const char* glyph, int32_t glyph_count, int32_t help, int32_t command,
                const std::string& class_name, bool enabled, const std::string& disabled_hint) {
  app_core::TProgram_Speed_Button* button = app_core::Create_Speed_Button(
      nullptr, glyph, glyph_count, "", disabled_hint, help, 0, {-1, command}, class_name);
  QAbstractButton* widget = button->Button();
  widget->setObjectName(glyph);
  widget->setCursor(Qt::PointingHandCursor);
  // A disabled button is still shown; disabled_hint was handed over at its creation for that
  // state.
  widget->setEnabled(enabled);
  // An interface that keeps no objects lets go of it, and with it of the button.
  ri.Add_Object(new display::TDisplay_Object(widget));
}

}  // namespace

// The four messages are joined by CR LF with none after the last. Render writes the same messages
// in the same order, so a change to one belongs in the other.
std::string Study_Note_Placeholder_Text(const std::string& work_name, const std::string& kind_word) {
  return filled(foundation::Msg_Has_No_Study_Note_On_1103(), work_name, kind_word) + "\r\n" +
         filled(foundation::Msg_To_Create_A_Study_Note_1104(), work_name, kind_word) + "\r\n" +
         filled(foundation::Msg_To_Create_A_New_Note_1105(), work_name, kind_word) + "\r\n" +
         filled(foundation::Msg_To_Create_A_New_Study_1106(), work_name, kind_word);
}

std::unique_ptr<display::TFake_Iterator> Make_Study_Note_Placeholder(app_script::TVLDR_Control*,
                                                                     const std::string& work_name,
                                                                     const std::string& kind_word) {
  return std::make_unique<TFake_Study_Note_Iterator>(work_name, kind_word, "");
}

TFake_Study_Note_Iterator::TFake_Study_Note_Iterator(const std::string& work_name, const std::string& kind_word,
                                                     const std::string&)
    : TFake_Iterator(nullptr, 0), Work_Name(work_name), Kind_Word(kind_word) {}

bool TFake_Study_Note_Iterator::Render(display::TRender_Interface* ri) {
  // False means nothing was written to the interface, which happens while a restart is pending or
  // when there is no interface.
  if (Restart_Pending() || ri == nullptr) return false;
  // The style belongs to this method and is destroyed once begin_paragraph has used it. If the
  // engine gives none, the text is still written, only without a paragraph begun here.
  if (Tparagraph_style_api* style = app_core::Get_Kavrel_Interface().New_Paragraph_Style()) {
    style->set_name("Normal");
    ri->begin_paragraph(style);
    app_core::Destroy_Engine_Object(style);
  }
  app_core::Apply_Text_Style(*ri, "Note", true);
  ri->set_color(255);
  write_line(*ri, filled(foundation::Msg_Has_No_Study_Note_On_1103(), Work_Name, Kind_Word));
  ri->add_eol();
  write_line(*ri, filled(foundation::Msg_To_Create_A_Study_Note_1104(), Work_Name, Kind_Word));
  // The button goes in before the line end, so it stands on the same line as the message it
  // belongs to.
  add_button(*ri, "EDIT_BUTTON", 2, EDIT_BUTTON_HELP, SCRIPT_EDIT_TEXT, Button_Class, true, "");
  ri->add_eol();
  write_line(*ri, filled(foundation::Msg_To_Create_A_New_Note_1105(), Work_Name, Kind_Word));
  add_button(*ri, "NEW_STUDY_NOTE_BUTTON", 2, NEW_STUDY_NOTE_BUTTON_HELP, SCRIPT_CREATE_NEW_KEY, Button_Class, true, "");
  ri->add_eol();
  write_line(*ri, filled(foundation::Msg_To_Create_A_New_Study_1106(), Work_Name, Kind_Word));
  // This is the one button that is shown disabled, with a hint passed along.
  add_button(*ri, "NEW_BUTTON", 1, NEW_BUTTON_HELP, SCRIPT_NEW_RW, Button_Class, false, NEW_RW_DISABLED_HINT);
  ri->add_eol();
  return true;
}

}  // namespace app_panes
