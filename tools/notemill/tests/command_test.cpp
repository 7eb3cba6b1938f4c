// The notemill program: command line, exit codes, progress and the source text it writes.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "note_database.h"
#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;

// The tests start the built program as a separate process, so they see its real exit code, console
// text and files.
std::string Notemill() { return platform::build_dir() + "/bin/notemill"; }

// Without the environment variable the path is relative, so the tests must then run from a folder
// two levels below the source root.
std::string Fixture(const std::string& name) {
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  return std::string(source ? source : "../..") + "/tools/notemill/tests/fixtures/" + name;
}

std::string File_Text(const std::string& path) {
  std::vector<uint8_t> b = platform::read_file_bytes(path);
  return std::string(b.begin(), b.end());
}

void Write_Database(const std::string& path, const std::vector<notemill::note_record>& records) {
  const std::string bytes = notemill::Encode_Note_Database(records);
  platform::write_file_bytes(path, bytes.data(), bytes.size());
}

// The header holds only a name. The shift binds tighter than the bar, so the other keys are
// 0x00010001, verse 1 alone, and 0x00010002, verses 1 to 2.
const std::vector<notemill::note_record> kSmallSet = {{0, "~N~"}, {1u << 16 | 1, "A"}, {1u << 16 | 2, "B"}};

