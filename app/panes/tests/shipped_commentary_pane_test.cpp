// script_probe --commentary over the shipped commentaries (Scofield's notes, Spurgeon's Treasury
// of David): the "Commentary" window with its three level tabs beside the KJV, each tab checked
// against a walk over the work's keys of its level; the closest-entry search against a scan of
// every verse entry; the approximate marker and its warning; next and previous entries at the
// work's ends; level panes asked for another level; a repeated dispatch; the reference query with
// its question. Pictures go to build/tests/pane_output.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "platform/test_support.h"
#include "probe_run.h"

namespace fs = std::filesystem;

namespace {

std::string build() { return platform::build_dir(); }

std::string run_probe(const std::string& arguments, int& status) {
  return probe_run::Without_Log(
      probe_run::Shell_Output(build() + "/shipped/tests/script_probe --commentary " + arguments, status));
}

std::string output_dir() {
  const std::string dir = build() + "/tests/pane_output";
  fs::create_directories(dir);
  return dir;
}

// The text after "scan " of the probe's one-line answer.
std::string scanned(const std::string& arguments) {
  int status = 0;
  std::string line = run_probe("scan " + arguments, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(line.rfind("scan ", 0), 0u) << line;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line.size() > 5 ? line.substr(5) : std::string();
}

const std::string SCOFIELD = "Scofield Reference Notes, 1917 Edition";
const std::string TDAVID = "C. H. Spurgeon's Treasury of David";
// The approximate marker of a caption: Ø in the stored code page and a blank.
const std::string MARKER = "\xD8 ";

std::string book_missing(const std::string& work) {
  return work + " has no Book-specific commentary, please see the verse-level tab to your left.";
}
std::string chapter_missing(const std::string& work) {
  return work + " has no Chapter-specific commentary, please see the verse-level tab to your left.";
}

// Scofield at John 3:16 in the Commentary window: the verse tab shows the note on the verse (the
// entry a walk over the verse entries finds); Scofield has no book entries, so the book tab shows
// message 247 naming "Book"; it has chapter entries but none for John 3, so the chapter tab shows
// the nearest chapter entry before it behind the approximate marker. At Matthew 1:16, where a
// chapter entry exists, the chapter tab shows it as an exact match. At Matthew 1:1, which has no
// note, the verse tab shows the note before it (Malachi 4:6), and the level tabs follow that note.
// The KJV beside the tabs stands at the verse; the picture shows both.
TEST(Shipped_Commentary_Pane, WindowOnScofieldAtJohn316) {
  ASSERT_EQ(scanned("verse Scofield 'John 3:16'"), "John 3:16");
  ASSERT_EQ(scanned("chapter Scofield 'John 3:16'"), "none");
  ASSERT_EQ(scanned("book Scofield 'John 3:16'"), "none");
  ASSERT_EQ(scanned("chapter Scofield 'Matt 1:1'"), "Matthew 1");
  ASSERT_EQ(scanned("verse Scofield 'Matt 1:1'"), "none");
  ASSERT_EQ(scanned("verse Scofield 'Matt 1:16'"), "Matthew 1:16");
  const std::string png = output_dir() + "/commentary_window_john_316.png";
  int status = 0;
  const std::string output = run_probe("window 'Scofield=John 3:16' tabs partner png " + png, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "window " + SCOFIELD + "\n" +
                        "tab book " + MARKER + "Book Intro. (John) | John | text " + book_missing(SCOFIELD) + "\n" +
                        "tab chapter " + MARKER + "Chapter Intro. (John 3) | Matthew 1 | entry Matthew 1\n" +
                        "tab verse Commentary (John 3:16) | John 3:16 | entry John 3:16\n" +
                        "partner (KJV) | John 3:16\n" +
                        "png " + png + "\n");
  const QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), 800);

