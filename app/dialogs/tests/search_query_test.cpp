// The query text built from a typed phrase and the phrase history, as tables.
#include <gtest/gtest.h>

#include <QComboBox>
#include <string>
#include <vector>

#include "app_dialogs/search_criteria.h"
#include "dialog_fixture.h"

namespace {

using app_dialogs::Build_Query;

TEST(Build_Query, PhrasesBecomeQueries) {
  struct {
    const char* phrase;
    const char* query;
  } cases[] = {
      {"in the beginning", "\"in the beginning\""},
      {"grace AND faith", "\"grace\" AND \"faith\""},
      {"grace and faith", "\"grace\" and \"faith\""},
      {"love+hope", "\"love\" + \"hope\""},
      {"love / hope", "\"love\" / \"hope\""},
      {"   born again", "\"born again\""},
      {"born   again  ", "\"born   again\""},
      {"and", "and"},
      {"+", "+"},
      {"\"in the\" beginning", "\"in the\" \"beginning\""},
      {"\"in the beginning\"", "\"in the beginning\""},
      {"faith OR \"good works\"", "\"faith\" OR \"good works\""},
      // A bar with blanks is an operator; written inside a word it belongs to the word.
      {"grace | faith", "\"grace\" | \"faith\""},
      {"grace|faith", "\"grace|faith\""},
      // An opening parenthesis stands alone; a closing one written against a word ends no word.
      {"(love)", "( \"love)\""},
      {"~peace", "~ \"peace\""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Build_Query(c.phrase), c.query) << "[" << c.phrase << "]";
}

TEST(Phrase_History, MostRecentFirstOnceIgnoringCaseAtMostTwenty) {
  using History = std::vector<std::string>;
  auto after = [](History history, std::initializer_list<const char*> added) {
    for (const char* text : added) app_dialogs::Add_History_Item(history, text);
    return history;
  };
  EXPECT_EQ(after({}, {"born again"}), (History{"born again"}));
  EXPECT_EQ(after({}, {"born again", "faith", "Born Again"}), (History{"Born Again", "faith"}));
  EXPECT_EQ(after({"a", "b", "c"}, {"C"}), (History{"C", "a", "b"}));
  History twenty;
  for (int i = 20; i >= 1; --i) twenty.push_back("phrase " + std::to_string(i));
  const History twenty_one = after(twenty, {"phrase 21"});
  ASSERT_EQ(twenty_one.size(), 20u);
  EXPECT_EQ(twenty_one.front(), "phrase 21");
  EXPECT_EQ(twenty_one.back(), "phrase 2");  // "phrase 1", the oldest, dropped
  // Twenty entries and one that is already there: nothing drops.
  const History moved = after(twenty, {"PHRASE 1"});
  EXPECT_EQ(moved.size(), 20u);
  EXPECT_EQ(moved.front(), "PHRASE 1");
  EXPECT_EQ(moved.back(), "phrase 2");
}

TEST(Phrase_History, TheBoxKeepsTheTypedText) {
  dialog_test::Application();
  QComboBox box;
  box.setEditable(true);
  app_dialogs::Add_History_Item(box, "faith");
  box.setEditText("grace");
  app_dialogs::Add_History_Item(box, "FAITH");
  ASSERT_EQ(box.count(), 1);
  EXPECT_EQ(box.itemText(0).toStdString(), "FAITH");
  EXPECT_EQ(box.currentText().toStdString(), "grace");
}

}  // namespace
