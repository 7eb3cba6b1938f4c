// script_probe --bible over the shipped works: a Bible pane opened through its template's open
// command in a window of its own, its caption forms, chapter and verse steps with the commands
// they disable at the ends of the canon, the verse copied to the clipboard; the multipane Bible
// window's linked and unlinked panes. Over an installation of its own beside the KJV, two small
// Bibles compiled from readable fixtures (fixtures/): a pane switched to a Bible that lacks the
// verse lands on the nearest verse that Bible has, and a new pane of a multipane window takes the
// first Bible after the last pane's that holds the verse. Pictures go to build/tests/pane_output.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sstream>
#include <vector>

#include "platform/test_support.h"
#include "probe_run.h"

namespace fs = std::filesystem;

namespace {

std::string build() { return platform::build_dir(); }

std::string run_probe(const std::string& arguments, int& status) {
  return probe_run::Without_Log(
      probe_run::Shell_Output(build() + "/shipped/tests/script_probe --bible " + arguments, status));
}

std::string output_dir() {
  const std::string dir = build() + "/tests/pane_output";
  fs::create_directories(dir);
  return dir;
}

// Dark pixels of the picture below its top rows: text was drawn.
int Dark_Pixels(const QImage& picture) {
  int dark = 0;
  for (int y = 20; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) dark += qGray(picture.pixel(x, y)) < 96;
  return dark;
}

// Opened at John 3:16: the short caption after the build, the book and chapter with it after
// command 156, and two next-chapter steps that end at John 5; the window's picture shows text.
TEST(Shipped_Bible_Pane, OpensAtTheVerseAndStepsChapters) {
  const std::string png = output_dir() + "/bible_pane_john_5.png";
  int status = 0;
  const std::string output = run_probe("open 'KJV=John 3:16' state 156 state 157 state 157 state png " + png, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output,
            "opened (KJV)\n"
            "state (KJV) key John 3:16 caret John 3:16 off\n"
            "state John 3 (KJV) key John 3:16 caret John 3:16 off\n"
            "state John 4 (KJV) key John 4:1 caret John 4:1 off\n"
            "state John 5 (KJV) key John 5:1 caret John 5:1 off\n"
            "png " + png + "\n");
  const QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(Dark_Pixels(picture), 500);
}

// The pane's text carries what the engine's lists weave into it: the chapter's heading before its
// first verse, and each verse's number (chapter and verse at a chapter's first verse), whether the
// verse begins a paragraph or goes on the one before it.
TEST(Shipped_Bible_Pane, TheTextShowsTheChapterHeadingAndEachVersesNumber) {
  int status = 0;
  const std::string output = run_probe("open 'KJV=John 3:1' paragraphs 3 open 'KJV=John 3:16' paragraphs 2", status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> starts = {
      "text John 3:1 John 33:1There was a man of the Pharisees",
      "text John 3:2 2The same came to Jesus by night",
      "text John 3:3 3Jesus answered and said unto him",
      "text John 3:16 16\u00b6 For God so loved the world",
      "text John 3:17 17For God sent not his Son",
  };
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("text ", 0) == 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), starts.size()) << output;
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
}

// Pixels of the search highlight's yellow background.
int Yellow_Pixels(const QImage& picture) {
  int yellow = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      yellow += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80;
    }
  return yellow;
}

// The hits of a search given to the pane are marked in its text: at John 3 the pane shows the two
// hits of "born again" there (1 Peter 1:23 is not shown), each the hit's words behind a search-item
// tag on the yellow background of the "SEARCH" text type; the other "born"s of the chapter are not
// marked. Taking the hits away leaves no mark, and the picture no yellow.
TEST(Shipped_Bible_Pane, SearchHitsAreMarkedInTheText) {
  const std::string before = output_dir() + "/bible_pane_unmarked.png";
  const std::string marked = output_dir() + "/bible_pane_marked_born_again.png";
  const std::string after = output_dir() + "/bible_pane_unmarked_again.png";
  int status = 0;
  const std::string output = run_probe("open 'KJV=John 3:1' marked png " + before + " search 'born again' marked png " +
                                           marked + " unsearch marked png " + after,
                                       status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "opened (KJV)\n"
                    "marks 0\n"
                    "png " + before + "\n"
                    "search 3 hits\n"
                    "mark John 3:3 born again\n"
                    "mark John 3:7 born again\n"
                    "marks 2\n"
                    "png " + marked + "\n"
                    "marks 0\n"
                    "png " + after + "\n");
  const struct {
    const std::string& png;
    bool yellow;
  } pictures[] = {{before, false}, {marked, true}, {after, false}};
  for (const auto& p : pictures) {
    const QImage picture(QString::fromStdString(p.png));
    ASSERT_FALSE(picture.isNull()) << p.png;
    EXPECT_EQ(Yellow_Pixels(picture) > 100, p.yellow) << p.png;
  }
}