  const std::string matthew = run_probe("window 'Scofield=Matt 1:16' tabs", status);
  EXPECT_EQ(matthew, "window " + SCOFIELD + "\n" +
                         "tab book " + MARKER + "Book Intro. (Matthew) | Matthew | text " + book_missing(SCOFIELD) + "\n" +
                         "tab chapter Chapter Intro. (Matthew 1) | Matthew 1 | entry Matthew 1\n" +
                         "tab verse Commentary (Matthew 1:16) | Matthew 1:16 | entry Matthew 1:16\n");
  const std::string before_note = run_probe("window 'Scofield=Matt 1:1' tabs", status);
  EXPECT_EQ(before_note, "window " + SCOFIELD + "\n" +
                             "tab book " + MARKER + "Book Intro. (Malachi) | Malachi | text " + book_missing(SCOFIELD) + "\n" +
                             "tab chapter " + MARKER + "Chapter Intro. (Malachi 4) | Lamentations 1 | entry Lamentations 1\n" +
                             "tab verse Commentary (Malachi 4:6) | Malachi 4:6 | entry Malachi 4:6\n");
}

// Each level's caption, and with it its tab, names the level around the title it shows; with the
// preference "Reduced caption text" applied the open tabs show the title alone, the approximate
// marker still in front, and switched off again the labels come back. A pane opened while the
// preference is on is captioned short from the start.
TEST(Shipped_Commentary_Pane, ShortCaptionsFollowThePreferenceWhenItIsApplied) {
  const std::string full = "tab book " + MARKER + "Book Intro. (John) | John | text " + book_missing(SCOFIELD) + "\n" +
                           "tab chapter " + MARKER + "Chapter Intro. (John 3) | Matthew 1 | entry Matthew 1\n" +
                           "tab verse Commentary (John 3:16) | John 3:16 | entry John 3:16\n";
  const std::string short_ = "tab book " + MARKER + "John | John | text " + book_missing(SCOFIELD) + "\n" +
                             "tab chapter " + MARKER + "John 3 | Matthew 1 | entry Matthew 1\n" +
                             "tab verse John 3:16 | John 3:16 | entry John 3:16\n";
  int status = 0;
  EXPECT_EQ(run_probe("window 'Scofield=John 3:16' tabs short-captions on tabs short-captions off tabs", status),
            "window " + SCOFIELD + "\n" + full + short_ + full);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(run_probe("short-captions on window 'Scofield=John 3:16' tabs", status),
            "window " + SCOFIELD + "\n" + short_);
  EXPECT_EQ(status, 0);
}

// A verse pane's keys: Ctrl+E edits the note (140), Ctrl+N a new note (139), Ctrl+C, Ctrl+P and
// Ctrl+A copy the reference, the paragraph and the section (5158 to 5160), Esc asks for a reference
// (5167), Ctrl+S saves, Ctrl+F finds and Ctrl+X cuts in a note (123, 126, 132); each key runs only
// its own command (the reading panes' Ctrl+F and Esc are replaced).
TEST(Shipped_Commentary_Pane, VersePaneKeys) {
  int status = 0;
  EXPECT_EQ(run_probe("pane verse 'Scofield=John 3:16' keys", status),
            "pane Commentary (John 3:16)\n"
            "keys Ctrl+E -140 Ctrl+N -139 Ctrl+C -5158 Ctrl+P -5159 Ctrl+A -5160 Esc -5167 Ctrl+S -123 Ctrl+F -126 "
            "Ctrl+X -132\n");
  EXPECT_EQ(status, 0);
}

