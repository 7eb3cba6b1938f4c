// The main window's start-up font-size check over a face of the test's own, and the idle pass's
// memory of the held down-arrow key and left mouse button.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app_shell/font_size_check.h"
#include "app_shell/held_inputs.h"

namespace {

class Tfont_size_face final : public app_shell::TFont_Size_Check_Face {
 public:
  std::string Read_String(const std::string& name) override { return values[name]; }
  void Write_String(const std::string& name, const std::string& value) override {
    values[name] = value;
    written.push_back(name + "=" + value);
  }
  bool Settings_Work_Found() override { return settings_found; }
  void Apply_Scheme(const std::string& scheme, bool first_time) override {
    applied.push_back(scheme + (first_time ? " first time" : ""));
  }
  void Report_Application_Error(const std::string& text) override { errors.push_back(text); }

  std::map<std::string, std::string> values;
  bool settings_found = true;
  std::vector<std::string> written, applied, errors;
};

// "Setup Font Size" is "Default" when empty (and written so); the settings work takes that scheme
// as for the first time while "Font Size" is empty, without it when "Font Size" differs, and not
// at all when they agree; without the settings work only the error is reported.
TEST(Font_Size_Check, TheSettingsWorkTakesTheSchemeOfTheSetUp) {
  const std::string not_found = "Settings reference work not found in Check_Display_Font_Size";
  struct Tcase {
    std::string setup, current;
    bool settings;
    std::vector<std::string> written, applied, errors;
  } cases[] = {
      {"", "", true, {"Setup Font Size=Default"}, {"Default first time"}, {}},
      {"Large", "", true, {}, {"Large first time"}, {}},
      {"Large", "Default", true, {}, {"Large"}, {}},
      {"", "Small", true, {"Setup Font Size=Default"}, {"Default"}, {}},
      {"Small", "Small", true, {}, {}, {}},
      {"", "", false, {"Setup Font Size=Default"}, {}, {not_found}},
      {"Large", "Small", false, {}, {}, {not_found}},
  };
  for (const Tcase& c : cases) {
    Tfont_size_face face;
    face.values["Setup Font Size"] = c.setup;
    face.values["Font Size"] = c.current;
    face.settings_found = c.settings;
    app_shell::Check_Display_Font_Size(face);
    const std::string row = c.setup + "/" + c.current + "/" + (c.settings ? "settings" : "none");
    EXPECT_EQ(face.written, c.written) << row;
    EXPECT_EQ(face.applied, c.applied) << row;
    EXPECT_EQ(face.errors, c.errors) << row;
  }
}

// Idle passes in a row, each with what is held ("D" the down-arrow key, "L" the left button):
// no background job runs while either is held; the pass in which both are up again after a
// release re-reads the caret's context once, also when the two were let go one after the other.
TEST(Held_Inputs, JobsWaitWhileHeldAndAReleaseIsToldOnce) {
  struct Tpass {
    const char* held;
    bool reread, job;
  };
  struct Tcase {
    const char* name;
    std::vector<Tpass> passes;
  } cases[] = {
      {"nothing held", {{"", false, true}, {"", false, true}}},
      {"a drag", {{"L", false, false}, {"L", false, false}, {"", true, true}, {"", false, true}}},
      {"a held key", {{"D", false, false}, {"", true, true}}},
      {"key let go while dragging", {{"DL", false, false}, {"L", false, false}, {"", true, true}}},
      {"both let go at once", {{"DL", false, false}, {"", true, true}, {"", false, true}}},
  };
  for (const Tcase& c : cases) {
    app_shell::THeld_Inputs inputs;
    for (size_t i = 0; i < c.passes.size(); ++i) {
      const std::string held = c.passes[i].held;
      const app_shell::THeld_Inputs::TSample sample =
          inputs.Sample(held.find('D') != std::string::npos, held.find('L') != std::string::npos);
      EXPECT_EQ(sample.reread_caret, c.passes[i].reread) << c.name << ", pass " << i;
      EXPECT_EQ(sample.run_job, c.passes[i].job) << c.name << ", pass " << i;
    }
  }
}

}  // namespace