// At the ends of the canon the steps that lead out of it are disabled, and sent through the
// pane's bindings they leave it where it is: next chapter (157) in Revelation 22, next verse (27)
// at its last verse; previous chapter (158) in Genesis 1, previous verse (28) at its first verse.
TEST(Shipped_Bible_Pane, TheEndsOfTheCanonDisableTheirSteps) {
  const struct {
    const char* steps;
    const char* output;
  } cases[] = {
      {"open 'KJV=Rev 22:20' state send:1157 state send:27 state send:27 state send:28 state 158 state",
       "opened (KJV)\n"
       "state (KJV) key Revelation 22:20 caret Revelation 22:20 off 157\n"
       "state (KJV) key Revelation 22:20 caret Revelation 22:20 off 157\n"
       "state (KJV) key Revelation 22:21 caret Revelation 22:21 off 157 27\n"
       "state (KJV) key Revelation 22:21 caret Revelation 22:21 off 157 27\n"
       "state (KJV) key Revelation 22:20 caret Revelation 22:20 off 157\n"
       "state (KJV) key Revelation 21:1 caret Revelation 21:1 off\n"},
      {"open 'KJV=Gen 1:2' state send:1158 state send:28 state send:28 state 157 state",
       "opened (KJV)\n"
       "state (KJV) key Genesis 1:2 caret Genesis 1:2 off 158\n"
       "state (KJV) key Genesis 1:2 caret Genesis 1:2 off 158\n"
       "state (KJV) key Genesis 1:1 caret Genesis 1:1 off 158 28\n"
       "state (KJV) key Genesis 1:1 caret Genesis 1:1 off 158 28\n"
       "state (KJV) key Genesis 2:1 caret Genesis 2:1 off\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    int status = 0;
    EXPECT_EQ(run_probe(c.steps, status), c.output);
    EXPECT_EQ(status, 0);
  }
}

// Copy verse (164) on John 3:16: the plain text and the rich text read back from the clipboard
// hold the reference, the verse and the work's source line.
TEST(Shipped_Bible_Pane, CopyVersePutsPlainAndRichText) {
  int status = 0;
  const std::string output = run_probe("open 'KJV=John 3:16' 164 clipboard", status);
  EXPECT_EQ(status, 0);
  const std::string verse =
      "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
      "not perish, but have everlasting life.";
  const size_t plain = output.find("plain John 3:16\\r\\n16 ");
  const size_t rtf = output.find("rtf {\\rtf1");
  ASSERT_NE(plain, std::string::npos) << output;
  ASSERT_NE(rtf, std::string::npos) << output;
  EXPECT_NE(output.find(verse, plain), std::string::npos) << output;
  EXPECT_LT(output.find(verse, plain), rtf);
  EXPECT_NE(output.find("PUBLIC DOMAIN", plain), std::string::npos);
  EXPECT_NE(output.find("John 3:16\\par", rtf), std::string::npos) << output;
  EXPECT_NE(output.find(verse, rtf), std::string::npos) << output;
}

// The multipane window: one pane captions the window with its chapter and Bible; an added pane
// shows both captions and, linked, takes the first pane's verse. Unlinked the captions take the
// long form and the window message 96, paging together message 97; then a chapter step and a
// line scroll in one pane are repeated in the other, which paging independently they are not.
TEST(Shipped_Bible_Pane, MultipaneWindowLinkedAndPaging) {
  const std::string png = output_dir() + "/multipane_paging.png";
  int status = 0;
  const std::string output =
      run_probe("window 'KJV=John 3:16' to 'John 3:20' panes window-send 102 panes window-send 103 panes "
                "window-send 104 panes send:1157 panes line-down line-down panes "
                "window-send 104 send:1157 line-down panes png " + png,
                status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output,
            "window John 3 (KJV)\n"
            "caption John 3 (KJV)\n"
            "pane 0 hidden (KJV) at John 3:20 top 0.1\n"
            // Added, linked: both captions shown, the new pane at the first pane's verse.
            "caption John 3 (Linked)\n"
            "pane 0 shown (KJV) at John 3:20 top 0.1\n"
            "pane 1 shown (KJV) at John 3:20 top 0.1\n"
            // Unlinked.
            "caption Bible (Not Linked - Paging Independently)\n"
            "pane 0 shown John 3 (KJV) at John 3:20 top 0.1\n"
            "pane 1 shown John 3 (KJV) at John 3:20 top 0.1\n"
            // Paging together.
            "caption Bible (Not Linked - Paging Simultaneously)\n"
            "pane 0 shown John 3 (KJV) at John 3:20 top 0.1\n"
            "pane 1 shown John 3 (KJV) at John 3:20 top 0.1\n"
            // A chapter step in the first pane.
            "caption Bible (Not Linked - Paging Simultaneously)\n"
            "pane 0 shown John 4 (KJV) at John 4:1 top 0.1\n"
            "pane 1 shown John 4 (KJV) at John 4:1 top 0.1\n"
            // Line scrolls in the first pane.
            "caption Bible (Not Linked - Paging Simultaneously)\n"
            "pane 0 shown John 4 (KJV) at John 4:1 top 0.2\n"
            "pane 1 shown John 4 (KJV) at John 4:1 top 0.2\n"
            // Paging independently: only the first pane moves.
            "caption Bible (Not Linked - Paging Independently)\n"
            "pane 0 shown John 5 (KJV) at John 5:1 top 0.1\n"
            "pane 1 shown John 4 (KJV) at John 4:1 top 0.2\n"
            "png " + png + "\n");
  const QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(Dark_Pixels(picture), 500);
}

// A multipane pane's place, as the probe's geometry step prints it (rectangles in the pane).
struct Tpane_geometry {
  int Pane = -1;
  QRect Caption, Editor, Text;
  int First_Top = 0, First_Bottom = 0;
};

std::vector<Tpane_geometry> Geometry_Lines(const std::string& output) {
  std::vector<Tpane_geometry> lines;
  size_t at = 0;
  while ((at = output.find("geometry ", at)) != std::string::npos) {
    Tpane_geometry g;
    int c[4], e[4], t[4];
    if (std::sscanf(output.c_str() + at,
                    "geometry %d caption %d %d %d %d editor %d %d %d %d text %d %d %d %d first line %d %d", &g.Pane,
                    &c[0], &c[1], &c[2], &c[3], &e[0], &e[1], &e[2], &e[3], &t[0], &t[1], &t[2], &t[3], &g.First_Top,
                    &g.First_Bottom) == 15) {
      g.Caption = QRect(c[0], c[1], c[2], c[3]);
      g.Editor = QRect(e[0], e[1], e[2], e[3]);
      g.Text = QRect(t[0], t[1], t[2], t[3]);
      lines.push_back(g);
    }
    at += 9;
  }
  return lines;
}

// The panes of a multipane window, after a pane is added, after a chapter step while paging
// together and after a line scroll: the editor starts at the caption's bottom and holds the text
// area. After the pane is added and after the chapter step the first line sits whole at the top of
// the text; a line scroll that brings a cut bottom line in whole moves the view by the cut part
// only, so the first line may then be cut at the top, by less than its height: never hidden whole.
TEST(Shipped_Bible_Pane, MultipaneTextStartsBelowTheCaption) {
  const std::string png = output_dir() + "/multipane_geometry.png";
  int status = 0;
  const std::string output =
      run_probe("window 'KJV=John 3:16' to 'John 3:20' window-send 102 geometry window-send 103 window-send 104 "
                "send:1157 geometry line-down geometry png " + png,
                status);
  EXPECT_EQ(status, 0);
  const std::vector<Tpane_geometry> lines = Geometry_Lines(output);
  ASSERT_EQ(lines.size(), 6u) << output;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Tpane_geometry& g = lines[i];
    SCOPED_TRACE("geometry line " + std::to_string(i));
    EXPECT_EQ(g.Pane, int(i % 2));
    EXPECT_EQ(g.Caption.top(), 0);
    EXPECT_GT(g.Caption.height(), 10);
    EXPECT_EQ(g.Editor.top(), g.Caption.top() + g.Caption.height());
    EXPECT_TRUE(g.Editor.contains(g.Text)) << output;
    const int line_height = g.First_Bottom - g.First_Top;
    EXPECT_GT(line_height, 10);
    if (i < 4) {
      EXPECT_EQ(g.First_Top, g.Text.top()) << output;
    } else {
      EXPECT_LE(g.First_Top, g.Text.top()) << output;
      EXPECT_GT(g.First_Bottom, g.Text.top()) << output;
    }
    EXPECT_LE(g.First_Bottom, g.Text.top() + g.Text.height());
  }
  const QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(Dark_Pixels(picture), 500);
}

