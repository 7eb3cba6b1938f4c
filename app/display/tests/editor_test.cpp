// The editor on the offscreen platform: its state after each operation as a table, keys played
// as a person presses them, auto-scrolling, text files, the editor interface's edges and the
// program-wide defaults.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "app_core/caret_blink.h"
#include "app_core/editor_settings.h"
#include "app_core/indirect_commands.h"
#include "app_core/preferences.h"
#include "app_display/debug_iterator.h"
#include "app_display/display_window.h"
#include "app_display/editor_face.h"
#include "app_display/editor_interface.h"
#include "app_display/generic_render_interface.h"
#include "editor_test_support.h"

using namespace display;
using editor_test::Definition;
using editor_test::Show;
using editor_test::Translator_Of;

namespace {

// Turns an exception into a string so that a table row can compare the message with plain
// equality. A call that raises nothing gives the fixed sentence "nothing raised", which no row
// expects, so a check that has gone missing shows up as a mismatch. Only exceptions derived from
// std::exception are caught; others pass through to the test.
std::string Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "nothing raised";
}

// The paragraphs of the editor as "text|text", a hard line end as "/".
std::string Paragraphs(TEditor& e) {
  // Rebuilds the structure rather than the text, so that a paragraph break and a line end inside a
  // paragraph stay distinguishable, which Get_Text could blur. For "a\rb" the loop meets 'a', an
  // object of type OT_EOL and 'b' in one paragraph and returns "a/b"; for "a\r\nb" there are two
  // paragraphs and the result is "a|b".
  std::string out;
  for (int32_t p = 0; p < e.Display().Paragraph_Count(); ++p) {
    if (p > 0) out += "|";
    const TBuffer& b = e.Display().Paragraph(p)->Buffer();
    for (int32_t i = 0; i < b.Size(); ++i) {
      // A zero byte in the buffer marks a place held by an object, whose type comes from the
      // display and not from the buffer. Objects other than a hard line end add nothing to the
      // result.
      TObject_Data data = 0;
      if (b.Byte_At(i) != 0) out.push_back(char(b.Byte_At(i)));
      else if (e.Display().Object_At(TDisplay::Make_Position(p, i), data) == OT_EOL) out += "/";
    }
  }
  return out;
}

