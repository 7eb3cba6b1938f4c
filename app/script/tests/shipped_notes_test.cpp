// Study notes on the installed (empty) study-notes work, edited in a document window beside a
// KJV pane through script_probe --note, each run a process of its own over a private copy of the
// installation (the notes written never reach the shared works): begin, the lock against a second
// editor, compile, the note seen by a new process; the note kept
// whole when the process is killed while it compiles; the edge cases of closing, the lost key
// and compile errors; no tagging file left behind.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Trun {
  std::string out, err;
  int status = -1;
};

class ShippedNotes : public testing::Test {
 protected:
  void SetUp() override {
    const char* shipped = std::getenv("LARKMOOR_ROOT");
    ASSERT_NE(shipped, nullptr);
    root_ = fs::path(platform::build_dir()) / "tests" / "notes_root" / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(shipped, root_ / "installation", fs::copy_options::recursive);
    fs::create_directories(root_ / "tmp");
  }
  void TearDown() override { fs::remove_all(root_); }
  // A text file of two paragraphs ("Grace abounds", "peace follows") for a note's text; an empty
  // path when it cannot be written.
  fs::path two_paragraphs() const {
    const fs::path two = root_ / "two.txt";
    FILE* f = std::fopen(two.c_str(), "wb");
    if (f == nullptr) return {};
    std::fputs("Grace abounds\r\npeace follows", f);
    return std::fclose(f) == 0 ? two : fs::path();
  }

  std::string environment() const {
    return "LARKMOOR_ROOT='" + (root_ / "installation").string() + "' TMPDIR='" + (root_ / "tmp").string() +
           "' QT_QPA_PLATFORM=offscreen ";
  }
  std::string command(const std::string& steps) const {
    return environment() + platform::build_dir() + "/shipped/tests/script_probe --note " + steps;
  }

  Trun run(const std::string& steps) const {
    const std::string err_file = (root_ / "stderr.txt").string();
    Trun result;
    FILE* pipe = popen((command(steps) + " 2>'" + err_file + "'").c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while (pipe && (read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), read);
    result.status = pipe ? pclose(pipe) : -1;
    result.err = read_file(err_file);
    return result;
  }

  static std::string read_file(const fs::path& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      std::array<char, 4096> buffer{};
      size_t n = 0;
      while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) text.append(buffer.data(), n);
      std::fclose(f);
    }
    return text;
  }

  // The lines of the output that are not the message log's.
  static std::vector<std::string> lines(const std::string& output) {
    std::vector<std::string> kept;
    size_t at = 0;
    while (at < output.size()) {
      size_t end = output.find('\n', at);
      if (end == std::string::npos) end = output.size();
      const std::string line = output.substr(at, end - at);
      if (line.rfind("log ", 0) != 0) kept.push_back(line);
      at = end + 1;
    }
    return kept;
  }
  static std::string line_starting(const std::string& output, const std::string& start) {
    for (const std::string& line : lines(output))
      if (line.rfind(start, 0) == 0) return line;
    return "(no " + start + ")";
  }
  // Every line of the output that begins with the text, in order.
  static std::vector<std::string> lines_starting(const std::string& output, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : lines(output))
      if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
  }

  // The tagging files left in the private temporary folder.
  std::vector<std::string> tagging_files() const {
    std::vector<std::string> left;
    for (const fs::directory_entry& folder : fs::directory_iterator(root_ / "tmp"))
      if (folder.is_directory())
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path()))
          if (file.path().filename().string().rfind("VLDR", 0) == 0) left.push_back(file.path().filename().string());
    return left;
  }

  // Runs script_probe --note with the steps in a process of its own and kills it the delay after
  // the note's compile has begun (at once when the process ends before).
  void kill_during_compile(const std::vector<std::string>& steps, int delay_us) const {
    const std::string out_file = (root_ / "kill_out.txt").string();
    std::vector<std::string> arguments = {"script_probe", "--note"};
    arguments.insert(arguments.end(), steps.begin(), steps.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string probe = platform::build_dir() + "/shipped/tests/script_probe";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(out, 1);
      ::dup2(null, 2);
      ::setenv("LARKMOOR_ROOT", (root_ / "installation").c_str(), 1);
      ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::execv(probe.c_str(), argv.data());
      _exit(127);
    }
    // Wait until the compile begins, then kill the probe after the delay.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (read_file(out_file).find("compiling") == std::string::npos && std::chrono::steady_clock::now() < give_up) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
  }

  fs::path root_;
};