// A verse dispatched as OPEN ... EXISTING dispatches it to the window it found (the DDE topic's
// BCVData poke comes this way): the same window moves there, a single Bible pane as well as a
// multipane window, whose linked panes follow its first pane.
TEST(Shipped_Bible_Pane, AVerseSentToAnOpenWindowMovesIt) {
  const struct {
    const char* steps;
    const char* output;
  } cases[] = {
      {"open 'KJV=John 3:16' dispatch 'Rom 8:28' state",
       "opened (KJV)\n"
       "state (KJV) key Romans 8:28 caret Romans 8:28 off\n"},
      {"window 'KJV=John 3:16' dispatch 'Rom 8:28' panes window-send 102 dispatch 'Gen 1:1' panes",
       "window John 3 (KJV)\n"
       "caption Romans 8 (KJV)\n"
       "pane 0 hidden (KJV) at Romans 8:28 top 0.1\n"
       "caption Genesis 1 (Linked)\n"
       "pane 0 shown (KJV) at Genesis 1:1 top 0.1\n"
       "pane 1 shown (KJV) at Genesis 1:1 top 0.1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    int status = 0;
    EXPECT_EQ(run_probe(c.steps, status), c.output);
    EXPECT_EQ(status, 0);
  }
}

// Replace_Pane_Work on a Bible pane: a dictionary request is no kind the pane shows, so its window
// is asked to close first; the note being edited there asks to be saved, and Cancel keeps the
// window: the answer is false and the pane stays as it was. A Bible request is shown in the pane
// itself.
TEST(Shipped_Bible_Pane, ReplacingTheWorkOfABiblePane) {
  const struct {
    const char* steps;
    const char* output;
  } cases[] = {
      {"open 'KJV=John 3:16' edited state answer cancel replace DK_DICTIONARY 'KJV=John 3:16' state",
       "opened (KJV)\n"
       "state Editing John 3:16 in KJV key John 3:16 caret - off 27 28\n"
       "ask Do you want to save your changes?\n"
       "replace false\n"
       "state Editing John 3:16 in KJV key John 3:16 caret - off 27 28\n"},
      {"open 'KJV=John 3:16' replace DK_BIBLE 'KJV=Rom 8:28' state",
       "opened (KJV)\n"
       "replace true\n"
       "state (KJV) key Romans 8:28 caret Romans 8:28 off\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    int status = 0;
    EXPECT_EQ(run_probe(c.steps, status), c.output);
    EXPECT_EQ(status, 0);
  }
}

// An installation of its own (DIR/root): the probe and the set-up program, the build's
// libraries, the shipped KJV with the settings and study-notes works, and the fixture Bibles
// FXG (Genesis 1) and FX3 (Genesis 1, John 3, Jude) compiled by the project's compiler.
class Fixture_Bibles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    top = new platform::TempRoot;
    const std::string dir = top->path() + "/installed";
    for (const char* sub : {"/tests", "/bin", "/lib", "/works", "/root", "/compile"}) fs::create_directories(dir + sub);
    fs::copy_file(build() + "/tests/script_probe", dir + "/tests/script_probe");
    fs::copy_file(build() + "/bin/vldr_setup", dir + "/bin/vldr_setup");
    for (const auto& e : fs::directory_iterator(build() + "/lib"))
      if (e.path().extension() == ".so") fs::create_symlink(e.path(), dir + "/lib/" + e.path().filename().string());
    const std::string shipped = build() + "/shipped_root/c/Larkmoor/Works";
    for (const char* work : {"KJV.KSR", "KJV.KIX", "Settings.KDR", "Veldrin.KDR"})
      fs::copy_file(shipped + "/" + work, dir + "/works/" + work);
    const std::string fixtures = PANES_FIXTURES_DIR;
    setup = new std::string;
    const std::string steps =
        "LARKMOOR_ROOT=" + dir + "/compile bash " + FIXTURE_COMPILER + " " + build() + " " + dir + "/works " + fixtures + " >/dev/null && LARKMOOR_ROOT=" +
        dir + "/root " + dir + "/bin/vldr_setup --data-path " + build() + "/data --book-names " + build() +
        "/data/book_names.txt --works " + dir + "/works >/dev/null && echo ready";
    int status = 0;
    *setup = probe_run::Shell_Output(steps, status);
    probe = new std::string("LARKMOOR_ROOT=" + dir + "/root " + dir + "/tests/script_probe --bible ");
  }
  static void TearDownTestSuite() {
    delete probe;
    delete setup;
    delete top;
  }
  void SetUp() override { ASSERT_EQ(*setup, "ready\n"); }

  static std::string run(const std::string& arguments, int& status) {
    return probe_run::Without_Log(probe_run::Shell_Output(*probe + arguments, status));
  }

  static platform::TempRoot* top;
  static std::string* setup;
  static std::string* probe;
};
platform::TempRoot* Fixture_Bibles::top = nullptr;
std::string* Fixture_Bibles::setup = nullptr;
std::string* Fixture_Bibles::probe = nullptr;