// The bisection over Scofield's verse entries gives, for 300 seeded verses and ranges, the entry
// and exact flag that a scan of every entry gives; a range whose first verse has no note but whose
// last verse has (John 3:15 has none, 3:16 has) is an exact match there, in the search and in a
// verse pane.
TEST(Shipped_Commentary_Pane, ClosestEntryAgreesWithAScanOfScofield) {
  int status = 0;
  const std::string output = run_probe("closest-check Scofield 300 65", status);
  EXPECT_EQ(status, 0);
  int checked = 0, exact = 0, unique = 0, differ = -1;
  ASSERT_EQ(std::sscanf(output.c_str(), "checked %d exact %d unique %d differ %d", &checked, &exact, &unique, &differ), 4)
      << output;
  EXPECT_EQ(checked, 300);
  EXPECT_EQ(differ, 0) << output;
  EXPECT_GT(exact, 10) << "too few exact matches to say anything";
  EXPECT_LT(exact, 300) << "no approximate case was tried";

  EXPECT_EQ(scanned("verse Scofield 'John 3:15'"), "none");
  EXPECT_EQ(run_probe("closest Scofield 'John 3:15-16' closest Scofield 'John 3:20' pane verse 'Scofield=John 3:15-16' state",
                      status),
            "closest John 3:16 exact\n"
            "closest John 3:19 approximate\n"
            "pane Commentary (John 3:16)\n"
            "state Commentary (John 3:16) | John 3:16 | entry John 3:16 | off\n");
}

// Opened at a verse without a note, a verse pane shows the closest entry (John 3:19) captioned with
// the approximate marker and the verse asked; focusing it shows message 250 naming that verse once
// for that showing, and again for the next pane shown that way, until its check box is ticked: the
// preference goes off and a third such pane is focused without a word. The preference is switched
// on again at the end.
TEST(Shipped_Commentary_Pane, ApproximateCaptionWarnsUntilSwitchedOff) {
  const auto box = [](const std::string& verse) {
    return "box Scofield Has No Verse Commentary on " + verse +
           ".  We will display the closest available commentary. #0\n";
  };
  int status = 0;
  const std::string output = run_probe(
      "closest-pref-on pane verse 'Scofield=John 3:20' send:8 send:9 send:8 tick pane verse 'Scofield=John 3:21' send:8 "
      "closest-pref pane verse 'Scofield=John 3:22' send:8 state closest-pref-on closest-pref",
      status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "pane " + MARKER + "Commentary (John 3:20)\n" + box("John 3:20") +
                        "pane " + MARKER + "Commentary (John 3:21)\n" + box("John 3:21") +
                        "closest-warning off\n"
                        "pane " + MARKER + "Commentary (John 3:22)\n"
                        "state " + MARKER + "Commentary (John 3:22) | John 3:19 | entry John 3:19 | off\n"
                        "closest-warning on\n");
}