// Begin, a second pane refused with message 172, type a note naming Rom 5:8 and save: the scratch
// compile and the note compile run; editing ends and the pane shows the stored note again; a new
// process shows the same note.
TEST_F(ShippedNotes, ANoteIsEditedCompiledAndSeenByANewProcess) {
  const Trun edit = run("new begin begin-second auto-tag type 'Grace: see Rom 5:8' save end show");
  ASSERT_EQ(edit.status, 0) << edit.out << edit.err;
  const std::vector<std::string> expected_start = {"key none", "new note", "begin editing", "begin-second refused",
                                                   "compiling", "compiled 1", "query save 1 1"};
  std::vector<std::string> got = lines(edit.out);
  ASSERT_GE(got.size(), expected_start.size()) << edit.out;
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + long(expected_start.size())), expected_start) << edit.out;
  EXPECT_NE(edit.err.find("You cannot edit this study note because"), std::string::npos) << edit.err;
  // The scratch work the note was compiled through lies in the folder of works.
  EXPECT_TRUE(fs::exists(root_ / "installation" / "c" / "Larkmoor" / "Works" / "LMTemp.KDR"));
  // The tagged reference shows as the verse's text.
  EXPECT_EQ(line_starting(edit.out, "note "), "note Grace: see Romans 5:8 ");

  const Trun again = run("show");
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(line_starting(again.out, "key "), "key found");
  EXPECT_EQ(line_starting(again.out, "note "), "note Grace: see Romans 5:8 ");
  EXPECT_EQ(tagging_files(), std::vector<std::string>{});
}

// "Rom 5:8" of a saved note is tagged as a Bible reference: the engine's mark tool reads its
// source file inside the program, whose installed static works hold the whole file space the
// engine shares out among them.
TEST_F(ShippedNotes, TheNotesBibleReferenceIsTagged) {
  const Trun edit = run("new begin auto-tag type 'Grace: see Rom 5:8' save end show");
  ASSERT_EQ(edit.status, 0) << edit.out << edit.err;
  EXPECT_EQ(edit.err.find("Error while tagging"), std::string::npos) << edit.err;
  EXPECT_EQ(line_starting(edit.out, "bible tags "), "bible tags 1") << edit.out;
  EXPECT_EQ(tagging_files(), std::vector<std::string>{});
}

// With auto-tag off nothing re-tags a reference on saving, so a link lives only as long as the
// editor keeps it: a reference marked as a link is saved as the link, comes back into the editor
// as a link when the note is edited again (in another process), and is saved again as the link.
TEST_F(ShippedNotes, ALinkSurvivesEditingWithAutoTagOff) {
  const std::string link = "<BIBLE:Romans 5:8>";
  const Trun first = run("no-auto-tag new begin type 'Grace see Rom 5:8 today' select 'Rom 5:8' mark-bible save end show");
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_EQ(line_starting(first.out, "markup "), "markup <PARAGRAPH:Normal>Grace see " + link + " today ");
  EXPECT_EQ(line_starting(first.out, "bible tags "), "bible tags 1");

  const Trun again = run("no-auto-tag begin editor type 'Still ' save end show");
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(line_starting(again.out, "editor "), "editor Grace see Romans 5:8 today  (bible tags 1)");
  EXPECT_EQ(line_starting(again.out, "markup "), "markup <PARAGRAPH:Normal>Still Grace see " + link + " today ");

  const Trun shown = run("show");
  ASSERT_EQ(shown.status, 0) << shown.out << shown.err;
  EXPECT_EQ(line_starting(shown.out, "markup "), "markup <PARAGRAPH:Normal>Still Grace see " + link + " today ");
  EXPECT_EQ(line_starting(shown.out, "bible tags "), "bible tags 1");
}

// A process killed at several points of a note's compile leaves the work holding either the old
// note or the new one, never neither, and the work opens again.
TEST_F(ShippedNotes, AKillDuringTheCompileKeepsTheOldOrTheNewNote) {
  ASSERT_EQ(run("new begin type 'Old note' save end").status, 0);
  for (int delay_us : {0, 200, 500, 1000, 2000, 4000, 8000, 16000, 32000}) {
    // The note before this run: an earlier kill that came after its compile left the new note.
    const std::string old_note = line_starting(run("show").out, "note ");
    ASSERT_EQ(old_note.rfind("note ", 0), 0u) << delay_us;
    const std::string new_note = "note New text, " + old_note.substr(5);
    kill_during_compile({"begin", "type", "New text, ", "auto-tag", "save", "end"}, delay_us);
    const Trun shown = run("show");
    ASSERT_EQ(shown.status, 0) << delay_us << shown.out << shown.err;
    const std::string note = line_starting(shown.out, "note ");
    EXPECT_TRUE(note == old_note || note == new_note) << delay_us << ": " << note;
  }
}

