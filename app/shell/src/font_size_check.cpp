/*
 * Compares the font size scheme chosen at setup with the one on record and applies the chosen one
 * to the settings work when they differ. The decision is made in the overload that takes a face,
 * and it reaches storage, the engine and the error report only through that face. The overload
 * without arguments supplies the program's own face, so the decision can also be run against
 * another one.
 */
#include "app_shell/font_size_check.h"

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/reference_work_list.h"
#include "app_core/style_templates.h"
#include "app_shell/main_form.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "foundation/message_log.h"

namespace app_shell {

namespace {

constexpr const char* kSetup_Font_Size = "Setup Font Size";
constexpr const char* kFont_Size = "Font Size";

class Tprogram_font_size_check final : public TFont_Size_Check_Face {
 public:
  // Reads and writes pass the same first argument, so a stored value is looked for where it was
  // put. An empty string stands for a value not yet stored.
  std::string Read_String(const std::string& name) override { return data_.Read_String_Specific(true, name, ""); }
  void Write_String(const std::string& name, const std::string& value) override {
    data_.Write_String_Specific(true, name, value);
  }
  bool Settings_Work_Found() override { return Settings_Work() != nullptr; }
  void Apply_Scheme(const std::string& scheme, bool first_time) override {
    app_core::TReference_Work_Info* work = Settings_Work();
    // The work is looked up afresh here, so the call is harmless even if Settings_Work_Found was
    // not asked first.
    if (work == nullptr) return;
    if (!app_core::Font_Size_Scheme_Applicable(scheme, *work)) {
      // Nothing to copy: no "file is corrupt" warning at every start for works that carry no types.
      foundation::Log_Message("Font size scheme " + scheme +
                                  " not applied: the settings work or the scheme's template has no text or paragraph types",
                              foundation::LOG_Other);
      foundation::Log_Outdent();
      return;
    }
    const bool applied = app_core::Apply_Font_Size_Scheme(scheme, *work, first_time);
    // Built after the scheme has been tried, so the size in the message is the one now in force.
    foundation::Log_Message("Font size scheme " + scheme + (applied ? " applied to" : " not applied to") +
                                " the settings work" + (first_time ? " (first time)" : "") + Normal_Size(*work),
                            foundation::LOG_Other);
    foundation::Log_Outdent();
  }
  void Report_Application_Error(const std::string& text) override {
    // With no main form the report is dropped.
    if (TVLDR_Main_Form* form = Main_Form()) form->Report_Application_Error(text);
  }

 private:
  // Looks the work up by name on each call rather than keeping a pointer. An index outside the
  // list gives null.
  static app_core::TReference_Work_Info* Settings_Work() {
    const int32_t index = app_core::Find_Reference_Work("Settings");
    return index >= 0 && index < app_core::Reference_Work_List().Count() ? app_core::Reference_Work_List().Get_Item(index)
                                                                         : nullptr;
  }
  // ": Normal N pt", the point size the settings work's "Normal" text type now has ("" unset).
  static std::string Normal_Size(const app_core::TReference_Work_Info& work) {
    // The owning wrapper holds the text type until this function returns, so the size is copied
    // into the string before then.
    app_core::Tengine_owned<Ttext_type_api> normal(
        app_core::Get_Engine().text_type(uint32_t(work.Engine_Index()), "Normal", false));
    if (!normal || !normal->point_size_set()) return "";
    return ": Normal " + std::to_string(normal->get_point_size()) + " pt";
  }
  app_core::TPersistent_Data_Manager data_;
};

}  // namespace

// With setup "Large", an empty current size applies "Large" as a first time, "Small" applies it as
// a change, and "Large" does nothing.
void Check_Display_Font_Size(TFont_Size_Check_Face& face) {
  std::string setup = face.Read_String(kSetup_Font_Size);
  if (setup.empty()) {
    setup = "Default";
    // The default is stored before the settings work is looked for, so it is kept even when the
    // check stops there.
    face.Write_String(kSetup_Font_Size, setup);
  }
  if (!face.Settings_Work_Found()) {
    face.Report_Application_Error("Settings reference work not found in Check_Display_Font_Size");
    return;
  }
  const std::string current = face.Read_String(kFont_Size);
  // Emptiness is tested first, because an empty value also differs from the setup and would
  // otherwise pass for a change.
  if (current.empty())
    face.Apply_Scheme(setup, true);
  else if (current != setup)
    face.Apply_Scheme(setup, false);
}

void Check_Display_Font_Size() {
  Tprogram_font_size_check face;
  Check_Display_Font_Size(face);
}

}  // namespace app_shell