// The fixture note set, made by make_note_db, converted and compared byte for byte with the
// reviewed source text beside it (VELDARO_UPDATE_GOLDEN=1 rewrites that file instead).
TEST(notemill_program, fixture_note_set_gives_the_golden_source_text) {
  platform::TempRoot root;
  const std::string db = root.native("notes.NOT");
  const platform::ProgramRun made =
      platform::run_program({platform::build_dir() + "/bin/make_note_db", Fixture("notes.txt"), db});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  // The closing slash is required: without it the last folder would be taken for a file name and
  // the program would exit with 3.
  const platform::ProgramRun run = platform::run_program({Notemill(), db, root.path() + "/"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string written = File_Text(root.native("notes.KTX"));
  // In update mode the test ends at the skip, so neither the comparison nor the checks below it
  // run.
  if (std::getenv("VELDARO_UPDATE_GOLDEN")) {
    platform::write_file_bytes(Fixture("notes.ktx"), written.data(), written.size());
    GTEST_SKIP() << "golden rewritten";
  }
  EXPECT_EQ(written, File_Text(Fixture("notes.ktx")));
  // Every line ends in CR LF; the title page's own CR LF arrives as CR CR LF.
  EXPECT_NE(written.find("#TITLE_PAGE:\r\nNotes on Romans\r\r\nfor the study group\r\n"), std::string::npos);
  EXPECT_EQ(written.find("Never written"), std::string::npos);
  // Progress: one backspace, "Record 0", then eight backspaces before each further count.
  EXPECT_EQ(run.out.substr(0, 9), "\bRecord 0");
  EXPECT_NE(run.out.find("Record 0\b\b\b\b\b\b\b\bRecord 1"), std::string::npos);
}

// The usage text holds plain LF in the program; the console writer is what turns each one into the
// CR LF expected here.
TEST(notemill_program, usage_without_arguments_exits_1) {
  const platform::ProgramRun run = platform::run_program({Notemill()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out,
            "\r\nStudy Note to Reference Work Source Compiler.\r\n"
            "\r\n"
            "This program creates an ASCII text source file from a Larkmoor Veldaro\r\n"
            "study note file.\r\n"
            "\r\n"
            "USAGE: notemill [Path]notefile[.EXT] [Path To destination]\r\n"
            "[ ] = Optional parameters.\r\n"
            "notefile : This is the Study Note file. The .NOT extension is optional.\r\n"
            "\r\n"
            "Example:\r\n"
            "notemill mynote                : This creates mynote.ktx\r\n"
            "notemill mynote.not            : This creates mynote.ktx\r\n"
            "notemill mynote c:\\documents\\  : This creates c:\\documents\\mynote.ktx\r\n"
            "    NOTE: the \\ is required on the end of the destination path\r\n");
}

TEST(notemill_program, note_file_names_and_destinations) {
  platform::TempRoot root;
  ASSERT_TRUE(fs::create_directories(root.native("c/out")));
  Write_Database(root.native("notes.NOT"), kSmallSet);
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;  // on standard output
    const char* written;  // the file made, under the root; "" for none
  } cases[] = {
      {{"notes.TXT"}, 2, "\r\nERROR: The note file must have a .not extension!\r\n", ""},
      {{"notes.NoT", "c:\\out"}, 3, "\r\nERROR: The second parameter should only be the destination path!\r\n", ""},
      {{"notes", "c:\\out\\"}, 0, "", "c/out/notes.KTX"},          // .NOT added
      {{"notes.NoT", "C:\\OUT\\", "ignored"}, 0, "", "c/out/notes.KTX"},
      {{"notes"}, 0, "", "notes.ktx"},                              // into the current folder
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {Notemill()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Output from an earlier case would satisfy or spoil the checks below, so both possible files
    // go first. Removing a file that does not exist is not an error.
    fs::remove(root.native("c/out/notes.KTX"));
    fs::remove(root.native("notes.ktx"));
    const platform::ProgramRun run = platform::run_program(argv, "", root.path());
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0] << " " << run.err;
    if (*c.message) {
      EXPECT_EQ(run.out, c.message);
    }
    if (*c.written) {
      // The small set has no title page, so its output begins with the name line, whose first 14
      // characters end at the apostrophe.
      EXPECT_EQ(File_Text(root.native(c.written)).substr(0, 14), "#FULL_NAME: N'") << c.written;
    } else {
      EXPECT_FALSE(fs::exists(root.native("c/out/notes.KTX")));
    }
  }
}

TEST(notemill_program, failures_exit_4_with_a_message) {
  platform::TempRoot root;
  // A file with no records is still well formed: its 12 header bytes match a count of 0. It
  // therefore opens, and the run fails only when the first record is asked for, with a message of
  // its own.
  Write_Database(root.native("empty.NOT"), {});
  Write_Database(root.native("good.NOT"), kSmallSet);
  std::string damaged = notemill::Encode_Note_Database(kSmallSet);
  // The last record still claims one byte of text, but none is left after its key and length, so
  // the open fails.
  damaged.pop_back();
  platform::write_file_bytes(root.native("damaged.NOT"), damaged.data(), damaged.size());
  std::string too_long = notemill::Encode_Note_Database({{0, "x"}});
  // The length field of the first record starts at 12 + 4 = 16, after the file header and the key.
  // 30000 is 0x7530, stored with its low byte first.
  too_long[16] = char(0x30);  // a text length of 30000 does not fit the record buffer
  too_long[17] = char(0x75);
  platform::write_file_bytes(root.native("long.NOT"), too_long.data(), too_long.size());
  struct Case {
    std::string note, destination, message;
  } cases[] = {
      {"missing.NOT", root.path() + "/", "[Error!] Could not open "},
      {"damaged.NOT", root.path() + "/", "[Error!] Could not open "},
      {"long.NOT", root.path() + "/", "[Error!] Could not open "},
      {"empty.NOT", root.path() + "/", "[Error!] This note set is empty!"},
      {"good.NOT", root.path() + "/no/such/folder/", "[Error!] Cannot open "},
  };
  // The good database with a missing destination folder gets past the open and fails on creating
  // the output.
  for (const Case& c : cases) {
    const platform::ProgramRun run =
        platform::run_program({Notemill(), root.native(c.note), c.destination});
    EXPECT_EQ(run.exit_code, 4) << c.note;
    // Message boxes arrive on standard error with their title in brackets. Only the beginning is
    // compared, because the rest holds the temporary path.
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << c.note << ": " << run.err;
  }
}

}  // namespace