// The same for a note that puts a topic new to the work on its words: after the kill the work holds
// the old note, or the new one with its topic, and opens again.
TEST_F(ShippedNotes, AKillDuringTheCompileOfANewTopicKeepsTheOldOrTheNewNote) {
  ASSERT_EQ(run("no-auto-tag new begin type 'Old note' save end").status, 0);
  for (int delay_us : {0, 500, 2000, 8000, 32000}) {
    const Trun before = run("stored");
    ASSERT_EQ(before.status, 0) << delay_us << before.out << before.err;
    const std::string old_note = line_starting(before.out, "stored ");
    ASSERT_EQ(old_note.rfind("stored ", 0), 0u) << delay_us;
    const std::string new_note = "stored New <BEGIN_TOPIC_HYPERTEXT:FAITH>faith<END_HYPERTEXT> " + old_note.substr(7);
    kill_during_compile({"no-auto-tag", "begin", "type", "New faith ", "select", "faith", "topic", "save", "end"},
                        delay_us);
    const Trun after = run("stored show");
    ASSERT_EQ(after.status, 0) << delay_us << after.out << after.err;
    const std::string note = line_starting(after.out, "stored ");
    EXPECT_TRUE(note == old_note || note == new_note) << delay_us << ": " << note;
  }
}

// Closing with unsaved changes asks once: Cancel keeps pane and edit, No closes without
// compiling; with the save-without-asking preference the close compiles silently; a lost key
// ends editing without giving the old data source back. No tagging file is left behind by any
// of them.
TEST_F(ShippedNotes, TheEdgesOfEditingANote) {
  ASSERT_EQ(run("new begin type 'Kept' save end").status, 0);
  const struct {
    const char* steps;
    std::vector<std::string> expected;  // the lines after "begin editing"
    const char* note_after;
  } cases[] = {
      {"begin type 'More ' answer cancel close state",
       {"close stays", "state editing 1 modified 1 source 0"},
       "note Kept "},
      {"begin type 'More ' answer no close state",
       {"close closes", "state editing 0 modified 0 source 1"},
       "note Kept "},
      {"begin type 'More ' no-ask close state",
       {"close closes", "state editing 0 modified 0 source 1"},
       "note More Kept "},
      {"begin type 'Other ' lost-key state",
       {"lost key", "state editing 0 modified 0 source 0"},
       "note More Kept "},
  };
  for (const auto& k : cases) {
    const Trun edit = run(k.steps);
    ASSERT_EQ(edit.status, 0) << k.steps << edit.out << edit.err;
    std::vector<std::string> got = lines(edit.out);
    const auto begun = std::find(got.begin(), got.end(), "begin editing");
    ASSERT_NE(begun, got.end()) << edit.out;
    EXPECT_EQ(std::vector<std::string>(begun + 1, got.end()), k.expected) << k.steps;
    EXPECT_EQ(line_starting(run("show").out, "note "), k.note_after) << k.steps;
    EXPECT_EQ(tagging_files(), std::vector<std::string>{}) << k.steps;
  }
}

