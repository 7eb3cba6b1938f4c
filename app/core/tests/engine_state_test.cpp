// The engine's state and error lines as the bridge reads them, over the engine's own error state
// in this process (the engine handed over with Use_Engine).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_api/exceptions.h"

namespace {

// These tests set an exception type or add messages through Tdll_exception, then check the state
// code, text and lines that the bridge makes of them. The engine's error state outlives a single
// test, so the fixture clears it before and after each one, and takes back any engine the test
// handed over.
class EngineState : public ::testing::Test {
 protected:
  EngineState() { Tdll_exception::clear(); }
  ~EngineState() override {
    Tdll_exception::clear();
    app_core::Use_Engine(nullptr);
  }
};

}  // namespace

TEST_F(EngineState, WithoutAnEngineErrorTheStateIsSevenWithAnEmptyText) {
  EXPECT_EQ(app_core::Engine_State(), 7);
  EXPECT_EQ(app_core::Engine_State_Text(app_core::Engine_State()), "");
  std::vector<std::string> lines{"kept"};
  // With false the lines are added to the caller's list, so when there is nothing to report "kept"
  // stays alone.
  app_core::Engine_Error_Lines(lines, false);
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST_F(EngineState, TheEnginesExceptionTypeGivesTheStateAndItsText) {
  app_core::Use_Engine(creator());
  struct Case {
    int32_t type;
    int32_t state;
    const char* text;
  } cases[] = {
      {ENGINE_ERROR_NONE, 7, ""},
      {ENGINE_ERROR_GENERAL, 9, "Unknown"},
      {ENGINE_ERROR_FATAL, 3, "Fatal"},
      {ENGINE_ERROR_INVALID_DATA, 2, "Invalid data"},
      {ENGINE_ERROR_INVALID_OPERATION, 8, "Invalid operation"},
      {ENGINE_ERROR_IO, 5, "I/O"},
      {ENGINE_ERROR_OUT_OF_BOUNDS, 0, "Out of bounds"},
      {6, 4, "Uninitialized data"},
      {7, 9, "Unknown"},
  };
  // The state codes don't follow the order of the engine's types, so each pair is listed. Type 7
  // shares state 9, "Unknown", with the general error.
  for (const Case& c : cases) {
    Tdll_exception::set_exception_type(c.type);
    EXPECT_EQ(app_core::Engine_State(), c.state) << c.type;
    EXPECT_EQ(app_core::Engine_State_Text(app_core::Engine_State()), c.text) << c.type;
  }
}

TEST(EngineStateText, CodesAreTakenModulo128) {
  struct Case {
    int32_t code;
    const char* text;
  } cases[] = {
      {1, "Kavrel.DLL is corrupt"},
      {6, "Kavrel.DLL load failure: "},
      {131, "Fatal"},
      {10, "*** Unknown ***"},
      {-1, "*** Unknown ***"},
  };
  // 131 modulo 128 is 3, the code whose text is "Fatal". Codes without a text, such as 10, give
  // the unknown marker and don't fail.
  for (const Case& c : cases) EXPECT_EQ(app_core::Engine_State_Text(c.code), c.text) << c.code;
}

TEST_F(EngineState, ErrorLinesArePiecesBetweenTheMessagesSeparators) {
  app_core::Use_Engine(creator());
  // Each entry of the engine's message follows a line feed, the message's first character.
  Tdll_exception::set_exception_type(ENGINE_ERROR_INVALID_DATA);
  // The message becomes "\nfirst\n\nsecond". The leading line feed yields no empty line, but the
  // empty entry between two feeds does.
  Tdll_exception::add("first");
  Tdll_exception::add("");
  Tdll_exception::add("second");
  std::vector<std::string> lines{"earlier"};
  app_core::Engine_Error_Lines(lines, false);
  EXPECT_EQ(lines, (std::vector<std::string>{"earlier", "first", "", "second"}));
  // With true the list is emptied first, so "earlier" is gone.
  app_core::Engine_Error_Lines(lines, true);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "second"}));

  // An error type of -1 gives no lines, whatever the message holds.
  Tdll_exception::set_exception_type(ENGINE_ERROR_NONE);
  app_core::Engine_Error_Lines(lines, true);
  EXPECT_TRUE(lines.empty());

  Tdll_exception::set_exception_type(ENGINE_ERROR_FATAL);
  app_core::Clear_Engine_Exception();
  EXPECT_EQ(app_core::Engine_State(), 7);
  app_core::Engine_Error_Lines(lines, true);
  EXPECT_TRUE(lines.empty());
}

TEST(EngineBridge, AnEngineTakenBackIsNotStartedAgain) {
  app_core::Use_Engine(creator());
  EXPECT_EQ(&app_core::Get_Engine(), creator());
  app_core::Use_Engine(nullptr);
  // Get_Engine throws once the engine is taken back, yet Engine_State still answers, with 7.
  EXPECT_THROW(app_core::Get_Engine(), app_core::ENo_Engine);
  EXPECT_EQ(app_core::Engine_State(), 7);
}