// Switched from the KJV to FX3, which has no Revelation and nothing between John 3 and Jude, a
// pane lands on the nearest verse FX3 has: after its last verse the last (Jude 25); in the gap
// the verse before it (John 3:36 for Acts 1:1); a verse FX3 has stays.
TEST_F(Fixture_Bibles, SwitchingTheBibleLandsOnItsNearestVerse) {
  const struct {
    const char* reference;
    const char* state;
  } cases[] = {
      {"Rev 1:1", "state (FX3) key Jude 25 caret Jude 25 off\n"},
      {"Acts 1:1", "state (FX3) key John 3:36 caret John 3:36 off\n"},
      {"John 3:16", "state (FX3) key John 3:16 caret John 3:16 off\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    int status = 0;
    EXPECT_EQ(run("open 'KJV=" + std::string(c.reference) + "' work FX3 state", status),
              std::string("opened (KJV)\n") + c.state);
    EXPECT_EQ(status, 0);
  }
}

// The Bibles in order are KJV, FXG, FX3. At John 3:16 a new pane skips FXG, which lacks the
// verse, for FX3; the next one after FX3 comes round to the KJV. At Genesis 1:1 each takes the
// next Bible.
// Opened at a verse it lacks, FX3 opens at the nearest verse it has, its key text naming that
// verse (not the one asked for while the text shows another).
TEST_F(Fixture_Bibles, OpenedAtAVerseItLacksABibleShowsItsNearestVerse) {
  int status = 0;
  EXPECT_EQ(run("open 'FX3=Rev 1:1' state open 'FX3=Acts 1:1' state", status),
            "opened (FX3)\n"
            "state (FX3) key Jude 25 caret Jude 25 off\n"
            "opened (FX3)\n"
            "state (FX3) key John 3:36 caret John 3:36 off\n");
  EXPECT_EQ(status, 0);
}

// The Bible reference box opens the "Verse Reference" dialog with the Bibles of the pane's
// category listed and the pane's own selected. Another Bible chosen there moves the pane to it,
// after Cancel as after OK; the pane's own Bible chosen again leaves it as it was.
TEST_F(Fixture_Bibles, TheVerseReferenceDialogSwitchesTheBible) {
  const struct {
    const char* steps;
    const char* state;
  } cases[] = {
      {"choose FX3 cancel", "state (FX3) key John 3:16 caret John 3:16 off\n"},
      {"choose FX3 ok", "state (FX3) key John 3:16 caret John 3:16 off\n"},
      {"choose KJV cancel", "state (KJV) key John 3:16 caret John 3:16 off\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    int status = 0;
    EXPECT_EQ(run("open 'KJV=John 3:16' boxes " + std::string(c.steps) + " state", status),
              std::string("opened (KJV)\n"
                          "dialog shown enabled works King James Version|Fixture Genesis|Fixture Three Books selected King James Version\n") +
                  c.state);
    EXPECT_EQ(status, 0);
  }
}

TEST_F(Fixture_Bibles, ANewPaneTakesTheNextBibleThatHoldsTheVerse) {
  const struct {
    const char* reference;
    const char* panes;
  } cases[] = {
      {"John 3:16",
       "pane 0 shown (KJV) at John 3:16 top 0.1\n"
       "pane 1 shown (FX3) at John 3:16 top 0.1\n"
       "pane 2 shown (KJV) at John 3:16 top 0.1\n"},
      {"Gen 1:1",
       "pane 0 shown (KJV) at Genesis 1:1 top 0.1\n"
       "pane 1 shown (FXG) at Genesis 1:1 top 0.1\n"
       "pane 2 shown (FX3) at Genesis 1:1 top 0.1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    int status = 0;
    const std::string output = run("window 'KJV=" + std::string(c.reference) + "' window-send 102 window-send 102 panes", status);
    EXPECT_EQ(status, 0);
    const size_t first = output.find("pane 0");
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.substr(first), c.panes);
  }
}

}  // namespace