// The editing commands that send a paragraph through the scratch work, on the note being edited:
// a Bible reference put on selected words is a Bible tag in the editor at once (before any
// compile); a text type over a selection that runs into the next paragraph is taken and the two
// paragraphs stay apart; a topic on selected words leaves them as they were; the words stay
// selected after each of these, also when a link before them reads longer once re-sourced
// ("Rom 5:8" becoming "Romans 5:8"); a type the default work lacks is refused. Each note then
// compiles and is seen by a new process.
TEST_F(ShippedNotes, TheScratchWorkCommandsChangeTheNoteBeingEdited) {
  const fs::path two = two_paragraphs();
  ASSERT_FALSE(two.empty());
  const struct {
    std::string steps;
    std::vector<std::string> expected;  // the lines after "begin editing" up to the compile
    const char* note_after;
  } cases[] = {
      {"new begin type 'Grace see Rom 5:8 today' select 'Rom 5:8' editor mark-bible selection editor save",
       {"selected Rom 5:8", "editor Grace see Rom 5:8 today (bible tags 0)", "mark bible done", "selection Rom 5:8",
        "editor Grace see Rom 5:8 today  (bible tags 1)"},
       "note Grace see Romans 5:8 today "},
      {"new begin load '" + two.string() + "' select abounds select-to peace text-type Italic selection editor save",
       {"load done", "selected abounds", "selected abounds|peace", "text type Italic done", "selection abounds|peace",
        "editor Grace abounds|peace follows  (bible tags 0)"},
       "note Grace abounds |peace follows "},
      {"new begin type 'Grace and faith today' select faith topic selection editor save",
       {"selected faith", "topic done", "selection faith", "editor Grace and faith today  (bible tags 0)"},
       "note Grace and faith today "},
      {"new begin type 'Grace see Rom 5:8 today' select 'Rom 5:8' mark-bible select today text-type Bold selection editor save",
       {"selected Rom 5:8", "mark bible done", "selected today", "text type Bold done", "selection today",
        "editor Grace see Romans 5:8 today  (bible tags 1)"},
       "note Grace see Romans 5:8 today"},
      {"new begin type 'Grace abounds' select abounds text-type 'No Such Type' save",
       {"selected abounds", "text type  refused"},
       "note Grace abounds "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.steps);
    fs::remove_all(root_ / "installation");
    fs::copy(std::getenv("LARKMOOR_ROOT"), root_ / "installation", fs::copy_options::recursive);
    const Trun edit = run(k.steps + " end");
    ASSERT_EQ(edit.status, 0) << edit.out << edit.err;
    std::vector<std::string> got = lines(edit.out);
    const auto begun = std::find(got.begin(), got.end(), "begin editing");
    const auto compiling = std::find(got.begin(), got.end(), "compiling");
    ASSERT_TRUE(begun != got.end() && compiling != got.end()) << edit.out;
    EXPECT_EQ(std::vector<std::string>(begun + 1, compiling), k.expected) << edit.out;
    EXPECT_EQ(line_starting(edit.out, "compiled "), "compiled 1") << edit.err;
    EXPECT_EQ(line_starting(run("show").out, "note "), k.note_after);
  }
}

