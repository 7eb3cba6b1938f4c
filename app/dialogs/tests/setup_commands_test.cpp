// The set-up helper's command language over a settings list and a form of the test's own, which
// records what the commands ask of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app_dialogs/setup_commands.h"

namespace {

using app_dialogs::TSetup_Settings;

struct Recording_Host final : app_dialogs::TSetup_Command_Host {
  std::vector<std::string> asked;
  std::optional<std::string> colour;  // the clicked control's colour, when it is a colour box
  bool loading = false;
  std::optional<std::string> Clicked_Value(const std::string& word) override {
    if (word == "checked") return std::string("true");
    if (word == "index") return std::string("2");
    if (word == "text_color" || word == "background_color") return colour.value_or("");
    return std::nullopt;
  }
  std::optional<std::string> Clicked_Colour() override { return colour; }
  void Show_Example_Colour(bool text, const std::string& shown) override {
    asked.push_back(std::string(text ? "text " : "background ") + shown);
  }
  void Uncheck_Default_Colours() override { asked.push_back("uncheck"); }
  bool Loading() const override { return loading; }
  void Move_Favourite_Bible(bool up) override { asked.push_back(up ? "up" : "down"); }
  void Reset_Font_Size_Controls() override { asked.push_back("font size"); }
  void Load_Later(const std::string& page) override { asked.push_back("load " + page); }
  void Cancel() override { asked.push_back("cancel"); }
};

TSetup_Settings standard() {
  TSetup_Settings settings;
  for (const char* name : {"AppendMode", "FontSize", "TextColor", "BackgroundColor", "UseDefaultColors", "InterfaceType"})
    settings.Set(name, "x");
  return settings;
}

std::string text_of(const TSetup_Settings& settings) {
  std::string text;
  for (const auto& [name, value] : settings.Lines()) text += (text.empty() ? "" : " ") + name + "=" + value;
  return text;
}

TEST(Setup_Commands, EachCommandChangesTheSettingsOrAsksTheFormAndErrorsStopOnlyTheirCommand) {
  const struct {
    const char* commands;
    const char* settings;  // afterwards
    std::vector<std::string> asked;
    size_t errors;
  } cases[] = {
      // "=" and the quote are single characters: no blanks are needed.
      {"set FontSize='Large'", "AppendMode=x FontSize=Large TextColor=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {}, 0},
      // Words and names in any letter case.
      {"SET appendmode = 'true'", "AppendMode=true FontSize=x TextColor=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {}, 0},
      // An unknown name: that command is skipped, the next one runs.
      {"set Nothing = 'x' | cancel", "AppendMode=x FontSize=x TextColor=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {"cancel"}, 1},
      // A value without its closing quote takes the rest of the text.
      {"set FontSize = 'Large | cancel", "AppendMode=x FontSize=Large | cancel TextColor=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {}, 1},
      // An empty value removes the name; a later set of it is unknown.
      {"set TextColor = '' | set TextColor = 'clRed'", "AppendMode=x FontSize=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {}, 1},
      // Values of the clicked control.
      {"set AppendMode = $checked | set FontSize = $index", "AppendMode=true FontSize=2 TextColor=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {}, 0},
      {"set FontSize = $nothing | move_up", "AppendMode=x FontSize=x TextColor=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {"up"}, 1},
      // A missing "=" ends the command.
      {"set FontSize 'Large' | move_down", "AppendMode=x FontSize=x TextColor=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {"down"}, 1},
      {"load 'page2.htm' | font_size", "AppendMode=x FontSize=x TextColor=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {"load page2.htm", "font size"}, 0},
      // "load" without a quote: the missing quote and the missing page are both errors.
      {"load | jump | set", "AppendMode=x FontSize=x TextColor=x BackgroundColor=x UseDefaultColors=x InterfaceType=x", {}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commands);
    TSetup_Settings settings = standard();
    Recording_Host host;
    std::vector<std::string> errors;
    app_dialogs::Run_Setup_Commands(c.commands, settings, host, &errors);
    EXPECT_EQ(text_of(settings), c.settings);
    EXPECT_EQ(host.asked, c.asked);
    EXPECT_EQ(errors.size(), c.errors);
  }
}

TEST(Setup_Commands, AColourBoxsColourGoesToTheExamplesAndTheSettingAndUnticksDefaultColoursUnlessLoading) {
  for (const bool loading : {false, true}) {
    SCOPED_TRACE(loading);
    TSetup_Settings settings = standard();
    Recording_Host host;
    host.colour = "clRed";
    host.loading = loading;
    app_dialogs::Run_Setup_Commands("text_color | background_color", settings, host);
    EXPECT_EQ(settings.Value("textcolor"), "clRed");
    EXPECT_EQ(settings.Value("BackgroundColor"), "clRed");
    EXPECT_EQ(settings.Value("UseDefaultColors"), loading ? "x" : "false");
    const std::vector<std::string> quiet = {"text clRed", "background clRed"};
    const std::vector<std::string> unticked = {"text clRed", "uncheck", "background clRed", "uncheck"};
    EXPECT_EQ(host.asked, loading ? quiet : unticked);
  }
  // Not a colour box: no colour is taken, but the default colours are still unticked.
  TSetup_Settings settings = standard();
  Recording_Host host;
  app_dialogs::Run_Setup_Commands("text_color", settings, host);
  EXPECT_EQ(settings.Value("TextColor"), "x");
  EXPECT_EQ(host.asked, std::vector<std::string>{"uncheck"});
}

}  // namespace