// A folder of its own for one test process.
std::filesystem::path Scratch(const std::string& name) {
  // The process id keeps test processes running at the same time out of each other's files. An
  // existing folder is accepted without an error, and removing the folder is left to the caller.
  auto dir = std::filesystem::temp_directory_path() / ("veldaro_editor_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

std::string Bytes_Of(const std::filesystem::path& path) {
  // Binary mode keeps CR and LF exactly as they are on disk, which the line-end checks depend on.
  // A file that cannot be opened reads as an empty string, so a caller must rule that out before
  // it looks at the last byte.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Each row reduces what it observes to one string, and the loop at the end gives each row a new,
// shown editor. Rows therefore don't depend on each other's order and can be added or moved
// freely.
TEST(Editor, StateAfterEachOperation) {
  display_test::App();
  struct Case {
    const char* what;
    std::function<std::string(TEditor&)> run;
    std::string expected;
  } cases[] = {
      {"a new editor: margins, caret, selections, translator, errors shown",
       [](TEditor& e) {
         // The stream prints bools as 0 and 1, so the four margins of 2 come out as "2222". The
         // switch to hex stays in force for what follows it, which makes the last selection
         // position read 7fffffff, the largest 32-bit signed value; the error flag reads the same
         // in either base.
         std::ostringstream s;
         s << e.Margin(0) << e.Margin(1) << e.Margin(2) << e.Margin(3) << " caret " << e.Caret_Enabled()
           << " selections " << e.Selection_Count() << " translator " << (e.Translator() != nullptr) << " last "
           << std::hex << e.Last_Selection_Position << " errors " << e.Show_Errors;
         return s.str();
       },
       "2222 caret 1 selections 0 translator 0 last 7fffffff errors 1"},
      {"CR LF makes two paragraphs",
       [](TEditor& e) { e.Set_Text("a\r\nb"); return Paragraphs(e); }, "a|b"},
      {"CR alone is a line end in one paragraph",
       [](TEditor& e) { e.Set_Text("a\rb"); return Paragraphs(e); }, "a/b"},
      {"LF alone is dropped", [](TEditor& e) { e.Set_Text("a\nb"); return Paragraphs(e); }, "ab"},
      {"a tab is kept as a tab, read back as one",
       [](TEditor& e) { e.Set_Text("a\tb"); return e.Get_Text(); }, "a\tb"},
      {"all text has CR LF between paragraphs and no final one",
       [](TEditor& e) { e.Set_Text("a\r\nb"); return e.Get_Text(); }, "a\r\nb"},
      {"a final CR LF of the text makes no empty last paragraph",
       [](TEditor& e) { e.Set_Text("a\r\nb\r\n"); return Paragraphs(e); }, "a|b"},
      {"a negative selection number is refused",
       [](TEditor& e) { return Raised([&] { e.Select(-1, 0, 1); }); },
       "Attempt to select with a negative selection index"},
      {"selecting nothing beyond the selections does nothing",
       [](TEditor& e) { e.Select(5, 10, 10); return std::to_string(e.Selection_Count()); }, "0"},
      {"a selection reads back its text",
       [](TEditor& e) {
         // The end of a selection is exclusive: positions 6 to 11 cover bytes 6 to 10, the five
         // letters of "world". Selecting with number 0 in an editor that has no selection creates
         // it, hence the count of 1.
         e.Set_Text("hello world");
         e.Select(0, 6, 11);
         return std::to_string(e.Selection_Count()) + " " + e.Selection_Text(0, true);
       },
       "1 world"},
      {"a line index at the line count is out of range",
       [](TEditor& e) {
         // Set_Line_Text counts lines from 0, so with two lines the valid indexes are 0 and 1 and
         // the line count itself is one too many.
         e.Set_Text("a\r\nb");
         return Raised([&] { e.Set_Line_Text(e.Line_Count(), "x"); });
       },
       "Line index out of range"},
      {"a line's text is replaced",
       [](TEditor& e) {
         e.Set_Text("one\r\ntwo\r\nthree");
         e.Set_Line_Text(1, "2");
         return e.Get_Text();
       },
       "one\r\n2\r\nthree"},
      {"scroll bars switched on twice keep one pair",
       [](TEditor& e) {
         // findChildren searches the whole tree below the editor, so a second pair would be
         // counted wherever it was attached. The 2 stands for one vertical and one horizontal bar.
         e.Set_Scroll_Bars(true);
         e.Set_Scroll_Bars(true);
         return std::to_string(e.findChildren<QScrollBar*>().size());
       },
       "2"},
      {"scroll bars switched off give the paint window its full size back",
       [](TEditor& e) {
         // The full size is taken before the bars exist, because it is the measure for both later
         // states. The bars are counted without running the event loop in between, so they must
         // have left the editor's children by the time Set_Scroll_Bars returns.
         const QSize full = e.Panel().size();
         e.Set_Scroll_Bars(true);
         const bool smaller = e.Panel().width() < full.width() && e.Panel().height() < full.height();
         e.Set_Scroll_Bars(false);
         return std::to_string(smaller) + " " + std::to_string(e.Panel().size() == full) + " " +
                std::to_string(e.findChildren<QScrollBar*>().size());
       },
       "1 1 0"},
      {"the vertical bar follows the top line",
       [](TEditor& e) {
         // With 60 lines the bar runs from 0 to 59. Its value counts from 0 while Top_Line_Number
         // counts from 1, hence the difference of one in the last comparison.
         std::string text;
         for (int i = 0; i < 60; ++i) text += "line\r\n";
         e.Set_Text(text);
         e.Set_Scroll_Bars(true);
         int32_t count = 0;
         e.Execute_Command(COMMAND_Scroll_Line_Down, count);
         e.Execute_Command(COMMAND_Scroll_Line_Down, count);
         // The bars are brought up to date by an explicit call, so the row doesn't depend on when
         // the editor would do it by itself.
         e.Sync_Scroll_Bars();
         QScrollBar* bar = e.Vertical_Bar();
         const bool moved = bar->value() >= 1;
         return std::to_string(bar->isEnabled()) + " max " + std::to_string(bar->maximum()) + " moved " +
                std::to_string(moved) + " top line - 1 " +
                std::to_string(bar->value() == e.Display().Top_Line_Number() - 1);
       },
       "1 max 59 moved 1 top line - 1 1"},
      {"the horizontal bar steps by the paint window's width a page",
       [](TEditor& e) {
         // Without wrapping, the 400 letters stay on one line wider than the paint window, which
         // gives the horizontal bar something to scroll. Wrapped, they would fold to the window's
         // width.
         e.Display().Set_No_Wrap(true);
         e.Set_Text(std::string(400, 'w'));
         e.Set_Scroll_Bars(true);
         QScrollBar* bar = e.Horizontal_Bar();
         return std::to_string(bar->isEnabled()) + " " + std::to_string(bar->pageStep() == e.Panel().width()) + " " +
                std::to_string(bar->singleStep());
       },
       "1 1 10"},
      {"the debug listing is sorted and names the fields",
       [](TEditor& e) {
         // The listing is handed to a unique_ptr with TRelease_Iterator as its deleter, so it goes
         // back through that and not through a plain delete, also when an exception leaves the
         // row.
         TEditor_Interface face(&e, false);
         std::unique_ptr<TDebug_Iterator, TRelease_Iterator> listing(face.Debug_Iterator());
         // The editor's 22 fields, sorted; the paint window's own lines follow them.
         const std::vector<std::string> all = Child_Names(*listing);
         // The order is that of the bytes, in which the underscore follows the capital letters;
         // that is why a name beginning with F can come first and _User_Modified last. The min
         // keeps the range inside the list if fewer than 22 lines come back.
         const std::vector<std::string> names(all.begin(), all.begin() + std::min<size_t>(all.size(), 22));
         return std::to_string(std::is_sorted(names.begin(), names.end())) + " " + names.front() + " | " +
                names.back();
       },
       "1 Focus_Enabled = True | _User_Modified = False"},
      {"typing at a caret below the view brings it into view",
       [](TEditor& e) {
         // Forty lines are more than the view holds, and the caret goes to paragraph 39, offset 4,
         // just behind the last "line". Placing it there doesn't scroll: the top paragraph is
         // still 0 before the key. The typed character then has to bring the view down, which is
         // checked by the new top paragraph and by the line's y lying inside the paint window.
         std::string text;
         for (int i = 0; i < 40; ++i) text += "line\r\n";
         e.Set_Text(text);
         e.Set_Caret_And_Insertion(TDisplay::Make_Position(39, 4));
         const int32_t top_before = e.Display().Top_Paragraph();
         e.Type_Character('x', 1);
         const int32_t y = e.Display().Line_Y(39, 1);
         return std::to_string(top_before) + " " + std::to_string(e.Display().Top_Paragraph() > 0) + " " +
                std::to_string(y >= 0 && y < e.Panel().height()) + " " + e.Line_Text(40) + " " +
                std::to_string(e.User_Modified);
       },
       "0 1 1 linex 1"},
      {"at the ends, a wrapping caret asks the host for content and reports no move",
       [](TEditor& e) {
         // The loop tries both ends of the text, first with wrapping and then without. With
         // wrapping each try reports 0 and the host is asked, once with 1 and once with 0; without
         // wrapping the same calls report 1 and ask nothing. A maintainer should note that 1
         // without wrapping doesn't mean the caret changed place.
         e.Set_Text("ab\r\ncd");
         std::string asked;
         e.On_Data_Request = [&](TEditor&, int32_t where) { asked += std::to_string(where); };
         std::string moved;
         for (bool wrap : {true, false}) {
           e.Caret_Wrap = wrap;
           e.Set_Caret_Position(0);
           moved += std::to_string(e.Caret_Left(1));
           e.Set_Caret_Position(TDisplay::Make_Position(1, 2));
           moved += std::to_string(e.Caret_Right(1));
         }
         e.Caret_Wrap = true;
         // Offset 2 is the end of "ab" in the first paragraph, with another paragraph to go to.
         // The step right lands at its start, paragraph 1 offset 0, and since the paragraph number
         // sits above the low 16 bits this position reads 1 * 65536 + 0 = 65536.
         e.Set_Caret_Position(TDisplay::Make_Position(0, 2));
         const bool wrapped = e.Caret_Right(1);
         moved += std::to_string(wrapped) + "@" + std::to_string(e.Caret_Position());
         return "asked " + asked + " moved " + moved;
       },
       "asked 10 moved 00111@65536"},
      {"the paint window sits inside the margins",
       [](TEditor& e) {
         // The default margin of 2 on each side explains the numbers: 296 + 2 + 2 gives an editor
         // 300 wide, 196 + 2 + 2 gives one 200 high, and the paint window begins at 2,2.
         const QRect r = e.Panel().geometry();
         return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                std::to_string(r.height());
       },
       "2,2 296x196"},
  };
  // The editor is shown before the row runs, so sizes, line positions and scrolling are those of a
  // laid-out window.
  for (const Case& c : cases) {
    TEditor editor;
    Show(editor);
    EXPECT_EQ(c.run(editor), c.expected) << c.what;
  }
}

// Keys pressed as a person presses them, through the toolkit's key events.
TEST(Editor, ScriptedKeys) {
  // Each row sets up an editor with "abcdef" and the caret at 0, plays its keys and then checks
  // text, caret, selection, keys given to the host and logged errors together. A key that takes
  // the wrong path is noticed even when the text happens to be right.
  display_test::App();
  const uint8_t ctrl = SHIFT_Ctrl;
  struct Case {
    const char* what;
    std::vector<Definition> definitions;  // empty: no translator
    bool read_only;
    std::function<void(QWidget&)> keys;
    std::string text;         // the editor's text afterwards
    int32_t caret;            // the caret position afterwards
    std::string selection;    // selection 0's text, or "-" for no selection
    std::string key_downs;    // keys given back through On_Key_Down
    std::string errors;       // what the logger received
  } cases[] = {
      {"Ctrl+K then B starts a selection at the caret and extends it",
       {{{{'K', ctrl}, {'b', 0}}, {COMMAND_Start_Selection, COMMAND_Caret_Right, COMMAND_Caret_Right, COMMAND_Extend_Selection}}},
       false,
       [](QWidget& w) {
         // The caret starts at 0, the definition marks that place, moves right twice and extends,
         // which leaves the caret at 2 and "ab" selected. In the definition K is a capital with
         // Ctrl and b a small letter with no shift state, the form in which the two key clicks
         // arrive.
         QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
         QTest::keyClick(&w, Qt::Key_B);
       },
       "abcdef", 2, "ab", "", ""},
      {"A defined as data and caret right types the A and moves on",
       {{{{'A', SHIFT_Shift}}, {COMMAND_Data, COMMAND_Caret_Right}}},
       false, [](QWidget& w) { QTest::keyClick(&w, 'A', Qt::ShiftModifier); }, "Aabcdef", 2, "-", "", ""},
      {"the same definition in a read-only editor only moves",
       {{{{'A', SHIFT_Shift}}, {COMMAND_Data, COMMAND_Caret_Right}}},
       true, [](QWidget& w) { QTest::keyClick(&w, 'A', Qt::ShiftModifier); }, "abcdef", 1, "-", "", ""},
      {"twenty nested indirect commands are refused",
       {{{{'X', SHIFT_Shift}}, {COMMAND_Indirect0}}},
       false, [](QWidget& w) { QTest::keyClick(&w, 'X', Qt::ShiftModifier); }, "abcdef", 0, "-", "",
       "Recursive command indirection"},
      {"command 40 then command 65 types A",
       {{{{'L', ctrl}}, {COMMAND_Insert_Character, 65}}},
       false, [](QWidget& w) { QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier); }, "Aabcdef", 1, "-", "", ""},
      {"Backspace in a read-only editor does nothing",
       {{{{'Q', ctrl}}, {COMMAND_Caret_Right}}},
       true,
       [](QWidget& w) {
         // Ctrl+Q belongs to the translator and isn't offered to the host, so 264, the Backspace,
         // is the one key it sees. The caret is first moved to 1 so that there would be a letter
         // to delete; at 0 the row would pass without proving anything.
         QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
         QTest::keyClick(&w, Qt::Key_Backspace);
       },
       "abcdef", 1, "-", "264", ""},
      {"Backspace in an editable editor deletes back",
       {{{{'Q', ctrl}}, {COMMAND_Caret_Right}}},
       false,
       [](QWidget& w) {
         // The same keys as in the read-only row. The caret goes to 1, the host leaves the
         // Backspace alone, and the editor deletes the a and puts the caret back to 0.
         QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
         QTest::keyClick(&w, Qt::Key_Backspace);
       },
       "bcdef", 0, "-", "264", ""},
      {"Shift pressed alone never reaches the translator or the host",
       {{{{16 + 256, SHIFT_Shift}}, {COMMAND_Caret_Right}}},
       false, [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Shift, Qt::ShiftModifier); }, "abcdef", 0, "-", "", ""},
      {"a broken-off sequence gives back only the keys pressed, then types the key",
       {{{{'K', ctrl}, {'b', 0}, {'c', 0}}, {COMMAND_Caret_Right}}},
       false,
       [](QWidget& w) {
         // K and b have already been held back for the sequence when z breaks it off, so they are
         // passed on late, as 75 and 98. The c that was still awaited isn't reported, since nobody
         // pressed it. The z is typed and doesn't appear among the host's keys.
         QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
         QTest::keyClick(&w, Qt::Key_B);
         QTest::keyClick(&w, Qt::Key_Z);
       },
       "zabcdef", 1, "-", "75,98", ""},
      {"without a translator every key goes to the host and nothing is typed",
       {}, false, [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Z); }, "abcdef", 0, "-", "122", ""},
  };
  // The preferences write the indirect-command table when first used: before the entry is set.
  app_core::Preferences();
  // The table of indirect commands belongs to the whole program, so the old entry is kept and put
  // back after the loop for the tests that follow.
  const int32_t saved_entry = app_core::Indirect_Command(0);
  // Entry 0 now names the command that reads entry 0, so running it leads back to itself without
  // end. The row with Shift+X relies on the editor giving up and logging the recursion.
  app_core::Set_Indirect_Command(0, COMMAND_Indirect0);
  int png = 0;
  for (const Case& c : cases) {
    TEditor editor;
    Show(editor);
    // A new logger for each row, so an error of one row cannot be counted for the next.
    editor_test::Recording_Logger logger;
    editor.Logger = &logger;
    editor.Set_Text("abcdef");
    // No translator and an empty translator are different cases. Without one, keys go to the host
    // and nothing is typed; with one that has no definitions, as Translator_Of({}) gives in other
    // tests, letters are typed.
    if (!c.definitions.empty()) editor.Set_Translator(Translator_Of(c.definitions));
    editor.Read_Only = c.read_only;
    std::string key_downs;
    // The key comes by reference and is the host's answer too: set to 0 it is used up, left as it
    // is the editor may act on it. Backspace is left so that the editable and the read-only row
    // can differ, and 122, the letter z, is left so that the last row shows it isn't typed even
    // when the host doesn't take it.
    editor.On_Key_Down = [&](TEditor&, uint16_t& key, uint8_t) {
      key_downs += (key_downs.empty() ? "" : ",") + std::to_string(key);
      if (key == KEY_Backspace || key == 122) return;  // left to the editor
      key = 0;
    };
    c.keys(editor);
    EXPECT_EQ(editor.Get_Text(), c.text) << c.what;
    EXPECT_EQ(editor.Caret_Position(), c.caret) << c.what;
    // A selection may be present without being active, so both are asked. The count comes first
    // because it guards the access to selection 0.
    const bool selected = editor.Selection_Count() > 0 && editor.Selection(0).Active;
    EXPECT_EQ(selected ? editor.Selection_Text(0, true) : std::string("-"), c.selection) << c.what;
    EXPECT_EQ(key_downs, c.key_downs) << c.what;
    // The messages are joined without a separator, so an error logged twice shows as doubled text
    // and fails the comparison.
    std::string errors;
    for (const std::string& e : logger.errors) errors += e;
    EXPECT_EQ(errors, c.errors) << c.what;
    // Only the first row, which ends with a selection, is saved as a picture.
    if (png++ == 0) editor.grab().save(QString::fromStdString(editor_test::Output_Path("editor_selection.png")));
  }
  // The checks in the loop are EXPECTs and don't leave the test, so this line is reached after a
  // failed row too.
  app_core::Set_Indirect_Command(0, saved_entry);
}