// A text type set on words of a note stays on those words when the note is saved, and again when
// the saved note is edited and saved once more: the stored source (the compiled record as the engine
// shows its source) closes each type where its words end. The cases: a type inside a paragraph, one
// at a paragraph's start (no other style before it), two types side by side, one over a paragraph
// start, one behind a topic link in the same paragraph (the link's text counted once), one right
// behind a Bible link written as its reference alone (its text counted, the blank kept between
// the link and the type), and words
// deleted together with the start of their type (the end left alone is dropped, which the compiler
// would refuse).
TEST_F(ShippedNotes, ATextTypeStaysOnItsWordsThroughSaving) {
  const fs::path two = two_paragraphs();
  ASSERT_FALSE(two.empty());
  const struct {
    std::string typed, edit;  // the first edit's steps after "begin"; the second edit's
    const char* first;        // the stored source after each edit
    const char* second;
  } cases[] = {
      {"type 'Grace abounds in faith today' select abounds text-type Italic", "type 'So '",
       "stored Grace <BEGIN_TEXT_TYPE:Italic>abounds<END_TEXT_TYPE> in faith today ",
       "stored So Grace <BEGIN_TEXT_TYPE:Italic>abounds<END_TEXT_TYPE> in faith today "},
      {"type 'Grace abounds in faith today' select Grace text-type Bold", "",
       "stored <BEGIN_TEXT_TYPE:Bold>Grace<END_TEXT_TYPE> abounds in faith today ",
       "stored <BEGIN_TEXT_TYPE:Bold>Grace<END_TEXT_TYPE> abounds in faith today "},
      {"type 'Grace see more today' select see text-type Italic select more text-type Bold", "",
       "stored Grace <BEGIN_TEXT_TYPE:Italic>see<END_TEXT_TYPE> <BEGIN_TEXT_TYPE:Bold>more<END_TEXT_TYPE> today ",
       "stored Grace <BEGIN_TEXT_TYPE:Italic>see<END_TEXT_TYPE> <BEGIN_TEXT_TYPE:Bold>more<END_TEXT_TYPE> today "},
      {"load '" + two.string() + "' select abounds select-to peace text-type Italic", "",
       "stored Grace <BEGIN_TEXT_TYPE:Italic>abounds <END_TEXT_TYPE>|<BEGIN_TEXT_TYPE:Italic>peace<END_TEXT_TYPE> follows ",
       "stored Grace <BEGIN_TEXT_TYPE:Italic>abounds<END_TEXT_TYPE> |<BEGIN_TEXT_TYPE:Italic>peace<END_TEXT_TYPE> follows "},
      {"type 'Grace and faith and hope today' select faith topic select hope text-type Bold", "",
       "stored Grace and <BEGIN_TOPIC_HYPERTEXT:FAITH>faith<END_HYPERTEXT> and <BEGIN_TEXT_TYPE:Bold>hope<END_TEXT_TYPE> today ",
       "stored Grace and <BEGIN_TOPIC_HYPERTEXT:FAITH>faith<END_HYPERTEXT> and <BEGIN_TEXT_TYPE:Bold>hope<END_TEXT_TYPE> today "},
      {"type 'Grace see Rom 5:8 today and more' select 'Rom 5:8' mark-bible select today text-type Bold", "",
       "stored Grace see <BIBLE:Romans 5:8> <BEGIN_TEXT_TYPE:Bold>today<END_TEXT_TYPE> and more ",
       "stored Grace see <BIBLE:Romans 5:8> <BEGIN_TEXT_TYPE:Bold>today<END_TEXT_TYPE> and more "},
      {"type 'Grace abounds in faith today' select abounds text-type Italic", "select Grace select-to abounds delete",
       "stored Grace <BEGIN_TEXT_TYPE:Italic>abounds<END_TEXT_TYPE> in faith today ",
       "stored  in faith today "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed + " / " + k.edit);
    fs::remove_all(root_ / "installation");
    fs::copy(std::getenv("LARKMOOR_ROOT"), root_ / "installation", fs::copy_options::recursive);
    const Trun first = run("no-auto-tag new begin " + k.typed + " save end stored");
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(line_starting(first.out, "compiled "), "compiled 1") << first.out;
    EXPECT_EQ(line_starting(first.out, "stored "), k.first);
    // A new process begins editing the stored note, changes it and saves it again.
    const Trun second = run("no-auto-tag begin " + k.edit + " save end stored");
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(line_starting(second.out, "compiled "), "compiled 1") << second.out;
    EXPECT_EQ(line_starting(second.out, "stored "), k.second);
  }
}

// A text type the reader knows by another name than the work's: the note pane offers and sets the
// name the reader sees, and the saved note carries the work's own name.
TEST_F(ShippedNotes, ATextTypeShownUnderAnotherNameIsStoredByItsOwn) {
  const Trun run_ = run("no-auto-tag alias-text-type Italic=Slanted new begin type 'Grace abounds today' select abounds "
                        "text-type Slanted save end stored");
  ASSERT_EQ(run_.status, 0) << run_.out << run_.err;
  EXPECT_EQ(line_starting(run_.out, "text type "), "text type Slanted done") << run_.out;
  EXPECT_EQ(line_starting(run_.out, "compiled "), "compiled 1") << run_.out;
  EXPECT_EQ(line_starting(run_.out, "stored "), "stored Grace <BEGIN_TEXT_TYPE:Italic>abounds<END_TEXT_TYPE> today ");
}

// A topic the study-notes work does not have yet, put on selected words (command 141), is defined
// in the work and stored with the note: the saved source links the words to it, the words keep
// their blank, and a new process finds the link, keeps it through another edit and save, and adds
// a second new topic beside it.
TEST_F(ShippedNotes, ATopicNewToTheWorkIsStoredWithTheNote) {
  const Trun first = run("no-auto-tag new begin type 'Grace and faith today' select faith topic save end stored show");
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_EQ(line_starting(first.out, "topic "), "topic done");
  EXPECT_EQ(line_starting(first.out, "compiled "), "compiled 1") << first.out;
  EXPECT_EQ(line_starting(first.out, "stored "), "stored Grace and <BEGIN_TOPIC_HYPERTEXT:FAITH>faith<END_HYPERTEXT> today ");
  EXPECT_EQ(line_starting(first.out, "note "), "note Grace and faith today ");
  const Trun again = run("no-auto-tag stored begin type 'hope ' select hope topic save end stored show");
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  const std::vector<std::string> stored = lines_starting(again.out, "stored ");
  EXPECT_EQ(stored, (std::vector<std::string>{
                        "stored Grace and <BEGIN_TOPIC_HYPERTEXT:FAITH>faith<END_HYPERTEXT> today ",
                        "stored <BEGIN_TOPIC_HYPERTEXT:HOPE>hope<END_HYPERTEXT> Grace and "
                        "<BEGIN_TOPIC_HYPERTEXT:FAITH>faith<END_HYPERTEXT> today "}))
      << again.out;
  EXPECT_EQ(line_starting(again.out, "note "), "note hope Grace and faith today ");
}

