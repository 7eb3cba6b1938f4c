/*
 * Checks the coding of data lines, the export and the import against store files opened through
 * the store library. Store gives a test its client on one file below a temporary root, and
 * Scripted_Host plays the user, handing out queued overwrite answers and recording questions and
 * reports. Exports are compared as text, either with a literal or with the export of a second
 * store filled by an import. The import tests for answers, conflicts and damage write their input
 * by hand, run Import_Text, then check the result, the recorded calls and what the store holds
 * afterwards.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "golden.h"
#include "platform/test_support.h"
#include "vakcommon/export_text.h"

using namespace vaktools;

namespace {

// A store file of its own in a fresh root, through the library's object.
class Store {
 public:
  // client_ is built from vak_, which works because vak_ is declared first and members are
  // initialised in that order.
  explicit Store(const std::string& file) : vak_(Create_VAK_Interface()), client_(vak_) {
    // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor. The test goes on after a failed open.
    EXPECT_EQ(client_.Open_Store_File(file).Code, 0);
  }
  // client_ still exists while this body runs and points to the freed object afterwards, so
  // nothing may use it from here on.
  ~Store() { Free_VAK_Interface(vak_); }
  Store_Client& operator*() { return client_; }
  Store_Client* operator->() { return &client_; }

 private:
  VAK_Interface* vak_;
  Store_Client client_;
};

// Answers from a script; records what it was asked and told.
class Scripted_Host : public Transfer_Host {
 public:
  std::deque<Overwrite_Answer> answers;
  std::vector<std::string> asked, reports;
  void Report(const std::string& text) override { reports.push_back(text); }
  Overwrite_Answer Ask_Overwrite(const std::string& path) override {
    asked.push_back(path);
    // An unplanned question gets Cancel, which makes the import return false and the test fail,
    // instead of reading from an empty queue.
    if (answers.empty()) return Overwrite_Answer::Cancel;
    Overwrite_Answer a = answers.front();
    answers.pop_front();
    return a;
  }
};

// Lowest byte first: 80 gives 50 00 00 00, and -7 gives F9 FF FF FF. The cast to unsigned keeps
// the shift free of sign bits.
std::string int_bytes(int32_t v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return b;
}

// The result of Read_Value is dropped and data is empty after a failed size query, so an absent
// entry reads as "", just like an empty value.
std::string read_value(Store_Client& s, const std::string& path) {
  std::string data;
  s.Read_Value(path, data);
  return data;
}

// Exports the whole store and returns the raw file, line ends included. A report during the export
// fails the test too.
std::string export_of(Store_Client& s, const std::string& file) {
  Scripted_Host host;
  EXPECT_TRUE(Export_Text(s, Transfer_Tool::Vak, "", file, host));
  EXPECT_TRUE(host.reports.empty());
  return golden::Read(file);
}

}  // namespace

TEST(ExportText, DataLinesBreakAfter43Bytes) {
  EXPECT_TRUE(Data_Lines("").empty());
  // The length is given because the bytes hold zeros, at which a plain C string would end.
  EXPECT_EQ(Data_Lines(std::string("\x50\0\0\0", 4)), std::vector<std::string>{"50 00 00 00 "});
  std::vector<std::string> lines43 = Data_Lines(std::string(43, '\xAB'));
  ASSERT_EQ(lines43.size(), 1u);
  // 43 bytes of three characters each make 129, with the blank after the last pair counted.
  EXPECT_EQ(lines43[0].size(), 129u);
  std::vector<std::string> lines44 = Data_Lines(std::string(43, '\xAB') + "\x2C");
  ASSERT_EQ(lines44.size(), 2u);
  EXPECT_EQ(lines44[1], "2C ");
}

TEST(ExportText, DecodeDataLine) {
  struct Case {
    const char* line;
    bool pad;
    bool ok;
    std::string bytes;
  } cases[] = {
      {"50 00 FF ", false, true, std::string("\x50\x00\xFF", 3)},
      {"", false, true, ""},
      {"5a ", false, false, ""},       // lower-case digits
      {"50 00", false, false, ""},     // the last pair lacks its blank
      {"50 00", true, true, std::string("\x50\x00", 2)},
      {"5000 ", true, false, ""},
      {"50-", false, false, ""},
      {"G0 ", false, false, ""},
  };
  // Among the refused lines, "5000 " already ends in a blank, so padding leaves its 5 characters
  // alone and the length check refuses it. "50-" has the right length but no blank after the pair.
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(Decode_Data_Line(c.line, c.pad, bytes), c.ok) << c.line;
    // The bytes are compared only after success, since a failed decode may leave some in the
    // string.
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes) << c.line;
    }
  }
}

// Width is set first but expected last: the entries below a key come in the order of their names.
// Key Sub and value Empty both have size 0 and differ only in the type, 1 against 2.
TEST(ExportText, ExportWritesEveryEntryWithItsType) {
  platform::TempRoot root;
  Store s(root.native("a.dat"));
  s->Create_Entry("Groups", 1);
  s->Create_Entry("Groups\\staff", 1);
  s->Set_Value("Groups\\staff\\Width", 3, int_bytes(80));
  s->Set_Value("Groups\\staff\\Flag", 4, std::string(1, '\1'));
  s->Set_Value("Groups\\staff\\Empty", 2, "");
  s->Create_Entry("Groups\\staff\\Sub", 1);
  const std::string text = export_of(*s, root.native("out.vak"));
  EXPECT_TRUE(golden::All_Lines_End_In_Crlf(text));
  EXPECT_EQ(golden::Lf_Text(text),
            "VAK 1.0\n"
            "\\Groups\n0 1\n"
            "\\Groups\\staff\n0 1\n"
            "\\Groups\\staff\\Empty\n0 2\n"
            "\\Groups\\staff\\Flag\n1 4\n01 \n"
            "\\Groups\\staff\\Sub\n0 1\n"
            "\\Groups\\staff\\Width\n4 3\n50 00 00 00 \n");
}

TEST(ExportText, ExportBelowARootAndFileErrors) {
  platform::TempRoot root;
  Store s(root.native("a.dat"));
  s->Create_Entry("A", 1);
  s->Set_Value("A\\X", 2, "x");
  s->Set_Value("B", 2, "b");
  // Only what lies below the root is listed: neither A itself nor its neighbour B appears. The
  // byte 78 is "x".
  EXPECT_EQ(golden::Lf_Text([&] {
              Scripted_Host host;
              EXPECT_TRUE(Export_Text(*s, Transfer_Tool::Optedit, "A", root.native("a.vak"), host));
              return golden::Read(root.native("a.vak"));
            }()),
            "VAK 1.0\n\\A\\X\n1 2\n78 \n");

  Scripted_Host host;
  EXPECT_FALSE(Export_Text(*s, Transfer_Tool::Vak, "", root.native("no/such/dir/x.vak"), host));
  ASSERT_EQ(host.reports.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(host.reports[0].rfind("File creation error: ", 0), 0u) << host.reports[0];
  EXPECT_NE(host.reports[0].find(" on " + root.native("no/such/dir/x.vak")), std::string::npos);
  host.reports.clear();
  EXPECT_FALSE(Export_Text(*s, Transfer_Tool::Optedit, "", root.native("no/such/dir/x.vak"), host));
  // The same failure through Optedit must leave out the file name, which only the Vak tool adds.
  EXPECT_EQ(host.reports[0].find(" on "), std::string::npos);
}

// The values cover the awkward cases: an empty key beside an empty value, a negative integer, and
// 100 bytes that need three data lines of 43, 43 and 14.
TEST(ExportText, ImportMakesTheSameStore) {
  platform::TempRoot root;
  Store a(root.native("a.dat"));
  a->Create_Entry("K", 1);
  a->Create_Entry("K\\Empty key", 1);
  a->Set_Value("K\\S", 2, "text");
  a->Set_Value("K\\E", 2, "");
  a->Set_Value("K\\I", 3, int_bytes(-7));
  a->Set_Value("K\\Bin", 6, std::string(100, '\x7F'));
  const std::string first = export_of(*a, root.native("a.vak"));

  Store b(root.native("b.dat"));
  Scripted_Host host;
  EXPECT_TRUE(Import_Text(*b, Transfer_Tool::Vak, root.native("a.vak"), host));
  EXPECT_TRUE(host.reports.empty());
  // The second store starts empty, and key K, once made, is passed over silently for the later
  // entries, so no question may come up.
  EXPECT_TRUE(host.asked.empty());
  // Equal exports mean equal paths, types and bytes. The two type checks below make sure that the
  // empty value and the empty key were not mixed up.
  EXPECT_EQ(export_of(*b, root.native("b.vak")), first);
  EXPECT_EQ(b->Entry_Type("K\\E"), 2);
  EXPECT_EQ(b->Entry_Type("K\\Empty key"), 1);
}

// Each answer to the overwrite question, over a store holding older copies of some values.
TEST(ExportText, ImportAnswers) {
  platform::TempRoot root;
  const std::string file = root.native("in.vak");
  // New1 stands between existing values to show that an entry not yet in the store is made without
  // a question, even after No or None.
  const std::string text =
      "VAK 1.0\r\n"
      "\\K\\A\r\n1 2\r\n41 \r\n"
      "\\K\\B\r\n1 2\r\n42 \r\n"
      "\\K\\New1\r\n1 2\r\n4E \r\n"
      "\\K\\C\r\n1 2\r\n43 \r\n"
      "\\K\\D\r\n1 2\r\n44 \r\n";
  platform::write_file_bytes(file, text.data(), text.size());

  struct Case {
    std::vector<Overwrite_Answer> answers;
    std::vector<std::string> asked;
    std::string a, b, new1, c, d;  // the values afterwards ("" = absent)
  } cases[] = {
      // No answers only its value: the next existing value is asked about, new values are made.
      {{Overwrite_Answer::No, Overwrite_Answer::Yes, Overwrite_Answer::No, Overwrite_Answer::Yes},
       {"\\K\\A", "\\K\\B", "\\K\\C", "\\K\\D"}, "a", "B", "N", "c", "D"},
      // None skips every later existing value without asking; new values are still made.
      {{Overwrite_Answer::Yes, Overwrite_Answer::None}, {"\\K\\A", "\\K\\B"}, "A", "b", "N", "c", "d"},
      // All replaces every later one without asking.
      {{Overwrite_Answer::No, Overwrite_Answer::All}, {"\\K\\A", "\\K\\B"}, "a", "B", "N", "C", "D"},
      // Cancel ends the import; what came before stays.
      {{Overwrite_Answer::Yes, Overwrite_Answer::Cancel}, {"\\K\\A", "\\K\\B"}, "A", "b", "", "c", "d"},
  };
  // Each case gets a store file of its own, so values written under one set of answers cannot
  // reach the next.
  int n = 0;
  for (const auto& c : cases) {
    Store s(root.native("s" + std::to_string(n++) + ".dat"));
    s->Create_Entry("K", 1);
    // Adding 32 turns "A" into "a", so the old values are lower case and the imported ones upper
    // case, and a single letter shows which one survived.
    for (const char* name : {"A", "B", "C", "D"})
      s->Set_Value(std::string("K\\") + name, 2, std::string(1, static_cast<char>(name[0] + 32)));
    Scripted_Host host;
    host.answers.assign(c.answers.begin(), c.answers.end());
    // Cancel is the only answer that makes Import_Text return false; No and None still count as a
    // finished import.
    bool cancelled = c.answers.back() == Overwrite_Answer::Cancel;
    EXPECT_EQ(Import_Text(*s, Transfer_Tool::Vak, file, host), !cancelled);
    EXPECT_EQ(host.asked, c.asked);
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(read_value(*s, "K\\A"), c.a);
    EXPECT_EQ(read_value(*s, "K\\B"), c.b);
    // In the Cancel case New1 is absent because it comes after B, where the import ended.
    EXPECT_EQ(read_value(*s, "K\\New1"), c.new1);
    EXPECT_EQ(read_value(*s, "K\\C"), c.c);
    EXPECT_EQ(read_value(*s, "K\\D"), c.d);
  }
}

// The file wants "V" as the parent of "V\X", but the store holds an integer there. Yes turns V
// into a key, and No skips the entry below it.
TEST(ExportText, ImportWithAValueWhereAKeyMustGo) {
  platform::TempRoot root;
  const std::string file = root.native("in.vak");
  const std::string text = "VAK 1.0\r\n\\V\\X\r\n1 2\r\n78 \r\n\\W\r\n1 2\r\n77 \r\n";
  platform::write_file_bytes(file, text.data(), text.size());
  for (Overwrite_Answer a : {Overwrite_Answer::Yes, Overwrite_Answer::No}) {
    Store s(root.native(a == Overwrite_Answer::Yes ? "y.dat" : "n.dat"));
    s->Set_Value("V", 3, int_bytes(1));
    Scripted_Host host;
    host.answers = {a};
    EXPECT_TRUE(Import_Text(*s, Transfer_Tool::Vak, file, host));
    // The path has no leading backslash here, because make_keys builds it from the split names.
    // Questions about the value itself show the path as it stands in the file.
    EXPECT_EQ(host.asked, std::vector<std::string>{"V"});
    EXPECT_TRUE(host.reports.empty());
    if (a == Overwrite_Answer::Yes) {
      EXPECT_EQ(s->Entry_Type("V"), 1);
      EXPECT_EQ(read_value(*s, "V\\X"), "x");
    } else {
      EXPECT_EQ(s->Entry_Type("V"), 3);  // kept, and the value below it skipped
      EXPECT_FALSE(s->Entry_Exists("V\\X"));
    }
    // W follows the skipped entry, so it is found only if the data line of "V\X" was read past.
    EXPECT_EQ(read_value(*s, "W"), "w");  // the import went on
  }
}

// Each text breaks one rule of the format. With "cut data" the file ends while 48 of 50 bytes are
// still due; with "more data than size" one line gives 2 bytes where 1 was announced.
TEST(ExportText, DamagedFilesAreInvalidFormat) {
  platform::TempRoot root;
  struct Case {
    const char* name;
    std::string text;
    std::string report;
  } cases[] = {
      {"header", "VAK 2.0\r\n", "Invalid file format"},
      {"empty", "", "Invalid file format"},
      {"lower-case hex", "VAK 1.0\r\n\\A\r\n1 2\r\n4e \r\n", "Invalid file format"},
      {"cut data", "VAK 1.0\r\n\\A\r\n50 6\r\n41 42 \r\n", "Invalid file format"},
      {"more data than size", "VAK 1.0\r\n\\A\r\n1 2\r\n41 42 \r\n", "Invalid file format"},
      {"size line", "VAK 1.0\r\n\\A\r\nfour 2\r\n", "Invalid file format"},
      {"type", "VAK 1.0\r\n\\A\r\n1 9\r\n41 \r\n", "Invalid file format"},
      {"negative size", "VAK 1.0\r\n\\A\r\n-1 2\r\n", "Invalid file format"},
      {"missing size line", "VAK 1.0\r\n\\A\r\n", "Invalid file format"},
      {"pair without blank", "VAK 1.0\r\n\\A\r\n2 6\r\n41 42\r\n", "Invalid file format"},
  };
  for (const auto& c : cases) {
    const std::string file = root.native(std::string(c.name) + ".vak");
    platform::write_file_bytes(file, c.text.data(), c.text.size());
    // All cases open the same store file. That works because none of them may store anything,
    // which the last check of each round confirms.
    Store s(root.native("s.dat"));
    Scripted_Host host;
    EXPECT_FALSE(Import_Text(*s, Transfer_Tool::Vak, file, host)) << c.name;
    // Comparing the whole list also proves that the damage is reported exactly once.
    EXPECT_EQ(host.reports, std::vector<std::string>{c.report}) << c.name;
    EXPECT_FALSE(s->Entry_Exists("A")) << c.name;
  }
  // optedit reads a last pair without its blank.
  const std::string file = root.native("pad.vak");
  const std::string text = "VAK 1.0\r\n\\A\r\n2 6\r\n41 42\r\n";
  platform::write_file_bytes(file, text.data(), text.size());
  Store s(root.native("p.dat"));
  Scripted_Host host;
  // Optedit pads "41 42" to 6 characters before decoding, so the text refused above as "pair
  // without blank" is read as the two bytes "AB".
  EXPECT_TRUE(Import_Text(*s, Transfer_Tool::Optedit, file, host));
  EXPECT_EQ(read_value(*s, "A"), "AB");

  // A fresh host, so that the one report counted below can only come from the missing file.
  Scripted_Host missing;
  EXPECT_FALSE(Import_Text(*s, Transfer_Tool::Vak, root.native("none.vak"), missing));
  ASSERT_EQ(missing.reports.size(), 1u);
  EXPECT_EQ(missing.reports[0].rfind("File open error: ", 0), 0u) << missing.reports[0];
  EXPECT_NE(missing.reports[0].find("File not found"), std::string::npos) << missing.reports[0];
}