// Focus: Tab stays in the editor; an editor with focus disabled gives the focus back and raises
// nothing; the caret blinks with the program's blink phase.
// Before the window's shortcuts the editor takes only the keys it uses itself: the keys of its
// translator (a definition's first key, every key while a sequence is under way), the keys that
// type text, Tab and Enter. The menus' keys, Alt with a letter, Ctrl+Tab, F6 and the rest reach
// the window.
TEST(Editor, TakesOnlyItsOwnKeysBeforeTheWindowsShortcuts) {
  display_test::App();
  QWidget window;
  window.resize(400, 300);
  // The window owns the editor as its child, as it owns the actions below, so neither is deleted
  // by hand.
  auto* editor = new TEditor(&window);
  editor->setGeometry(0, 0, 300, 200);
  // The two definitions cover two ways a key can belong to the translator: Ctrl+J is complete by
  // itself, Ctrl+K merely begins a sequence and must still be kept from the window.
  editor->Set_Translator(Translator_Of({{{{'J', SHIFT_Ctrl}}, {COMMAND_Caret_Right}},
                                        {{{'K', SHIFT_Ctrl}, {'b', 0}}, {COMMAND_Caret_Right}}}));
  std::string triggered;
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
    bool reaches_window;
  } keys[] = {
      {Qt::Key_F6, Qt::ControlModifier, "Ctrl+F6", true},
      {Qt::Key_F6, Qt::NoModifier, "F6", true},
      {Qt::Key_F6, Qt::ShiftModifier, "Shift+F6", true},
      {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab", true},
      {Qt::Key_X, Qt::AltModifier, "Alt+X", true},
      {Qt::Key_F, Qt::AltModifier, "Alt+F", true},
      {Qt::Key_B, Qt::ControlModifier, "Ctrl+B", true},
      {Qt::Key_J, Qt::ControlModifier, "Ctrl+J", false},  // the translator's
      {Qt::Key_K, Qt::ControlModifier, "Ctrl+K", false},  // begins a sequence of the translator
      {Qt::Key_A, Qt::NoModifier, "A", false},            // types a letter
      {Qt::Key_Tab, Qt::NoModifier, "Tab", false},
  };
  for (const auto& k : keys) {
    // Each key in the table, including those the editor is to keep, is also a shortcut of the
    // window. If the editor failed to claim one, its action would fire and write its name. The
    // lambda copies the name and refers to the string, which outlives the key clicks.
    auto* action = new QAction(&window);
    action->setShortcut(QKeySequence(k.modifiers | k.key));
    QObject::connect(action, &QAction::triggered, [&triggered, name = k.name] { triggered += name; });
    window.addAction(action);
  }
  window.show();
  window.activateWindow();
  // Window shortcuts work in the active window only; without this wait the rows that expect a
  // shortcut could fail for a reason unrelated to the editor.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  editor->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(editor->hasFocus());
  // Qt first offers a key to the focused widget as a shortcut override, and looks for a shortcut
  // only if the widget doesn't accept it. The rows test that decision: an accepted key leaves the
  // string empty.
  for (const auto& k : keys) {
    triggered.clear();
    QTest::keyClick(editor, k.key, k.modifiers);
    EXPECT_EQ(triggered, k.reaches_window ? k.name : "") << k.name;
    // Ctrl+K leaves a sequence half entered. Without the reset the next row would be judged as its
    // second key and would be kept in the editor whatever it is.
    editor->Translator()->Reset();
  }
  // While Ctrl+K waits for its second key, the editor takes whatever comes: Ctrl+B breaks the
  // sequence off in the editor instead of reaching the window.
  triggered.clear();
  // The same Ctrl+B reaches the window in the table above, where no sequence is pending. The claim
  // thus depends on the translator's state at that moment and cannot be a fixed list of keys.
  QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(triggered, "");
}