// A link to an address (142) on selected words: the dialog is offered the words and "http://", the
// words give way to the link showing its text, the note is stored with the link, and the link
// survives a second process's edit of the note. Without a selection the link goes in at the caret.
TEST_F(ShippedNotes, ALinkToAnAddressIsStoredWithTheNote) {
  const Trun first = run("no-auto-tag new begin type 'Read the site today' select 'the site' "
                         "link ';http://example.org/a' save end stored show");
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_EQ(line_starting(first.out, "link "), "link offered the site|http:// done");
  EXPECT_EQ(line_starting(first.out, "compiled "), "compiled 1") << first.out;
  EXPECT_EQ(line_starting(first.out, "stored "), "stored Read <LAUNCH:the site;http://example.org/a> today ");
  EXPECT_EQ(line_starting(first.out, "note "), "note Read the site today ");
  const Trun again = run("no-auto-tag stored begin type 'Now ' link 'Larkmoor;http://larkmoor.example' save end stored show");
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(line_starting(again.out, "link "), "link offered |http:// done");
  const std::vector<std::string> stored = lines_starting(again.out, "stored ");
  EXPECT_EQ(stored, (std::vector<std::string>{
                        "stored Read <LAUNCH:the site;http://example.org/a> today ",
                        "stored Now <LAUNCH:Larkmoor;http://larkmoor.example> Read <LAUNCH:the site;http://example.org/a> today "}))
      << again.out;
  EXPECT_EQ(line_starting(again.out, "note "), "note Now Larkmoor Read the site today ");
}

// A link inserted with the caret on a link (no selection) takes the whole link: the dialog is
// offered its text and the new link replaces it; with the caret on other words a link goes in at
// the caret. Each case edits, in a new process, a note stored with one link.
TEST_F(ShippedNotes, TheCaretOnALinkTakesTheWholeLink) {
  struct Tcase {
    const char* caret;
    const char* answer;
    const char* offered;
    const char* stored;
  };
  const Tcase cases[] = {
      {"site", ";http://example.org/b", "link offered the site|http:// done",
       "stored Read <LAUNCH:the site;http://example.org/b> today "},
      {"the site", "new site;http://example.org/c", "link offered the site|http:// done",
       "stored Read <LAUNCH:new site;http://example.org/c> today "},
      {"today", "Here;http://example.org/d", "link offered |http:// done",
       "stored Read <LAUNCH:the site;http://example.org/a> <LAUNCH:Here;http://example.org/d> today "},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.caret);
    SetUp();  // a fresh copy of the installation for each case
    const Trun first = run("no-auto-tag new begin type 'Read the site today' select 'the site' "
                           "link ';http://example.org/a' save end");
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const Trun again = run(std::string("no-auto-tag new begin caret '") + c.caret + "' link '" + c.answer +
                           "' save end stored");
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(line_starting(again.out, "link "), c.offered) << again.out;
    EXPECT_EQ(line_starting(again.out, "stored "), c.stored) << again.out;
  }
}