// A verse without a note of its own, Romans 8:28 (Scofield's note before it is on 8:23): opened
// in the tabbed arrangement's pane, the note before it is shown behind the approximate marker and
// the verse asked; opened in the Commentary window, or sent to a tabbed pane or a Commentary window
// that shows another note (as a Bible beside it or OPEN ... EXISTING sends it), the note before it
// is shown by its own name. A verse with a note of its own shows it in every case.
TEST(Shipped_Commentary_Pane, AVerseWithoutANoteShowsTheNoteBeforeIt) {
  const struct {
    const char* steps;
    std::string expected;
  } cases[] = {
      {"tabbed 'Scofield=Romans 8:28' state",
       "tabbed " + SCOFIELD + "\nstate " + MARKER + "Commentary (Romans 8:28) | Romans 8:23 | entry Romans 8:23 | off\n"},
      {"window 'Scofield=Romans 8:28' state",
       "window " + SCOFIELD + "\nstate Commentary (Romans 8:23) | Romans 8:23 | entry Romans 8:23 | off\n"},
      {"tabbed 'Scofield=John 3:16' dispatch 'Romans 8:28' state",
       "tabbed " + SCOFIELD + "\nstate Commentary (Romans 8:23) | Romans 8:23 | entry Romans 8:23 | off\n"},
      {"window 'Scofield=John 3:16' dispatch 'Romans 8:28' state",
       "window " + SCOFIELD + "\nstate Commentary (Romans 8:23) | Romans 8:23 | entry Romans 8:23 | off\n"},
      {"tabbed 'Scofield=John 3:16' dispatch 'Genesis 1:4' state",
       "tabbed " + SCOFIELD + "\nstate Commentary (Genesis 1:3) | Genesis 1:3 | entry Genesis 1:3 | off\n"},
      {"tabbed 'Scofield=John 3:16' dispatch 'Romans 8:23' state",
       "tabbed " + SCOFIELD + "\nstate Commentary (Romans 8:23) | Romans 8:23 | entry Romans 8:23 | off\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    int status = 0;
    EXPECT_EQ(run_probe(c.steps, status), c.expected);
    EXPECT_EQ(status, 0);
  }
}

// Treasury of David at Psalm 23: each tab shows the entry of its level that covers 23:1 as a walk
// over the work's keys finds it (the work has no chapter entries: message 247 naming "Chapter").
// Next entry at the work's last verse entry disables 27 and stays; previous goes back and enables
// it. A book pane asked for a chapter and a chapter pane asked for a book keep their caption and
// text. A verse dispatched twice moves the tabs once: the verse tab, moved on by hand in between,
// stays where it was put.
TEST(Shipped_Commentary_Pane, TreasuryOfDavidAtPsalm23) {
  EXPECT_EQ(scanned("verse TDavid 'Ps 23:1'"), "Psalms 23");
  EXPECT_EQ(scanned("chapter TDavid 'Ps 23:1'"), "none");
  EXPECT_EQ(scanned("book TDavid 'Ps 23:1'"), "Psalms");
  int status = 0;
  const std::string output = run_probe(
      "window 'TDavid=Ps 23:1' tabs tab verse to 'Ps 150:1' state send:27 state send:28 state "
      "tab book to 'Ps 23' state tab chapter to Psalms state "
      "dispatch 'Ps 24:1' tab verse state to 'Ps 25:1' dispatch 'Ps 24:1' state",
      status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "window " + TDAVID + "\n" +
                        "tab book Book Intro. (Psalms) | Psalms | entry Psalms\n" +
                        "tab chapter " + MARKER + "Chapter Intro. (Psalms 23) | Psalms 23 | text " + chapter_missing(TDAVID) + "\n" +
                        "tab verse Commentary (Psalms 23) | Psalms 23 | entry Psalms 23\n" +
                        "state Commentary (Psalms 150) | Psalms 150 | entry Psalms 150 | off 27\n"
                        "state Commentary (Psalms 150) | Psalms 150 | entry Psalms 150 | off 27\n"
                        "state Commentary (Psalms 149) | Psalms 149 | entry Psalms 149 | off\n"
                        "state Book Intro. (Psalms) | Ps 23 | entry Psalms | off 27 28\n"
                        "state " + MARKER + "Chapter Intro. (Psalms 149) | Psalms | text " + chapter_missing(TDAVID) + " | off 27 28\n" +
                        "state Commentary (Psalms 24) | Psalms 24 | entry Psalms 24 | off\n"
                        "state Commentary (Psalms 25) | Psalms 25 | entry Psalms 25 | off\n");
}

// The tabbed arrangement opens a commentary through the tabbed pane's own open command: without a
// pane to fill it takes a window of its own, captioned with the work's name, its verse tab at the
// entry that covers the verse.
TEST(Shipped_Commentary_Pane, TheTabbedPaneOpensInAWindowOfItsOwn) {
  int status = 0;
  EXPECT_EQ(run_probe("tabbed 'TDavid=Ps 23:1' state", status),
            "tabbed " + TDAVID + "\n" + "state Commentary (Psalms 23) | Psalms 23 | entry Psalms 23 | off\n");
  EXPECT_EQ(status, 0);
}

// Opened with the work alone (as a bookshelf item opens it), a verse pane or the tabbed pane starts
// at the current verse when the work has a note there, else at the work's first entry; a book pane
// at the canon's first book (here with the work's word that it has no book entries). None opens
// blank.
TEST(Shipped_Commentary_Pane, OpenedWithoutAPlaceAPaneStartsAtTheContextOrTheFirstEntry) {
  const struct {
    const char* steps;
    std::string expected;
  } cases[] = {
      {"tabbed 'Scofield=' state",
       "tabbed " + SCOFIELD + "\nstate Commentary (Genesis 1:1) | Genesis 1:1 | entry Genesis 1:1 | off 28\n"},
      {"window 'Scofield=John 3:16' tabbed 'Scofield=' state",
       "window " + SCOFIELD + "\ntabbed " + SCOFIELD + "\nstate Commentary (John 3:16) | John 3:16 | entry John 3:16 | off\n"},
      {"window 'Scofield=John 3:16' tabbed 'TDavid=' state",
       "window " + SCOFIELD + "\ntabbed " + TDAVID + "\nstate Commentary (Psalms 1) | Psalms 1 | entry Psalms 1 | off 28\n"},
      {"pane verse 'Scofield=' state", "pane Commentary (Genesis 1:1)\nstate Commentary (Genesis 1:1) | Genesis 1:1 | entry Genesis 1:1 | off 28\n"},
      {"window 'Scofield=John 3:16' pane verse 'Scofield=' state",
       "window " + SCOFIELD + "\npane Commentary (John 3:16)\nstate Commentary (John 3:16) | John 3:16 | entry John 3:16 | off\n"},
      {"window 'Scofield=John 3:16' pane verse 'TDavid=' state",
       "window " + SCOFIELD + "\npane Commentary (Psalms 1)\nstate Commentary (Psalms 1) | Psalms 1 | entry Psalms 1 | off 28\n"},
      {"pane book 'Scofield=' state",
       "pane " + MARKER + "Book Intro. (Gen)\nstate " + MARKER + "Book Intro. (Gen) | Gen | text " + book_missing(SCOFIELD) + " | off 27 28\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    int status = 0;
    EXPECT_EQ(run_probe(c.steps, status), c.expected);
    EXPECT_EQ(status, 0);
  }
}

// Exodus 2:2 is verse 1556 of the Bible, and 1556 is also one of Scofield's own keys (its note on
// Nahum 1:2): the tabbed pane opened at the verse shows Scofield's note on Exodus 2:2.
TEST(Shipped_Commentary_Pane, AVerseWhoseBibleNumberIsAlsoAKeyOfTheWorkOpensAtItsNote) {
  int status = 0;
  EXPECT_EQ(run_probe("tabbed 'Scofield=Exodus 2:2' state", status),
            "tabbed " + SCOFIELD + "\nstate Commentary (Exodus 2:2) | Exodus 2:2 | entry Exodus 2:2 | off\n");
  EXPECT_EQ(status, 0);
}

// Query a reference on Scofield: the dialog offers the reference context (the verse last dispatched
// where the work has a note there; the book tab's own dispatch of John 1:1 later); a verse without a
// note of its own brings the question with message 249 naming the closest entry. No asks again,
// Yes takes the reference (the pane then says the work has no data there), Cancel in the question
// or in the dialog ends the query and leaves the pane as it was.
TEST(Shipped_Commentary_Pane, QueryReferenceAsksAboutAVerseWithoutANote) {
  const std::string caption = "Verse reference for " + SCOFIELD;
  const auto question = [&](const std::string& verse) {
    return "question " + SCOFIELD + " | " + SCOFIELD + " has no data for " + verse +
           ".\\rThe closest article is on John 3:19.\n";
  };
  int status = 0;
  const std::string output = run_probe(
      "window 'Scofield=John 3:16' reply 'John 3:20' answer no reply 'John 3:21' answer yes 76 state "
      "reply 'John 3:20' answer cancel 76 state reply cancel 76 state",
      status);
  EXPECT_EQ(status, 0);
  const std::string shown = "state " + MARKER + "Commentary (John 3:21) | John 3:21 | text " + SCOFIELD +
                            " has no data for John 3:21 | off 27 28\n";
  EXPECT_EQ(output, "window " + SCOFIELD + "\n" +
                        "dialog " + caption + " | John 3:16\n" + question("John 3:20") +
                        "dialog " + caption + " | John 3:20\n" + question("John 3:21") + shown +
                        "dialog " + caption + " | John 1:1\n" + question("John 3:20") + shown +
                        "dialog " + caption + " | John 1:1\n" + shown);
}

}  // namespace
