// Study notes through script_probe --study over an installation of its own for each test: the
// shipped KJV, settings, study-notes and Scofield works beside two writable notes works compiled
// from readable fixtures (notes_fixtures/). The study-note placeholder with its buttons; a note
// created from the placeholder through the new-note dialog, saved and seen by a new process, also
// when the process is killed right after the save; "Gen 1" in a chapter pane stored under the
// chapter key; a note the work refuses leaving nothing behind; the new-note menu of the writable
// works and not the published Scofield notes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/test_support.h"
#include "probe_run.h"

namespace fs = std::filesystem;

namespace {

std::string build() { return platform::build_dir(); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of the output that start with one of the prefixes, in order.
std::string lines_starting(const std::string& output, const std::vector<std::string>& prefixes) {
  std::string kept;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    for (const std::string& prefix : prefixes)
      if (line.rfind(prefix, 0) == 0) {
        kept += line + "\n";
        break;
      }
  return kept;
}

class Study_Notes : public ::testing::Test {
 protected:
  // The programs, the shipped works and the compiled fixtures, once for the suite.
  static void SetUpTestSuite() {
    top = new platform::TempRoot;
    const std::string dir = top->path();
    for (const char* sub : {"/tests", "/bin", "/lib", "/works", "/compile"}) fs::create_directories(dir + sub);
    fs::copy_file(build() + "/tests/script_probe", dir + "/tests/script_probe");
    fs::copy_file(build() + "/bin/vldr_setup", dir + "/bin/vldr_setup");
    for (const auto& e : fs::directory_iterator(build() + "/lib"))
      if (e.path().extension() == ".so") fs::create_symlink(e.path(), dir + "/lib/" + e.path().filename().string());
    const std::string shipped = build() + "/shipped_root/c/Larkmoor/Works";
    for (const char* work : {"KJV.KSR", "KJV.KIX", "Settings.KDR", "Veldrin.KDR", "Scofield.KSR", "Scofield.KIX"})
      fs::copy_file(shipped + "/" + work, dir + "/works/" + work);
    int status = 0;
    setup = new std::string(probe_run::Shell_Output(
        "LARKMOOR_ROOT=" + dir + "/compile bash " + FIXTURE_COMPILER + " " + build() + " " + dir + "/works " + NOTES_FIXTURES_DIR +
            " >/dev/null && echo ready",
        status));
  }
  static void TearDownTestSuite() {
    delete setup;
    delete top;
  }

  // A fresh copy of the works and an installation over it.
  void SetUp() override {
    ASSERT_EQ(*setup, "ready\n");
    here = top->path() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(here);
    fs::create_directories(here);
    fs::copy(top->path() + "/works", here + "/works", fs::copy_options::recursive);
    int status = 0;
    ASSERT_EQ(probe_run::Shell_Output("LARKMOOR_ROOT=" + here + "/root " + top->path() + "/bin/vldr_setup --data-path " +
                                          build() + "/data --book-names " + build() + "/data/book_names.txt --works " +
                                          here + "/works >/dev/null && echo ready",
                                      status),
              "ready\n");
  }
  void TearDown() override { fs::remove_all(here); }

  std::string environment() const { return "LARKMOOR_ROOT=" + here + "/root QT_QPA_PLATFORM=offscreen "; }
  std::string run(const std::string& steps, int& status) const {
    return probe_run::Without_Log(
        probe_run::Shell_Output(environment() + top->path() + "/tests/script_probe --study " + steps, status));
  }
  std::string run(const std::string& steps) const {
    int status = 0;
    std::string output = run(steps, status);
    EXPECT_EQ(status, 0) << steps << "\n" << output;
    return output;
  }

  static platform::TempRoot* top;
  static std::string* setup;
  std::string here;
};
platform::TempRoot* Study_Notes::top = nullptr;
std::string* Study_Notes::setup = nullptr;

// Where a writable notes work has no note, the placeholder at each level: messages 1103 to 1106
// with the work's full name and the level word, and the three buttons with their commands and
// help contexts and the hand-point cursor (13); the third, whose dialog the program does not have
// yet, disabled with its hint.
TEST_F(Study_Notes, ThePlaceholderAtEachLevel) {
  const std::string buttons =
      "button EDIT_BUTTON enabled 1 command 140 help 2614 hint  cursor 13\n"
      "button NEW_STUDY_NOTE_BUTTON enabled 1 command 139 help 2615 hint  cursor 13\n"
      "button NEW_BUTTON enabled 0 command 220 help 1665 hint A new study note file cannot be made here yet cursor 13\n";
  const struct {
    const char* pane;
    const char* word;
  } cases[] = {
      {"MyNotes verse 'John 3:16'", "Verse"},
      {"MyNotes chapter 'Gen 1'", "Chapter"},
      {"MyNotes book Jude", "Book"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pane);
    const std::string word = c.word;
    const std::string output = run(std::string("pane ") + c.pane + " placeholder show");
    EXPECT_EQ(lines_starting(output, {"text", "button"}),
              "text My Notes has no study note on this " + word + "!\\r\\nTo create a study note for this " + word +
                  ", click this button: \\r\\nTo create a new note in a different study note file, click this button: "
                  "\\r\\nTo create a new study note file, click this button: \n" +
                  buttons);
  }
}

// From the placeholder at John 3:16: EDIT_BUTTON opens the new-note dialog for a verse range
// with the pane's reference and its work (the work box off without "New Note Reference Work");
// the note is created with its heading and edited; typed into and saved, it is in the work for
// a new process. What is typed goes below the heading, where the caret starts.
TEST_F(Study_Notes, ANoteMadeFromThePlaceholderIsSavedAndSeenByANewProcess) {
  const std::string output =
      run("pane MyNotes verse 'John 3:16' placeholder answer 'John 3:16' click EDIT_BUTTON state type 'Loved. ' save end");
  EXPECT_EQ(lines_starting(output, {"dialog", "state", "saved", "ended"}),
            "dialog flag 2 works MyNotes selected MyNotes box 0 panel 0 range John 3:16\n"
            "state work MyNotes editing 1 kind 9 key 1 reference John 3:16\n"
            "saved 1\nended 1\n");
  EXPECT_EQ(lines_starting(run("pane MyNotes verse 'John 3:16' stored verse 'John 3:16'"), {"stored", "key"}),
            "stored John 3:16 Loved.\\r\\n\n");
}

// Script_Edit_Text on a pane that shows a note edits that note as it stands; the change is saved
// into the same key.
TEST_F(Study_Notes, AShownNoteIsEditedInPlace) {
  const std::string output =
      run("pane MyNotes verse 'John 1:1' note edit state type 'Also: ' save end stored verse 'John 1:1'");
  EXPECT_EQ(lines_starting(output, {"dialog", "state", "saved", "stored"}),
            "state work MyNotes editing 1 kind 9 key 0 reference John 1:1\n"
            "saved 1\n"
            "stored Also: The Word was with God.\\r\\n\n");
}

// A new note's heading keeps its paragraph type through an edit: typed into and saved, and shown
// again by a new process, the heading is still a "Chapter Title" paragraph whose words are kept
// from auto-tagging, and the "Normal" paragraph made after it is still there.
TEST_F(Study_Notes, AHeadingKeepsItsParagraphTypeThroughAnEdit) {
  const std::string output =
      run("pane MyNotes verse 'John 3:16' placeholder answer 'John 3:16' click EDIT_BUTTON type 'Loved. ' save end");
  EXPECT_EQ(lines_starting(output, {"saved", "ended"}), "saved 1\nended 1\n");
  const std::string shown = lines_starting(run("pane MyNotes verse 'John 3:16' note modified"), {"modified"});
  // The words typed at the caret's start went below the heading, which stays a heading.
  EXPECT_NE(shown.find("editor <PARAGRAPH:Chapter Title><BEGIN_AUTOTAG_DISABLE>John "
                       "3:16<END_AUTOTAG_DISABLE>\\r\\n<PARAGRAPH:Normal>Loved."),
            std::string::npos)
      << shown;
}

// A note being edited that another writer stores anew is reloaded into the editor: its text is
// the stored one, with no changes waiting and the caret back at the start, where it stood before
// the five letters were typed (a caret place counts the paragraph's style objects too, so the
// places are compared with the one before typing).
TEST_F(Study_Notes, ANoteStoredAnewWhileEditedIsReloaded) {
  const std::string output =
      run("pane MyNotes verse 'John 1:1' note edit modified type 'Mine ' modified store 'Theirs.' modified");
  // "modified M caret C editor SOURCE": the state after the caret's place, and that place.
  std::vector<std::pair<std::string, int>> states;
  std::istringstream lines(lines_starting(output, {"modified", "stored"}));
  for (std::string line; std::getline(lines, line);) {
    const size_t caret = line.find(" caret "), editor = line.find(" editor ");
    if (caret == std::string::npos || editor == std::string::npos) {
      states.emplace_back(line, -1);
      continue;
    }
    states.emplace_back(line.substr(0, caret) + line.substr(editor),
                        std::atoi(line.substr(caret + 7, editor - caret - 7).c_str()));
  }
  ASSERT_EQ(states.size(), 4u) << output;
  EXPECT_EQ(states[0].first, "modified 0 editor <PARAGRAPH:Normal>The Word was with God.");
  EXPECT_EQ(states[1].first, "modified 1 editor <PARAGRAPH:Normal>Mine The Word was with God.");
  EXPECT_EQ(states[1].second, states[0].second + 5);
  EXPECT_EQ(states[2].first, "stored 1");
  EXPECT_EQ(states[3].first, "modified 0 editor <PARAGRAPH:Normal>Theirs.");
  EXPECT_EQ(states[3].second, states[0].second);
}

// A process killed (SIGKILL) right after the save returned loses nothing of the note.
TEST_F(Study_Notes, ASavedNoteSurvivesAKillRightAfterTheSave) {
  const std::string out_file = here + "/kill_out.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(out, 1);
    ::dup2(null, 2);
    ::setenv("LARKMOOR_ROOT", (here + "/root").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string probe = top->path() + "/tests/script_probe";
    ::execl(probe.c_str(), "script_probe", "--study", "pane", "MyNotes", "chapter", "Rom 8", "placeholder", "answer",
            "Rom 8", "click", "EDIT_BUTTON", "type", "Kept after a kill. ", "save", "hold", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool saved = false;
  while (!saved && std::chrono::steady_clock::now() < give_up) {
    saved = read_file(out_file).find("saved 1\n") != std::string::npos;
    int status = 0;
    if (!saved && waitpid(child, &status, WNOHANG) == child) break;
    if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(saved) << read_file(out_file);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(lines_starting(run("pane MyNotes chapter 'Rom 8' stored chapter 'Rom 8'"), {"stored"}),
            "stored Romans 8 Kept after a kill.\\r\\n\n");
}

// "Gen 1" in a chapter pane: the dialog asks for a chapter, the note is stored under the chapter
// key with the chapter's heading, and no verse-range key is made for it.
TEST_F(Study_Notes, GenesisOneInAChapterPaneIsStoredUnderTheChapterKey) {
  const std::string output =
      run("pane MyNotes chapter 'Gen 1' placeholder answer 'Gen 1' click EDIT_BUTTON state save end "
          "stored chapter 'Gen 1' stored verse 'Gen 1'");
  EXPECT_EQ(lines_starting(output, {"dialog", "state", "stored", "key"}),
            "dialog flag 1 works MyNotes selected MyNotes box 0 panel 0 range Gen 1\n"
            "state work MyNotes editing 1 kind 8 key 0 reference Gen 1\n"
            "stored Genesis 1 \\r\\n\n"
            "key none\nstored none\n");
}

// The new-note menu lists the writable notes works of the pane's category, the shipped "Study
// Notes" work among them though it holds no note yet, and not the published Scofield notes;
// choosing one and cancelling the dialog returns the pane to its former work; choosing one and
// confirming makes the note there.
TEST_F(Study_Notes, TheNewNoteMenuOffersTheWritableWorks) {
  const std::string output =
      run("pane MyNotes verse 'John 3:16' placeholder menu answer cancel choose 'Second Notes' state "
          "menu answer 'John 3:16' choose 'Second Notes' state save end stored verse 'John 3:16'");
  EXPECT_EQ(lines_starting(output, {"menu", "dialog", "state", "stored"}),
            "menu My Notes|Second Notes|Study Notes\n"
            "dialog flag 2 works Second selected Second box 0 panel 0 range John 3:16\n"
            "state work MyNotes editing 0 kind 9 key 0 reference John 3:16\n"
            "menu My Notes|Second Notes|Study Notes\n"
            "dialog flag 2 works Second selected Second box 0 panel 0 range John 3:16\n"
            "state work Second editing 1 kind 9 key 1 reference John 3:16\n"
            "stored John 3:16 \\r\\n\n");
}

// With "New Note Reference Work" the dialog's work box is on and offers the pane's work list; a
// work that refuses the note (the published Scofield notes, read-only) leaves nothing behind:
// the pane is back on its work, still showing the placeholder, and no note is stored.
TEST_F(Study_Notes, ANoteTheWorkRefusesLeavesNothingBehind) {
  const std::string output =
      run("pane MyNotes chapter 'Obadiah 1' works MyNotes,Scofield work-box placeholder answer 'Obadiah 1' Scofield "
          "click EDIT_BUTTON state show stored chapter 'Obadiah 1'");
  EXPECT_EQ(lines_starting(output, {"dialog", "state", "button EDIT", "stored"}),
            "dialog flag 1 works MyNotes,Scofield selected MyNotes box 1 panel 1 range Obadiah 1\n"
            "state work MyNotes editing 0 kind 8 key 0 reference Obadiah 1\n"
            "button EDIT_BUTTON enabled 1 command 140 help 2614 hint  cursor 13\n"
            "stored none\n");
}

// The study notes under a combination pane's Bible pane and under a multipane Bible window's
// Bible panes, over the default study-notes work (the first of the study-notes category): hidden or shown first as "Annotations\Show"
// says; each toggle (the combination's 11157, the window's 657) shows them with their splitter,
// the Bible pane's bottom edge on the splitter and 657 checked, or hides them with the Bible pane
// down to the bottom; twice brings back the start.
TEST_F(Study_Notes, StudyNotesUnderTheBiblePanes) {
  const std::string hidden = "notes hidden splitter hidden bible-bottom bottom checked 0 work MyNotes";
  const std::string shown = "notes shown splitter shown bible-bottom splitter checked 1 work MyNotes";
  const struct {
    const char* steps;
    std::vector<std::string> states;
  } cases[] = {
      {"combination KJV 'John 3:16' notes-state toggle-notes notes-state toggle-notes notes-state",
       {hidden, shown, hidden}},
      {"annotations-show combination KJV 'John 3:16' notes-state toggle-notes notes-state toggle-notes notes-state",
       {shown, hidden, shown}},
      {"multipane KJV 'John 3:16' notes-state toggle-notes notes-state toggle-notes notes-state",
       {hidden, shown, hidden}},
      {"annotations-show multipane KJV 'John 3:16' notes-state toggle-notes notes-state toggle-notes notes-state",
       {shown, hidden, shown}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    std::istringstream lines(lines_starting(run(c.steps), {"notes"}));
    for (const std::string& expected : c.states) {
      std::string line;
      ASSERT_TRUE(std::getline(lines, line));
      EXPECT_EQ(line.substr(0, line.find(" verse ")), expected);
    }
  }
}

// Shown study notes under a combination pane follow its Bible pane's verse and stay on their
// notes work.
TEST_F(Study_Notes, ShownStudyNotesFollowTheBiblePane) {
  const std::string state =
      lines_starting(run("annotations-show combination KJV 'John 3:16' bible-to 'Rom 8:28' notes-state"), {"notes"});
  EXPECT_EQ(state, "notes shown splitter shown bible-bottom splitter checked 1 work MyNotes verse Romans 8:28\n");
}

// A multipane Bible window's Bible pane marks the study-note work's notes by itself (no marker
// attached from outside): the caret on the marker at John 1:1 and the text activated shows them.
TEST_F(Study_Notes, TheMultipaneWindowsBiblePaneMarksTheStudyNotes) {
  const std::string output = run("multipane KJV 'John 1:1' activate marker notes-state");
  EXPECT_EQ(lines_starting(output, {"activate", "notes"}),
            "activate at John 1:1 tag 1\n"
            "notes shown splitter shown bible-bottom splitter checked 1 work MyNotes verse John 1:1\n");
}

// The Bible pane's text carries the study notes' markers (MyNotes has a note on John 1:1). Its
// text activated away from a marker leaves the hidden notes hidden where they were; activated with
// the caret on the marker, it shows them at the marker's verse, under a combination pane (its
// command 159) and under a multipane Bible window (its command 167) alike.
TEST_F(Study_Notes, ANoteMarkerActivatedShowsTheStudyNotes) {
  for (const char* holder : {"combination", "multipane"}) {
    SCOPED_TRACE(holder);
    const std::string output = run(std::string(holder) +
                                   " KJV 'John 1:1' note-markers activate plain notes-state activate marker notes-state");
    EXPECT_EQ(lines_starting(output, {"activate", "notes"}),
              "activate at John 1:1 tag 6\n"
              "notes hidden splitter hidden bible-bottom bottom checked 0 work MyNotes verse Gen 1:1\n"
              "activate at John 1:1 tag 1\n"
              "notes shown splitter shown bible-bottom splitter checked 1 work MyNotes verse John 1:1\n");
  }
}

// A verse the combination's inner Bible pane sends goes on to the study notes and, through the
// combination, to the panes linked to it; none of those deliveries comes back to the Bible pane.
TEST_F(Study_Notes, ADispatchOfTheInnerBiblePaneNeverComesBackToIt) {
  const std::string deliveries =
      lines_starting(run("annotations-show combination KJV 'John 3:16' trace-dispatch bible-to 'Rom 8:28' notes-state"),
                     {"delivery", "notes"});
  EXPECT_NE(deliveries.find("delivery bible to notes\n"), std::string::npos) << deliveries;
  EXPECT_NE(deliveries.find("delivery bible to holder\n"), std::string::npos) << deliveries;
  EXPECT_EQ(deliveries.find("to bible\n"), std::string::npos) << deliveries;
  EXPECT_NE(deliveries.find("verse Romans 8:28\n"), std::string::npos) << deliveries;
}

}  // namespace