// Change reference: the saved note moves to the verse the reference dialog answers (its text with
// it, nothing left at the old verse) and the pane edits it there; moving it onto a verse that has
// a note is refused with the "Change reference" box.
TEST_F(ShippedNotes, TheNoteMovesToAnotherReference) {
  const Trun moved = run("new begin type 'Moved note' save end change-reference 'John 3:17' note-at 'John 3:16' "
                         "note-at 'John 3:17' change-reference 'John 3:17'");
  ASSERT_EQ(moved.status, 0) << moved.out << moved.err;
  std::vector<std::string> got = lines(moved.out);
  const auto asked = std::find(got.begin(), got.end(), "dialog from John 3:16");
  ASSERT_NE(asked, got.end()) << moved.out;
  EXPECT_EQ(std::vector<std::string>(asked, got.end()),
            (std::vector<std::string>{"dialog from John 3:16", "change reference done", "pane John 3:17 editing 1",
                                      "note at John 3:16 none", "note at John 3:17 Moved note \\r\\n",
                                      "dialog from John 3:17",
                                      "box Change reference | There is already an existing key for John 3:17 #21001",
                                      "change reference refused", "pane John 3:17 editing 0"}))
      << moved.out;
  // A new process finds the note at its new verse only.
  const Trun again = run("note-at 'John 3:16' note-at 'John 3:17'");
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(line_starting(again.out, "note at John 3:16"), "note at John 3:16 none");
  EXPECT_EQ(line_starting(again.out, "note at John 3:17"), "note at John 3:17 Moved note \\r\\n");
}

// While a note is edited the bookmark command and the stepping to the next and previous
// reference are off and the control-keys switch is off (typed letters go into the note); ending
// the edit turns the commands back on and sets the switch to the opposite of the preference that
// requires control keys (not set here).
TEST_F(ShippedNotes, EditingTurnsTheNavigationCommandsOffUntilItEnds) {
  const Trun edit = run("new commands begin commands type 'x' answer no end commands");
  ASSERT_EQ(edit.status, 0) << edit.out << edit.err;
  const std::vector<std::string> got = lines_starting(edit.out, "commands ");
  EXPECT_EQ(got, (std::vector<std::string>{"commands bookmark 1 next 1 previous 1 control-keys 0",
                                           "commands bookmark 0 next 0 previous 0 control-keys 0",
                                           "commands bookmark 1 next 1 previous 1 control-keys 1"}))
      << edit.out;
}

// The note pane's work saved as source through the save dialog: the dialog names the work, and
// the file holds the note compiled before, with nothing left of the file's making.
TEST_F(ShippedNotes, TheNotesWorkIsSavedAsSource) {
  const fs::path file = root_ / "notes.ktx";
  const Trun save = run("new begin type 'Grace: see Rom 5:8' save end save-source '" + file.string() + "'");
  ASSERT_EQ(save.status, 0) << save.out << save.err;
  EXPECT_EQ(line_starting(save.out, "dialog "), "dialog Save Study Notes as source file");
  EXPECT_EQ(line_starting(save.out, "saved "), "saved 1") << save.err;
  // The reference was tagged as the note compiled (the auto-tag preference is on by default).
  const std::string source = read_file(file);
  EXPECT_NE(source.find("#VERSE_COMMENTARY:John 3:16\r\n\r\nGrace: see <BIBLE:Romans 5:8>"), std::string::npos) << source;
  EXPECT_FALSE(fs::exists(file.string() + ".partial"));
}

// Opening a pane's text in a window of its own: the KJV pane asks the Bible template's open
// command (507) for its work and kind, the note pane the verse-commentary template's (20007) for
// the note's work at its own key, whose text is the note's verse.
TEST_F(ShippedNotes, APanesTextOpensInAWindowOfItsOwn) {
  const Trun open = run("new full-window");
  ASSERT_EQ(open.status, 0) << open.out << open.err;
  const std::vector<std::string> got = lines_starting(open.out, "open ");
  EXPECT_EQ(got, (std::vector<std::string>{"open 507 KJV 3 ", "open 20007 VELdrin 9 John 3:16"})) << open.out;
}

// The KJV pane's first paragraph (John 3:16 and 17) copied: the clipboard's text is the range the
// selection spans, the verses and the work's source line; its rich text holds the verse.
TEST_F(ShippedNotes, ACopyOfJohn316ReadsBackAsTextAndRichText) {
  const Trun copy = run("copy-verse");
  ASSERT_EQ(copy.status, 0) << copy.out << copy.err;
  const std::string verse = "For God so loved the world, that he gave his only begotten Son";
  EXPECT_EQ(line_starting(copy.out, "clipboard text ").substr(0, 31), "clipboard text John 3:16-17\\r\\n") << copy.out;
  EXPECT_NE(line_starting(copy.out, "clipboard text ").find(verse), std::string::npos) << copy.out;
  const std::string rtf = copy.out.substr(copy.out.find("clipboard rtf "));
  EXPECT_EQ(rtf.rfind("clipboard rtf {\\rtf1", 0), 0u) << rtf;
  EXPECT_NE(rtf.find(verse), std::string::npos) << rtf;
}

}  // namespace
