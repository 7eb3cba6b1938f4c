/*
 * Exercises files, the disk device, drive volumes, the debugger view and the mounting of volumes
 * against a temporary root. Most tests open a TFile through the file processor, act on it and
 * compare its error pair, while the platform functions prepare and read the same files
 * independently. A call leaves its outcome as a pair of facility and code, where code 0 is success
 * but the facility may be 1, 2 or 59, so the tests compare whole pairs. The disk device and the
 * processor are shared by the tests, so handles, mounts and factories are given back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "foundation/error_master.h"
#include "foundation/files.h"
#include "platform/files.h"
#include "platform/test_support.h"

using namespace foundation;

namespace {

// Only C:\Data is made, so a path under C:\Missing fails because of its folder.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::create_directories("C:\\Data")); }
  // Opens through the processor; nullptr on failure with the pair in error.
  TFile* open(const std::string& path, uint32_t mode, TError_Pair& error) {
    // The caller owns the returned file and has to end it with Done, which File_Ptr takes care of.
    return File_Processor()->Open(path, mode, error);
  }
  std::string contents(const std::string& path) {
    std::string out;
    // A failed read is not reported, so a missing file looks the same as an empty one.
    platform::read_whole_file(path, out);
    return out;
  }
  platform::TempRoot root;
};

// Ends a file with Done instead of delete, also when a failed assertion leaves the test early.
struct Closer {
  void operator()(TFile* f) const {
    if (f) f->Done();
  }
};
using File_Ptr = std::unique_ptr<TFile, Closer>;

}  // namespace

TEST_F(FilesTest, OpenModes) {
  // Facility 2 reports the open: code 2 for a missing file and 3 for a missing folder. Append
  // needs an existing file and does not create one; it starts at 3, the end of "old" in records of
  // one byte. Output empties an existing file, while FSOM_Open_Or_Create leaves its contents
  // alone.
  struct Case {
    const char* name;
    bool exists;        // the file exists before the open, holding "old"
    uint32_t mode;
    TError_Pair error;  // of the open
    int64_t position;   // records, after the open
    const char* after;  // the file's contents afterwards ("" when missing)
  } cases[] = {
      {"C:\\Data\\m0.txt", false, FSOM_Open_Or_Create, {2, 0}, 0, ""},
      {"C:\\Data\\m0b.txt", true, FSOM_Open_Or_Create, {2, 0}, 0, "old"},
      {"C:\\Data\\m1.txt", true, FSOM_Append, {2, 0}, 3, "old"},
      {"C:\\Data\\m1b.txt", false, FSOM_Append, {2, 2}, 0, ""},
      {"C:\\Data\\m2.txt", true, FSOM_Input, {2, 0}, 0, "old"},
      {"C:\\Data\\m2b.txt", false, FSOM_Input, {2, 2}, 0, ""},
      {"C:\\Data\\m3.txt", true, FSOM_Output, {2, 0}, 0, ""},
      {"C:\\Data\\m3b.txt", false, FSOM_Output, {2, 0}, 0, ""},
      {"C:\\Missing\\m0.txt", false, FSOM_Open_Or_Create, {2, 3}, 0, ""},
      {"C:\\Data\\m8.txt", true, FSOM_Input | FSOM_Read_Only, {2, 0}, 0, "old"},
  };
  for (const Case& c : cases) {
    if (c.exists) {
      ASSERT_TRUE(platform::write_whole_file(c.name, "old"));
    }
    // No case expects this pair, so a match proves that the open also writes it on success.
    TError_Pair error{99, 99};
    File_Ptr file(open(c.name, c.mode, error));
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(file != nullptr, c.error.Code == 0) << c.name;
    if (file) {
      EXPECT_TRUE(file->Is_Open());
      EXPECT_EQ(file->Get_Position(), c.position) << c.name;
      EXPECT_STREQ(file->Type_Name(), "TFile");
    }
    // The file is ended first, so that the contents are checked after everything the open and the
    // close did to them.
    file.reset();
    EXPECT_EQ(contents(c.name), c.after) << c.name;
  }
}

TEST_F(FilesTest, ReadOnlyFilesRefuseWrites) {
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\ro.txt", "old"));
  TError_Pair error;
  File_Ptr file(open("C:\\Data\\ro.txt", FSOM_Input | FSOM_Read_Only, error));
  ASSERT_TRUE(file);
  // Starting at -1 shows that a refused write still sets the count, to 0.
  int32_t done = -1;
  file->Write_Block_At("new", 3, done);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(file->Error().Facility, 2u);
  EXPECT_NE(file->Error().Code, 0u);
  EXPECT_EQ(Last_Reported_Error(), file->Error());  // failures reach the error master
}

TEST_F(FilesTest, RecordsAndSizes) {
  TError_Pair error;
  File_Ptr file(open("C:\\Data\\rec.bin", FSOM_Output, error));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Get_Record_Size(), 1);
  // The second argument is the record to start at and the last is the number of records. The read
  // below starts at 2 and asks for 8, but only 6 - 2 = 4 are left.
  EXPECT_EQ(file->Write_Records("abcdef", 0, error, 6), 6);
  EXPECT_EQ(error, (TError_Pair{2, 0}));
  EXPECT_EQ(file->Get_Size(), 6);
  EXPECT_EQ(file->Get_Size64(), 6);
  char buffer[8] = {};
  EXPECT_EQ(file->Read_Records(buffer, 2, error, 8), 4);  // a short read is no error
  EXPECT_EQ(std::string(buffer, 4), "cdef");
  EXPECT_EQ(error, (TError_Pair{2, 0}));

  // One past the last record is allowed, two past it is not.
  file->Seek_Record(6);
  EXPECT_EQ(file->Error(), (TError_Pair{2, 0}));
  // The six records are numbered 0 to 5. Position 6 is the end, where the next record would go,
  // and 7 would leave a gap.
  file->Seek_Record(7);
  EXPECT_EQ(file->Error(), (TError_Pair{59, 4}));
  // Starting beyond the end is an error, unlike a read that starts inside the file and runs out of
  // records.
  EXPECT_EQ(file->Read_Records(buffer, 8, error, 1), 0);
  EXPECT_EQ(error, (TError_Pair{59, 4}));

  // Extension by Skip, truncation, 64-bit sizes.
  EXPECT_EQ(file->Skip(0), 0);
  // Skip adds empty space at the end of the file: 6 + 4 = 10 records.
  EXPECT_EQ(file->Skip(4), 4);
  EXPECT_EQ(file->Get_Size(), 10);
  file->Set_Extendable(false);
  EXPECT_EQ(file->Error(), (TError_Pair{59, 0}));
  // On a file that may not grow, a skip of 0 answers -1 and so works as a question, while a skip
  // of 4 adds nothing and answers 0.
  EXPECT_EQ(file->Skip(0), -1);
  EXPECT_EQ(file->Skip(4), 0);
  EXPECT_EQ(file->Get_Size(), 10);
  file->Truncate(3);
  EXPECT_EQ(file->Get_Size(), 3);
  file->Truncate(5);  // a longer size leaves the file alone
  EXPECT_EQ(file->Get_Size(), 3);
  TError_Pair status;
  // The file is still marked as not extendable here: that mark stops Skip but not an explicit
  // size.
  file->Set_Size64(20, status);
  EXPECT_EQ(status, (TError_Pair{2, 0}));
  EXPECT_EQ(file->Get_Size64(), 20);

  // A position of -1 stands for the end of the file, here 20.
  file->Seek(-1);
  EXPECT_EQ(file->Get_Position(), 20);
  EXPECT_TRUE(file->End_Of_File());

  std::string name;
  file->Get_Name(name);
  EXPECT_EQ(name, "C:\\Data\\rec.bin");
  file->Close();
  EXPECT_FALSE(file->Is_Open());
  file->Seek_Record(0);
  EXPECT_EQ(file->Error(), (TError_Pair{59, 2}));
  // A closed file refuses a read through both its own error and the pair passed in, so a caller
  // can tell 0 records from an end of file.
  EXPECT_EQ(file->Read_Records(buffer, 0, error, 1), 0);
  EXPECT_EQ(error, (TError_Pair{59, 2}));
}

TEST_F(FilesTest, RecordFileTextIsOneRecord) {
  // Built directly instead of through the processor in order to choose records of 8 bytes. Without
  // FSOM_Text, each text call moves one whole record.
  auto* file = new TFile(Disk_Device(), FSOM_Output, 8);
  File_Ptr holder(file);
  file->Create("C:\\Data\\r8.bin");
  ASSERT_EQ(file->Error(), (TError_Pair{2, 0}));
  file->Write_Text("abc");
  file->Write_Text("0123456789");  // cut to the record
  // The size counts records and not bytes. The short "abc" takes up a full record too, yet reads
  // back without its filling.
  EXPECT_EQ(file->Get_Size(), 2);
  file->Seek_Record(0);
  std::string text;
  file->Read_Text(text);
  EXPECT_EQ(text, "abc");
  file->Read_Text(text);
  EXPECT_EQ(text, "01234567");
  file->Read_Line(text);
  EXPECT_EQ(file->Error(), (TError_Pair{59, 5}));  // text only
  // The 0 could also be a number that was read, so only the error pair tells a refusal from a
  // value.
  EXPECT_EQ(file->Read_Integer(), 0);
  EXPECT_EQ(file->Error(), (TError_Pair{59, 5}));
}

TEST_F(FilesTest, TextLines) {
  // One line ends with CR LF and the other with LF alone; both are taken off the line.
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\t.txt", "a\r\nb\n"));
  TError_Pair error;
  File_Ptr file(open("C:\\Data\\t.txt", FSOM_Input | FSOM_Text, error));
  ASSERT_TRUE(file);
  std::string line;
  file->Read_Line(line);
  EXPECT_EQ(line, "a");
  EXPECT_FALSE(file->End_Of_File());
  file->Read_Line(line);
  EXPECT_EQ(line, "b");
  EXPECT_EQ(file->Error(), (TError_Pair{59, 0}));
  // The line end after "b" closes that line and does not begin an empty one.
  EXPECT_TRUE(file->End_Of_File());
  file->Read_Line(line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(file->Error(), (TError_Pair{59, 4}));

  // Read_Text leaves the line end unread; empty lines are lines.
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\t2.txt", "xy\r\n\r\nz"));
  File_Ptr second(open("C:\\Data\\t2.txt", FSOM_Input | FSOM_Text, error));
  ASSERT_TRUE(second);
  // Read_Text stops in front of CR LF, so a second call finds nothing and does not move on. Only
  // Read_Line steps over the line end.
  second->Read_Text(line);
  EXPECT_EQ(line, "xy");
  EXPECT_TRUE(second->End_Of_Line());
  second->Read_Text(line);
  EXPECT_EQ(line, "");
  // This call takes the empty rest of the first line, the next one the truly empty second line,
  // and the last one "z", which needs no line end to count as a line.
  second->Read_Line(line);
  EXPECT_EQ(line, "");
  second->Read_Line(line);
  EXPECT_EQ(line, "");
  second->Read_Line(line);
  EXPECT_EQ(line, "z");
  EXPECT_TRUE(second->End_Of_File());
}

TEST_F(FilesTest, LongLinesCrossTheBuffer) {
  // Much longer than the 128 bytes of text buffer seen in DebuggerLines, so the line has to be put
  // together from several fills.
  std::string longline(1000, 'q');
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\long.txt", longline + "\r\nend"));
  TError_Pair error;
  File_Ptr file(open("C:\\Data\\long.txt", FSOM_Input | FSOM_Text, error));
  ASSERT_TRUE(file);
  std::string line;
  file->Read_Line(line);
  EXPECT_EQ(line, longline);
  file->Read_Line(line);
  EXPECT_EQ(line, "end");

  // A caller's buffer of a few bytes serves as well; size 0 is refused.
  file->Seek_Record(0);
  char small[3];
  // The refused size leaves the file usable; the next call then sets a real buffer of three bytes,
  // which needs more than 300 fills for the long line.
  file->Set_Buffer(small, 0);
  EXPECT_EQ(file->Error(), (TError_Pair{2, 9}));
  file->Set_Buffer(small, sizeof small);
  file->Read_Line(line);
  EXPECT_EQ(line, longline);
  file->Read_Line(line);
  EXPECT_EQ(line, "end");
}

TEST_F(FilesTest, NumbersAndWords) {
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\n.txt", "  12 34\r\n-7 2.5e1 x\r\n"));
  TError_Pair error;
  File_Ptr file(open("C:\\Data\\n.txt", FSOM_Input | FSOM_Text, error));
  ASSERT_TRUE(file);
  // Leading blanks are skipped and reading stops right behind the digits, so " 34" keeps its blank
  // for Read_Text.
  EXPECT_EQ(file->Read_Integer(), 12);
  EXPECT_FALSE(file->Line_Empty());
  std::string rest;
  file->Read_Text(rest);
  EXPECT_EQ(rest, " 34");
  EXPECT_TRUE(file->Line_Empty());
  // The position is at the end of the first line, so the search for a number goes on across line
  // ends.
  EXPECT_EQ(file->Read_Integer(), -7);
  EXPECT_DOUBLE_EQ(file->Read_Real(), 25.0);
  // "x" is no number: the result is 0 with an error, but the word is used up, so the line is empty
  // afterwards and a loop would not stick on it.
  EXPECT_EQ(file->Read_Integer(), 0);
  EXPECT_EQ(file->Error(), (TError_Pair{59, 7}));
  EXPECT_TRUE(file->Line_Empty());
  // Steps over the line end that is still unread before it looks for the end.
  EXPECT_TRUE(file->Seek_End_Of_File());
}

TEST_F(FilesTest, CtrlZEndsTheFile) {
  // The literal is split because "c" and "d" are hex digits and would otherwise be read as part of
  // the \x1A escape. The length 5 counts the two bytes behind the Ctrl-Z.
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\z.txt", std::string("ab\x1A" "cd", 5)));
  TError_Pair error;
  File_Ptr file(open("C:\\Data\\z.txt", FSOM_Input | FSOM_Text, error));
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->End_Of_File());
  std::string line;
  file->Read_Line(line);
  EXPECT_EQ(line, "ab");
  EXPECT_TRUE(file->End_Of_File());  // the next unread byte is Ctrl-Z
  EXPECT_TRUE(file->End_Of_Line());
  // A read at the Ctrl-Z fails as at a real end and does not step over it, so "cd" is never
  // returned.
  file->Read_Line(line);
  EXPECT_EQ(file->Error(), (TError_Pair{59, 4}));
  EXPECT_TRUE(file->End_Of_File());  // and it stays
}

TEST_F(FilesTest, WritingTextAndAppending) {
  TError_Pair error;
  {
    // The inner blocks end each file before it is opened again or its contents are compared.
    File_Ptr file(open("C:\\Data\\w.txt", FSOM_Output | FSOM_Text, error));
    ASSERT_TRUE(file);
    file->Write_Line("first");
    // Write_Text adds no line end, so this and the next call make up the single line "second".
    file->Write_Text("sec");
    file->Write_Line("ond");
  }
  {
    File_Ptr file(open("C:\\Data\\w.txt", FSOM_Append | FSOM_Text, error));
    ASSERT_TRUE(file);
    file->Write_Line("third");
  }
  EXPECT_EQ(contents("C:\\Data\\w.txt"), "first\r\nsecond\r\nthird\r\n");

  // Reading, then writing at the reading position.
  File_Ptr file(open("C:\\Data\\w.txt", FSOM_Input | FSOM_Text, error));
  ASSERT_TRUE(file);
  std::string line;
  file->Read_Line(line);
  // "first" and CR LF are 7 bytes. This is the place up to which lines were handed out, not how
  // far the buffer has read ahead.
  EXPECT_EQ(file->Get_Position(), 7);
  // The six letters replace "second" in place and the line end behind them stays. The new text can
  // be seen on the disk while the file is still open.
  file->Write_Text("SECOND");
  EXPECT_EQ(contents("C:\\Data\\w.txt"), "first\r\nSECOND\r\nthird\r\n");
}

TEST_F(FilesTest, DeviceHandles) {
  TBlock_Device* disk = Disk_Device();
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\h.txt", "x"));
  // The device is shared and may already hold open files, so the counts are compared relative to
  // this one.
  const int32_t base = disk->Table_Count();
  int32_t h1 = disk->Open("C:\\Data\\h.txt", 0);
  int32_t h2 = disk->Open("C:\\Data\\h.txt", 0);
  int32_t h3 = disk->Open("C:\\Data\\h.txt", 0);
  ASSERT_EQ(h1, base + 1);
  ASSERT_EQ(h3, base + 3);
  TError_Pair error;
  // A handle is a place in the table, so closing the middle one leaves an empty entry instead of
  // moving h3 down.
  disk->Close(h2);
  disk->Get_Error(error);
  EXPECT_EQ(error, (TError_Pair{2, 0}));
  EXPECT_EQ(disk->Table_Count(), base + 3);
  EXPECT_EQ(disk->File_Size(h3), 1);  // the third handle stays valid
  // An emptied entry inside the table gives code 2, while a handle outside the table, such as 0 or
  // base + 7, gives code 1.
  disk->Close(h2);
  disk->Get_Error(error);
  EXPECT_EQ(error, (TError_Pair{59, 2}));
  // Removes the entry of h3 and the empty one of h2 before it, which leaves h1 as the last.
  disk->Close(h3);
  EXPECT_EQ(disk->Table_Count(), base + 1);  // empty entries at the end are dropped
  disk->Close(0);
  disk->Get_Error(error);
  EXPECT_EQ(error, (TError_Pair{59, 1}));
  // The failure is -1 because 0 is the size of an empty file.
  EXPECT_EQ(disk->File_Size(base + 7), -1);
  disk->Get_Error(error);
  EXPECT_EQ(error, (TError_Pair{59, 1}));
  std::string name;
  disk->Name(h1, name);
  EXPECT_EQ(name, "C:\\Data\\h.txt");
  disk->Close(h1);
  EXPECT_EQ(disk->Table_Count(), base);
}

TEST_F(FilesTest, AttributesFoldersAndErase) {
  TBlock_Device* disk = Disk_Device();
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\a.txt", "x"));
  EXPECT_EQ(disk->Get_Attributes("C:\\Data") & FA_Directory, FA_Directory);
  EXPECT_EQ(disk->Get_Attributes("C:\\Data\\a.txt") & FA_Directory, 0u);
  disk->Set_Attributes("C:\\Data\\a.txt", FA_Read_Only);
  TError_Pair error;
  disk->Get_Error(error);
  EXPECT_EQ(error, (TError_Pair{59, 0}));
  EXPECT_EQ(disk->Get_Attributes("C:\\Data\\a.txt") & FA_Read_Only, FA_Read_Only);
  // Taken off again because the same file is opened and erased further down.
  disk->Set_Attributes("C:\\Data\\a.txt", 0);
  disk->Set_Attributes("C:\\Data\\none.txt", 0);
  disk->Get_Error(error);
  // Facility 0 carries the system's own error code, here unchanged.
  EXPECT_EQ(error.Facility, 0u);
  EXPECT_EQ(error.Code, platform::ERR_FILE_NOT_FOUND);

  EXPECT_EQ(disk->Make_Directory("C:\\Data\\Sub"), 0);
  disk->Get_Error(error);
  EXPECT_EQ(error, (TError_Pair{1, 0}));
  // The folder exists by now, and making it a second time is a failure.
  EXPECT_NE(disk->Make_Directory("C:\\Data\\Sub"), 0);
  EXPECT_GT(disk->Disk_Free("C:\\"), 0);
  EXPECT_GT(disk->Disk_Size("C:\\"), 0);
  // Without a drive or root there is no disk to ask, and the answer is -1.
  EXPECT_EQ(disk->Disk_Free("relative"), -1);

  TError_Pair open_error;
  File_Ptr file(open("C:\\Data\\a.txt", FSOM_Input, open_error));
  ASSERT_TRUE(file);
  file->Close();
  // The empty name means the file this object was opened on, which it still knows after the close.
  file->Erase("");
  EXPECT_EQ(file->Error(), (TError_Pair{2, 0}));
  EXPECT_FALSE(platform::file_exists("C:\\Data\\a.txt"));

  // Attribute bits convert bit for bit.
  struct Case {
    uint32_t layer, system;
  } bits[] = {{FA_Directory, 16}, {FA_Hidden, 2},        {FA_Read_Only, 1},
              {FA_System, 4},     {FA_Volume_Label, 8}, {FA_Archive, 32}};
  // Both directions are checked for each bit, for example FA_Archive to 32 and 32 back to
  // FA_Archive.
  for (const Case& c : bits) {
    EXPECT_EQ(To_System_Attributes(c.layer), c.system);
    EXPECT_EQ(From_System_Attributes(c.system), c.layer);
  }
}

TEST_F(FilesTest, DriveVolumes) {
  TDrive_Volume volume(Disk_Device());
  // A name without its colon is malformed and gives code 10; "Q:" and "1:" have the right form but
  // name no drive here and give code 11.
  volume.Open("C");
  EXPECT_EQ(volume.Error(), (TError_Pair{59, 10}));
  volume.Open("Q:");
  EXPECT_EQ(volume.Error(), (TError_Pair{59, 11}));
  volume.Open("1:");
  EXPECT_EQ(volume.Error(), (TError_Pair{59, 11}));
  volume.Open("c:");
  EXPECT_EQ(volume.Error(), (TError_Pair{59, 0}));
  EXPECT_TRUE(volume.Is_Open());
  // Drives count from A = 1, so C is 3, and a small letter serves as well.
  EXPECT_EQ(volume.Drive(), 3);
  // The name differs from the "TFile" of a plain file, and the factory in the mounting test tells
  // volumes apart by it.
  EXPECT_STREQ(volume.Type_Name(), "TBlock_Device");
  EXPECT_EQ(volume.Get_Record_Size(), TDrive_Volume::SECTOR_SIZE);
  EXPECT_GT(volume.Get_Size(), 0);
  std::string text;
  volume.Read_Line(text);
  EXPECT_EQ(volume.Error(), (TError_Pair{59, 5}));
  char sector[TDrive_Volume::SECTOR_SIZE];
  int32_t done = -1;
  // Lines and sectors are both refused although the volume is open, and the count is set to 0.
  volume.Read_Block_At(sector, 1, done);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(volume.Error(), (TError_Pair{59, 5}));
  volume.Close();
}

TEST_F(FilesTest, DebuggerLines) {
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\d.txt", "a\r\nb"));
  TError_Pair error;
  File_Ptr file(open("C:\\Data\\d.txt", FSOM_Input | FSOM_Text, error));
  ASSERT_TRUE(file);
  std::string line;
  // Reads first so that the text buffer has something to show.
  file->Read_Line(line);
  TDebug_Interface* debugger = file->Debugger();
  ASSERT_EQ(debugger->Child_Count(), 8);
  // The children are sorted by name. FSOM_Output is listed although only input and text were asked
  // for, which fits that such a file can be written to. In the buffer CR and LF appear as dots,
  // and 4 + 124 = 128 bytes are shown.
  const std::string expected[8] = {
      "Extendable = true",
      "File_Mode = [FSOM_Input,FSOM_Output,FSOM_Text]",
      "File_Type = TFile",
      "IO_Error = 59, 0",
      "Name = \"C:\\Data\\d.txt\"",
      "Record_Size = 1",
      "Text_Buffer = \"a..b" + std::string(124, '.') + "\"",
      "Text_File = true",
  };
  for (int i = 0; i < 8; ++i) {
    TDebug_Interface* child = debugger->Child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(std::string(child->Get_Text()), expected[i]);
    EXPECT_EQ(child->Child_Count(), 0);
    EXPECT_EQ(child->Child(0), nullptr);
    // Each child is an object of its own and is released apart from the debugger it came from.
    child->Release();
  }
  EXPECT_EQ(debugger->Child(8), nullptr);
  debugger->Release();

  // The names come in alphabetical order and not in the order of the bits. Append brings
  // FSOM_Output with it, as mode 1 shows.
  struct Mode_Case {
    uint32_t mode;
    const char* text;
  } modes[] = {{0, "[]"},
               {1, "[FSOM_Append,FSOM_Output]"},
               {3, "[FSOM_Append,FSOM_Input,FSOM_Output]"},
               {8 | 16 | 32, "[FSOM_Read_Only,FSOM_Share_Read,FSOM_Share_Write]"}};
  for (const Mode_Case& c : modes) EXPECT_EQ(Open_Mode_Text(c.mode), c.text);
}

TEST_F(FilesTest, LinkedObjectsAreCounted) {
  // Reports its own destruction through a borrowed counter, since the object itself is gone when
  // the test looks.
  struct Probe : TCounted_Object {
    explicit Probe(int* gone) : gone_(gone) {}
    ~Probe() override { ++*gone_; }
    int* gone_;
  };
  int gone = 0;
  auto* a = new Probe(&gone);
  auto* b = new Probe(&gone);
  {
    File_Ptr file(Disk_Device()->New_File_Object(0));
    file->Set_Link(a);
    file->Set_Link(a);  // the same object does nothing
    // The link holds the only reference, so the test must not delete the objects itself.
    EXPECT_EQ(a->Reference_Count(), 1);
    file->Set_Link(b);  // the old one is released (and goes)
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(file->Get_Link(), b);
  }
  // The end of the file also gives up its link, and with it goes b.
  EXPECT_EQ(gone, 2);
}

TEST_F(FilesTest, MountingAVolumeFileThroughARecognizer) {
  // A factory that serves volumes of plain files with the disk device, to show the chain.
  struct File_Volume_Factory : TDevice_Factory {
    TFile_System* Mount(TFile* volume, bool, bool& keeps) override {
      keeps = false;
      // A null result says that this factory does not serve the volume. Accepting only plain files
      // keeps it away from drive roots.
      if (!volume || std::string(volume->Type_Name()) != "TFile") return nullptr;
      ++mounts;
      // The device is shared, so a reference is taken for the mount before it is handed out.
      Disk_Device()->Counted_Attach();
      return Disk_Device();
    }
    bool Create_Volume(std::string_view, std::string_view, TError_Pair& status, uint32_t) override {
      status = {59, 3};
      return false;
    }
    int mounts = 0;
  };
  ASSERT_TRUE(platform::write_whole_file("C:\\Data\\vol.kfs", "volume"));
  auto* factory = new File_Volume_Factory();
  File_Processor()->Add_Factory(factory);
  TError_Pair error;
  // The path reaches into the volume: the processor has to find the existing file vol.kfs in it
  // and mount that, and the part behind it need not exist on the disk.
  TFile_System* device = File_Processor()->Mount("C:\\Data\\vol.kfs\\inner\\x.txt", 0, error);
  ASSERT_EQ(device, Disk_Device());
  EXPECT_EQ(factory->mounts, 1);
  EXPECT_TRUE(File_Processor()->Is_Mounted("c:\\data\\vol.kfs"));
  std::string name, rest;
  EXPECT_TRUE(File_Processor()->Lookup_Mount("C:\\DATA\\VOL.KFS\\inner\\x.txt", name, rest));
  EXPECT_EQ(rest, "\\inner\\x.txt");
  // A second mount of the same volume counts a use.
  EXPECT_EQ(File_Processor()->Mount("C:\\Data\\vol.kfs", 0, error), Disk_Device());
  // The volume was already mounted, so the factory was not asked again.
  EXPECT_EQ(factory->mounts, 1);
  // Two mounts need two unmounts: this one brings the uses from 2 to 1, and the next ends the
  // volume.
  File_Processor()->Unmount("C:\\Data\\vol.kfs");
  EXPECT_TRUE(File_Processor()->Is_Mounted("C:\\Data\\vol.kfs"));
  File_Processor()->Unmount("C:\\Data\\vol.kfs");
  EXPECT_FALSE(File_Processor()->Is_Mounted("C:\\Data\\vol.kfs"));
  // A drive root goes to the disk device through the disk factory; a plain folder is no volume.
  EXPECT_EQ(File_Processor()->Mount("C:\\*.txt", 0, error), Disk_Device());
  EXPECT_TRUE(File_Processor()->Is_Mounted("C:\\"));
  {
    // The disk device still sees whole paths.
    TError_Pair open_error;
    File_Ptr file(open("C:\\Data\\vol.kfs", FSOM_Input, open_error));
    ASSERT_TRUE(file);
    std::string name;
    file->Get_Name(name);
    EXPECT_EQ(name, "C:\\Data\\vol.kfs");
  }
  File_Processor()->Unmount("C:\\");
  EXPECT_FALSE(File_Processor()->Is_Mounted("C:\\"));
  EXPECT_EQ(File_Processor()->Mount("C:\\Data\\*.txt", 0, error), nullptr);
  // The root is the file or drive that could hold a volume. A path that only leads through folders
  // has none and gives an empty text.
  EXPECT_EQ(Find_Path_Root("C:\\Data\\vol.kfs\\a\\b.txt"), "C:\\Data\\vol.kfs");
  EXPECT_EQ(Find_Path_Root("C:\\*.txt"), "C:\\");
  EXPECT_EQ(Find_Path_Root("C:\\Data\\*.txt"), "");

  // Taking the class back ends the volumes it mounted; afterwards nothing serves such a volume.
  factory->Counted_Attach();  // kept alive past the processor's release, to look at it
  ASSERT_EQ(File_Processor()->Mount("C:\\Data\\vol.kfs\\inner", 0, error), Disk_Device());
  EXPECT_TRUE(File_Processor()->Is_Mounted("C:\\Data\\vol.kfs"));
  // Ends the volume without an Unmount and gives up the processor's reference, which leaves only
  // the one the test took above.
  File_Processor()->Remove_Factory(factory);
  EXPECT_FALSE(File_Processor()->Is_Mounted("C:\\Data\\vol.kfs"));
  EXPECT_EQ(File_Processor()->Mount("C:\\Data\\vol.kfs\\inner", 0, error), nullptr);
  EXPECT_EQ(factory->Reference_Count(), 1);
  File_Processor()->Remove_Factory(factory);  // a class that is not registered: nothing happens
  EXPECT_EQ(factory->Reference_Count(), 1);
  factory->Counted_Release();
}

TEST(FilesDeath, SecondProcessorEndsTheProgram) {
  // The block runs in a child process, so neither the exit nor the redirected output touches the
  // test run. The pattern is matched against the standard error output, which is why the standard
  // output is pointed there first.
  EXPECT_EXIT(
      {
        ::dup2(2, 1);  // the message goes to the standard output; let the check see it
        TFile_Processor second;
      },
      ::testing::ExitedWithCode(1), "TFile_Processor is a singleton object");
}