// Typed text is the text the key brings (the keyboard's layout, dead keys and input methods),
// kept in Windows-1252; the key table stays for the command keys. Each row: what comes, the
// editor's text afterwards.
TEST(Editor, TypesTheTextTheKeysBring) {
  display_test::App();
  const struct {
    const char* what;
    std::function<void(TEditor&)> keys;
    std::string text;
  } rows[] = {
      // Each character as the toolkit's key click with its text (the key clicks of the test
      // library take ASCII text only).
      {"letters with accents and a fraction",
       [](TEditor& e) {
         // Each accented character must become one byte: é gives E9, ü gives FC, ½ gives BD. The
         // expected literal is split behind \xFC because b and e are hexadecimal digits and would
         // otherwise be read as part of the escape.
         for (const QChar c : QString::fromUtf8("café über ½"))
           QTest::sendKeyEvent(QTest::Click, &e, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
       },
       "caf\xE9 \xFC" "ber \xBD"},
      // A German keyboard: Shift+7 gives the slash, Shift+0 the equals sign.
      {"Shift+7 on a German keyboard",
       [](TEditor& e) {
         // The equals sign is built by hand because its text must come from the event and not from
         // the key with its shift state. A press without a release is enough to type it.
         QTest::keyClick(&e, Qt::Key_Slash, Qt::ShiftModifier);
         QKeyEvent equals(QEvent::KeyPress, Qt::Key_Equal, Qt::ShiftModifier, "=");
         QApplication::sendEvent(&e, &equals);
       },
       "/="},
      {"a character the code page lacks is left out",
       [](TEditor& e) {
         // The Hebrew letter stands between two letters that can be kept, so the row shows both
         // that it leaves no replacement character and that typing goes on afterwards.
         QTest::keyClick(&e, Qt::Key_A);
         QKeyEvent alef(QEvent::KeyPress, 0x05D0, Qt::NoModifier, QString(QChar(0x05D0)));
         QApplication::sendEvent(&e, &alef);
         QTest::keyClick(&e, Qt::Key_B);
       },
       "ab"},
      {"an input method's (or a dead key's) text",
       [](TEditor& e) {
         // A commit string arrives with no key press at all, so this text takes a path of its own
         // and doesn't pass through the key handling.
         QInputMethodEvent composed;
         composed.setCommitString(QString::fromUtf8("é"));
         QApplication::sendEvent(&e, &composed);
       },
       "\xE9"},
      {"the keypad's plus is a key of its own, not typed", [](TEditor& e) { QTest::keyClick(&e, Qt::Key_Plus, Qt::KeypadModifier); },
       ""},
  };
  for (const auto& row : rows) {
    TEditor editor;
    Show(editor);
    std::string key_downs;
    // The empty translator is needed for typing: without a translator the editor passes the keys
    // to the host and types nothing.
    editor.Set_Translator(Translator_Of({}));
    editor.On_Key_Down = [&](TEditor&, uint16_t& key, uint8_t) {
      // The keypad's operators are left to the host.
      if (key >= 512) key = 0;
    };
    // Qt sends input-method events to widgets that have this attribute. The row above delivers its
    // event directly and would work without it, so the attribute and the query are checked
    // separately.
    ASSERT_TRUE(editor.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(editor.inputMethodQuery(Qt::ImEnabled).toBool());
    row.keys(editor);
    EXPECT_EQ(editor.Get_Text(), row.text) << row.what;
  }
}

// Focus: Tab stays in the editor; an editor with focus disabled gives the focus back and raises
// nothing; the caret blinks with the program's blink phase.
TEST(Editor, FocusTabAndCaret) {
  display_test::App();
  QWidget window;
  window.resize(400, 300);
  auto* editor = new TEditor(&window);
  // The line edit is the place to which Tab would move the focus, and later the one that must get
  // it back.
  auto* other = new QLineEdit(&window);
  editor->setGeometry(0, 0, 300, 200);
  other->setGeometry(0, 210, 300, 30);
  window.show();
  window.activateWindow();
  editor->Set_Text("ab");
  // A translator has to be set for Tab to be typed; its one definition, x, isn't used by the keys
  // played here.
  editor->Set_Translator(Translator_Of({{{{'x', 0}}, {COMMAND_Caret_Right}}}));
  int focus_events = 0;
  editor->On_Focus = [&](TEditor&) { ++focus_events; };
  editor->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(editor->hasFocus());
  EXPECT_EQ(focus_events, 1);
  EXPECT_TRUE(editor->Caret_Shown());
  // In a plain Qt widget Tab moves the focus on. Here it has to stay and become text, in front of
  // "ab" because the caret is still at 0.
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_TRUE(editor->hasFocus()) << "Tab does not leave the editor";
  EXPECT_EQ(editor->Get_Text(), "\tab") << "Tab is typed";
  // The caret follows the program's blink phase.
  for (int tick = 0; tick < 2; ++tick) {
    // The blink is advanced by a direct call, so the test doesn't wait for a timer. The drawn
    // state is compared with the program's phase and not with a fixed value, since the phase at
    // the start is whatever earlier tests left.
    app_core::Caret_Blink_Tick();
    EXPECT_EQ(editor->Caret_Drawn(), app_core::Caret_Phase()) << "tick " << tick;
  }
  // The first key of a two-key sequence is pending; focus disabled: the focus goes back to the
  // line edit, the pending sequence is kept and no focus event is raised.
  editor->Set_Translator(Translator_Of({{{{'K', SHIFT_Ctrl}, {'b', 0}}, {COMMAND_Caret_Right}}}));
  QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
  // The focus must leave the editor first: setting it on a widget that already has it brings no
  // focus event, and the refusal would never be tried. The pending count of 1 checked below has
  // therefore outlived both the loss of focus and the refused return.
  other->setFocus();
  editor->Focus_Enabled = false;
  editor->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(focus_events, 1);
  EXPECT_EQ(editor->Translator()->Matched_Keys(), 1) << "the translator was not reset";
  // Focus enabled again: getting the focus resets the translator.
  editor->Focus_Enabled = true;
  // This is the second focus event counted, the first being the one at the start; the refused
  // attempt in between doesn't count. The matched keys go from 1 to 0, so a sequence begun before
  // the focus left cannot be completed by accident afterwards.
  editor->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(focus_events, 2);
  EXPECT_EQ(editor->Translator()->Matched_Keys(), 0);
}

// The mouse as keys: press, drag, click and double click through the paint window's events.
TEST(Editor, MouseButtonsBecomeKeys) {
  // Each row plays mouse events on the paint window and compares two records: the key numbers as
  // processed by the editor, in order, and the click events the host receives. They are kept apart
  // because a drag yields keys but no click.
  display_test::App();
  struct Case {
    const char* what;
    std::function<void(QWidget&)> mouse;
    std::string keys;
    std::string clicks;
  } cases[] = {
      {"a click",
       [](QWidget& w) {
         QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
         QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
       },
       "65529,257,65517", "click 10,5"},
      {"a right click (a right press starts where the mouse was last seen)",
       [](QWidget& w) {
         QTest::mouseMove(&w, QPoint(10, 5));
         QTest::mousePress(&w, Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
         QTest::mouseRelease(&w, Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
       },
       "65528,258,65516", "click 10,5"},
      {"a drag",
       [](QWidget& w) {
         // The move is sent as a hand-made event so that it carries the held left button: NoButton
         // says that no button changed, LeftButton that it is down, which is how Qt describes a
         // drag. Press and release lie at different points, so neither 257 nor a click is
         // reported.
         QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
         QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), w.mapToGlobal(QPointF(40, 30)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&w, &move);
         QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
       },
       "65529,65535,65532,65517", ""},
      {"a double click",
       [](QWidget& w) {
         // A double click begins with a complete click, so the row repeats the first row's keys
         // and click, and adds one key and one double click for the second press.
         QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
         QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
         QTest::mouseDClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
       },
       "65529,257,65517,65526", "click 10,5 double 10,5"},
  };
  for (const Case& c : cases) {
    TEditor editor;
    Show(editor);
    editor.Set_Text("some text");
    editor.Set_Translator(Translator_Of({}));
    std::string keys, clicks;
    // The filter lets through the numbers from 65515 up and the three named ones, so other keys
    // that pass through the editor don't disturb the record.
    editor.On_Processed_Key_Down = [&](TEditor&, uint16_t& key, uint8_t) {
      if (key < 65515 && key != 257 && key != 258 && key != 260) return;
      keys += (keys.empty() ? "" : ",") + std::to_string(key);
    };
    // A point comes packed in one number, x in the low 16 bits and y above them. The press at 10,5
    // arrives as 5 * 65536 + 10 = 327690 and is unpacked to "10,5".
    auto point = [](int32_t p) { return std::to_string(p & 0xFFFF) + "," + std::to_string(p >> 16); };
    editor.On_Click = [&](TEditor&, int32_t p) { clicks += (clicks.empty() ? "" : " ") + ("click " + point(p)); };
    editor.On_Double_Click = [&](TEditor&, int32_t p) { clicks += (clicks.empty() ? "" : " ") + ("double " + point(p)); };
    c.mouse(editor.Panel());
    // A press within the paint window's double-click time would pair with the next row's.
    QTest::qWait(QApplication::doubleClickInterval() + 10);
    EXPECT_EQ(keys, c.keys) << c.what;
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

// Numbers the editor has no command for go to On_Command unchanged, negative ones and 0 included,
// and in the order they were run.
TEST(Editor, CommandsOutsideTheTableReachTheHost) {
  display_test::App();
  TEditor editor;
  Show(editor);
  std::vector<int32_t> seen;
  editor.On_Command = [&](TEditor&, int32_t n) { seen.push_back(n); };
  for (int32_t n : {61, -5, 0}) {
    int32_t count = 0;
    editor.Execute_Command(n, count);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{61, -5, 0}));
  // A tracing logger receives each command through the trace template.
  struct Tracer : editor_test::Recording_Logger {
    // Saying yes here makes the editor send its commands to Log. The level is put in front of the
    // text so that one comparison covers both.
    bool Tracing() override { return true; }
    void Log(const char* text, int32_t level) override { lines.push_back(std::to_string(level) + ":" + text); }
    std::vector<std::string> lines;
  } tracer;
  editor.Logger = &tracer;
  // Both dollar signs are replaced by the same number, 16 for the caret moving right. With an
  // empty template the next command is still logged, with nothing after its level. The template is
  // shared by the program, so emptying it also clears it for later tests.
  Set_Command_Trace_Template("command $ ($)");
  int32_t traced = 0;
  editor.Execute_Command(COMMAND_Caret_Right, traced);
  Set_Command_Trace_Template("");
  editor.Execute_Command(COMMAND_Caret_Left, traced);
  EXPECT_EQ(tracer.lines, (std::vector<std::string>{"0:command 16 (16)", "0:"}));
  // The tracer is a local object and goes away before the editor does, so the editor must not keep
  // pointing at it.
  editor.Logger = nullptr;
  // An indirect command whose entry is 0 runs the null command.
  app_core::Preferences();
  const int32_t saved = app_core::Indirect_Command(3);
  // Entry 3 is read by the indirect command numbered 3 above the first.
  app_core::Set_Indirect_Command(3, 0);
  int32_t count = 0;
  editor.Execute_Command(COMMAND_Indirect0 + 3, count);
  EXPECT_EQ(seen.back(), 0);
  // The list already ended with 0 from the loop, so the check of the last element alone would pass
  // without a new call. The size of 4 proves that the host was reached once more.
  EXPECT_EQ(seen.size(), 4u);
  app_core::Set_Indirect_Command(3, saved);
}

// A drag with the left button bound to COMMAND_Select, released below the view.
TEST(Editor, AutoScrollFollowsTheDistanceBelowTheView) {
  // Each row sets the speed, drags out of the view and reads the resulting timer state. At -10 the
  // distance yields 4 lines per tick at an interval of 100; at 5 it is 1 line per 200, that is
  // 1000 / 5; at 0 nothing runs and both values are 0.
  display_test::App();
  struct Case {
    int32_t setting;
    bool running;
    int32_t lines_per_tick, interval;
  } cases[] = {{-10, true, 4, 100}, {5, true, 1, 200}, {0, false, 0, 0}};
  // The speed holds for the whole program, so it is saved here and restored after the last row.
  const int32_t saved = Get_Auto_Scroll_LPS();
  for (const Case& c : cases) {
    TEditor editor;
    Show(editor);
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    editor.Set_Text(text);
    editor.Set_Translator(Translator_Of({{{{KEY_Left_Drag, 0}}, {COMMAND_Select}}}));
    Set_Auto_Scroll_LPS(c.setting);
    TDisplay_Window& panel = editor.Panel();
    // The pointer leaves the paint window 35 pixels below the editor's client height plus its
    // bottom margin (paint-window coordinates).
    const int y = editor.height() + editor.Margin(3) + 35;
    // The press begins inside the view and the move ends far below it, which is what starts the
    // scrolling. The drag key is the one bound to the select command, so the press alone selects
    // nothing through the translator.
    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(20, y), panel.mapToGlobal(QPointF(20, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&panel, &move);
    EXPECT_EQ(TEditor::Auto_Scroll_Running(), c.running) << c.setting;
    EXPECT_EQ(TEditor::Auto_Scroll_Lines_Per_Tick(), c.lines_per_tick) << c.setting;
    EXPECT_EQ(TEditor::Auto_Scroll_Interval(), c.interval) << c.setting;
    // The tick is called directly, so the check concerns one tick exactly and no time has to pass.
    if (c.running) {
      // One tick moves the caret down by the lines per tick at least, and extends the selection.
      const int32_t line_before = editor.Caret_Line() + editor.Caret_Paragraph();
      editor.Auto_Scroll_Tick();
      EXPECT_GE(editor.Caret_Line() + editor.Caret_Paragraph() - line_before, c.lines_per_tick) << c.setting;
      EXPECT_TRUE(editor.Selection(0).Active) << c.setting;
    }
    QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
    // Auto-scrolling is shared by the editors, as its static functions show. It is stopped before
    // this row's editor is destroyed, and the next row starts from rest.
    TEditor::Stop_Auto_Scroll();
  }
  Set_Auto_Scroll_LPS(saved);
}

// The text makes a round trip: it is written with mixed line ends, loaded, saved, and loaded into
// a second editor. After that come the two failures, a missing file and a write cut short, where
// nothing old may be lost.
TEST(Editor, TextFiles) {
  display_test::App();
  const auto dir = Scratch("files");
  // About 1 MB of lines ending in CR LF, LF and CR in turn.
  std::string source;
  const char* ends[] = {"\r\n", "\n", "\r"};
  int lines = 0;
  while (source.size() < 1000000) {
    source += "Line " + std::to_string(lines) + " of the mixed text, with a tab\there." + ends[lines % 3];
    ++lines;
  }
  const auto mixed = dir / "mixed.txt";
  // The stream is a temporary and is closed at the end of the statement, so the whole text is on
  // disk before the editor reads it.
  std::ofstream(mixed, std::ios::binary) << source;

  TEditor editor;
  Show(editor);
  // 0 means success; a failure returns the system's error number, as the checks for ENOENT and
  // EFBIG show.
  ASSERT_EQ(editor.Load_File(mixed.string()), 0);
  // Each of the three line ends makes a paragraph when a file is loaded. Set_Text is different:
  // there a lone CR stays inside its paragraph and a lone LF is dropped. The end of the last line
  // adds no empty paragraph.
  EXPECT_EQ(editor.Display().Paragraph_Count(), lines);
  EXPECT_EQ(editor.Line_Text(1), "Line 0 of the mixed text, with a tab\there.");
  const std::string loaded = editor.Get_Text();

  const auto saved = dir / "saved.txt";
  ASSERT_EQ(editor.Save_File(saved.string()), 0);
  const std::string bytes = Bytes_Of(saved);
  EXPECT_EQ(bytes.find('\n'), std::string::npos) << "CR line ends only";
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\r') << "a final CR";
  // One CR for each line, the last included. Together with the absence of LF this means that no
  // line end was lost or written twice.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), lines);

  // A second editor, so that the comparison cannot succeed on text left over from the first.
  TEditor again;
  Show(again);
  ASSERT_EQ(again.Load_File(saved.string()), 0);
  EXPECT_EQ(again.Get_Text(), loaded) << "the saved file loads back as it was";

  // A file that cannot be read gives its error and leaves the editor as it was.
  EXPECT_EQ(again.Load_File((dir / "missing.txt").string()), ENOENT);
  // The count shows that the old text is still there: the failed load hasn't emptied the editor
  // before finding out that there is no file.
  EXPECT_EQ(again.Display().Paragraph_Count(), lines);

  // A write that fails (the file-size limit) gives its error and leaves the old file whole.
  const auto old_file = dir / "old.txt";
  std::ofstream(old_file, std::ios::binary) << "old contents\r";
  struct rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // By default the signal for exceeding the file-size limit ends the process. Ignored, it lets the
  // write fail with EFBIG, which the editor can report.
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  // 4096 bytes are far less than the text of about 1 MB, so the write breaks off midway. Only the
  // soft limit is lowered, because a process may raise that again up to the hard limit without
  // special rights.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and the limit lifted before anything is checked, so that the limit applies
  // to this one save and not to files written by the rest of the test program.
  const int32_t result = editor.Save_File(old_file.string());
  setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(result, EFBIG);
  EXPECT_EQ(Bytes_Of(old_file), "old contents\r");
  int leftovers = 0;
  // The prefix ends in a dot, so old.txt itself isn't counted, just files whose names continue
  // from it.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind("old.txt.", 0) == 0) ++leftovers;
  EXPECT_EQ(leftovers, 0) << "no half-written file is left beside it";
  std::filesystem::remove_all(dir);
}

// Unlike the other tables, the rows here share one editor and run in order. The ones that raise
// must leave the text alone, since the line count is taken once beforehand, and the two margin
// rows come last.
TEST(EditorInterface, Edges) {
  display_test::App();
  TAbstract_Editor* face = Create_Editor();
  // The interface gives no direct access to its editor, so the cast goes to the concrete type to
  // reach the paint window and the callbacks.
  TEditor& editor = *static_cast<TEditor_Interface*>(face)->Editor();
  Show(editor);
  face->Set_Text("one\r\ntwo\r\nthree");
  const int32_t lines = face->Line_Count();
  struct Case {
    const char* what;
    std::function<std::string()> run;
    std::string expected;
  } cases[] = {
      {"line 0 is empty", [&] { return std::string(face->Get_Line_Text(0)); }, ""},
      {"line 1 is the first", [&] { return std::string(face->Get_Line_Text(1)); }, "one"},
      {"the last line", [&] { return std::string(face->Get_Line_Text(lines)); }, "three"},
      {"past the last line is empty", [&] { return std::string(face->Get_Line_Text(lines + 1)); }, ""},
      {"setting the line at the line count raises",
       [&] { return Raised([&] { face->Set_Line_Text(lines, "x"); }); }, "Line index out of range"},
      {"a selection past the count has no text", [&] { return std::string(face->Get_Selection_Text(3, true)); }, ""},
      {"reading a selection record past the count raises",
       [&] {
         // The record is a mere target for the call and isn't read, because the call is expected
         // to raise.
         TSelection_Record r;
         return Raised([&] { face->Get_Selection(3, r); });
       },
       "Selection get index out of range: 3"},
      {"a selection end past the count raises",
       [&] { return Raised([&] { face->Get_Selection_End(0); }); }, "Selection set index out of range: 0"},
      {"the caret enabled state is 0 or 1", [&] { return Raised([&] { face->Set_Caret_Enabled(2); }); },
       "Invalid caret enabled state"},
      {"the caret offset is -1 or more", [&] { return Raised([&] { face->Set_Caret_Offset_In_Line(-2); }); },
       "Invalid caret offset-in-line"},
      {"added text holds no zero", [&] { return Raised([&] { face->Add_Text("a\0b", 3); }); },
       "Null in buffer during Add_Text"},
      {"Set_Margins stores the margins and leaves the paint window",
       [&] {
         // The margins are read back as 10 + 11 + 12 + 13 = 46, yet the paint window is where it
         // was. Code that wants the window to follow must not rely on this call alone.
         const QRect before = editor.Panel().geometry();
         face->Set_Margins(10, 11, 12, 13);
         int32_t l, t, r, b;
         face->Get_Margins(l, t, r, b);
         return std::to_string(l + t + r + b) + " " + std::to_string(editor.Panel().geometry() == before);
       },
       "46 1"},
      {"a single margin setter moves the paint window",
       [&] {
         // The single setter applies its value at once: the paint window's left edge goes to 20.
         face->Set_Left_Margin(20);
         return std::to_string(editor.Panel().x());
       },
       "20"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;

  // Double_Click runs what the translator binds to the left double click, without On_Double_Click.
  face->Set_Translator(Translator_Of({{{{KEY_Left_Double_Click, 0}}, {COMMAND_Bottom, 61}}}));
  std::vector<int32_t> commands;
  int double_clicks = 0;
  editor.On_Command = [&](TEditor&, int32_t n) { commands.push_back(n); };
  editor.On_Double_Click = [&](TEditor&, int32_t) { ++double_clicks; };
  // From position 0 the caret can reach paragraph 2, the third line, only if COMMAND_Bottom has
  // run. That is the evidence for this command, as the host's list holds nothing but 61.
  face->Set_Caret_Position(0);
  face->Double_Click();
  EXPECT_EQ(commands, std::vector<int32_t>{61});
  EXPECT_EQ(face->Get_Caret_Paragraph(), 2) << "COMMAND_Bottom ran";
  EXPECT_EQ(double_clicks, 0);
  // The interface came from Create_Editor and is given back through Delete_Object.
  Delete_Object(face);
}

TEST(GenericRenderInterface, WritesIntoTheEditor) {
  display_test::App();
  TEditor editor;
  Show(editor);
  TGeneric_Render_Interface& ri = editor.Render_Interface();
  char hello[] = "hello";
  // A length of -1, the largest unsigned value, takes the string up to its terminating zero. The
  // second call gives 5 for a text of six characters, so the exclamation mark must stay out.
  const TUEC answer = ri.add_text(hello, uint32_t(-1));
  EXPECT_EQ(answer, (TUEC{0, 0}));
  ri.add_tab();
  char world[] = "world!";
  ri.add_text(world, 5);
  EXPECT_EQ(editor.Get_Text(), "hello\tworld");
  // The state is recorded once, and the refused script, the null control and the soft line end are
  // then judged together: after all three the paragraphs must be the same.
  const std::string before = Paragraphs(editor);
  EXPECT_EQ(Raised([&] { ri.Set_Script(3); }), "Invalid Script type passed to render interface");
  ri.Add_Control(nullptr);
  ri.Soft_EOL();
  EXPECT_EQ(Paragraphs(editor), before) << "nothing added";
  // A paragraph begun after the customizer set the key carries that key.
  const int32_t key[2] = {7, 9};
  // Setting the key changes no existing paragraph; it is taken up when the next one begins. That
  // one is the last, hence count - 1, and the target starts as zeros so that a key that was never
  // stored cannot look like 7 and 9.
  ri.Set_Paragraph_Key(key);
  ri.begin_paragraph(nullptr);
  int32_t read[2] = {0, 0};
  editor.Display().Paragraph_Key(editor.Display().Paragraph_Count() - 1, read);
  EXPECT_EQ(read[0], 7);
  EXPECT_EQ(read[1], 9);
}

// The face's own values hold until the preferences, made on first use, write theirs: read in a
// fresh process of this program, before anything else runs.
TEST(EditorFace, InitialValues) {
  // In this style the child process starts the program anew and runs just this test, in place of
  // continuing from a copy of the current process, in which earlier tests may already have brought
  // in the preferences.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The values are read in the child process, where a failed EXPECT wouldn't reach the parent.
  // They are joined into one bool and come back as the exit code, 0 if they all hold.
  EXPECT_EXIT(
      {
        const bool fresh = Get_Default_Margin() == 2 && Get_Default_Caret_Width() == 0 &&
                           Get_Auto_Scroll_LPS() == -10 && Get_Default_Fill_EOL() && Get_New_Selection_Clears() &&
                           !Get_Default_Force_Fill() && !Get_Default_Deferred_Font_Update();
        std::exit(fresh ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(EditorFace, CaretWidthAndAutoScrollReachEveryEditor) {
  display_test::App();
  // The preferences write their values when first used (the caret blink uses them): first.
  app_core::Preferences();
  // Both values belong to the whole program; they are kept here and put back at the end.
  const int32_t saved_width = Get_Default_Caret_Width(), saved_lps = Get_Auto_Scroll_LPS();
  Set_Default_Caret_Width(0);
  Set_Auto_Scroll_LPS(-10);

  // The caret width is read whenever a caret is made: old and new editors take it; an editor's
  // own width wins.
  TEditor old_editor;
  Show(old_editor);
  old_editor.Set_Text("abc");
  // A default width of 0 still gives a visible caret, one pixel wide.
  EXPECT_EQ(old_editor.Caret_Rect().width(), 1);
  Set_Default_Caret_Width(3);
  TEditor new_editor, own_width;
  own_width.Set_Caret_Width(5);
  // The text is set again in each editor, the old one included, so that a caret is made after the
  // change. The three cases are an editor older than the new default, one younger, and one with
  // its own width of 5.
  for (TEditor* e : {&old_editor, &new_editor, &own_width}) {
    Show(*e);
    e->Set_Text("abc");
  }
  EXPECT_EQ(old_editor.Caret_Rect().width(), 3);
  EXPECT_EQ(new_editor.Caret_Rect().width(), 3);
  EXPECT_EQ(own_width.Caret_Rect().width(), 5);
  Set_Default_Caret_Width(0);

  // Off stops every auto-scroll and starts none.
  new_editor.Set_Text("a\r\nb\r\nc");
  // The drag ends at y 400, below the view, after the drag key has been bound to the select
  // command, so an auto-scroll starts.
  QTest::mousePress(&new_editor.Panel(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 400), QPointF(5, 400), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  new_editor.Set_Translator(Translator_Of({{{{KEY_Left_Drag, 0}}, {COMMAND_Select}}}));
  QApplication::sendEvent(&new_editor.Panel(), &move);
  // Without a running scroll the next check would prove nothing, so the test stops here if there
  // is none.
  ASSERT_TRUE(TEditor::Auto_Scroll_Running());
  // Setting 0 stops the running scroll within the call, with no further mouse event needed.
  Set_Auto_Scroll_LPS(0);
  EXPECT_FALSE(TEditor::Auto_Scroll_Running());
  // The button is still held and the pointer goes further down, the situation that started a
  // scroll before. With the setting at 0 it must not start another.
  QMouseEvent again(QEvent::MouseMove, QPointF(6, 420), QPointF(6, 420), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&new_editor.Panel(), &again);
  EXPECT_FALSE(TEditor::Auto_Scroll_Running());
  QTest::mouseRelease(&new_editor.Panel(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 420));
  Set_Default_Caret_Width(saved_width);
  Set_Auto_Scroll_LPS(saved_lps);
}
