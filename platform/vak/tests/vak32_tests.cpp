// The configuration store, reached as programs reach it: libvak32.so loaded by its DLL name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>
#include <stdlib.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/loader.h"
#include "platform/test_sqlite_syncs.h"
#include "platform/test_support.h"
#include "vak/vak.h"

namespace {

// Exercises the configuration store through the function table that a VAK_Interface object
// carries, from value types and paths to damaged files, syncing and read batches. SetUp looks up
// the create and free functions and opens a new store in a temporary folder, so a test starts with
// an empty store in vak_. The small helpers call vak_ with a fresh status and hand back a code or
// a text that can be compared in one line. A test that needs a second view of a file opens another
// object and has to free it before TearDown unloads the library. The damage tests extend this
// fixture: they build a good store, change copies of its bytes and read those back.
class Vak : public ::testing::Test {
 protected:
  // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still runs.
  // The handles therefore start as null and TearDown checks them.
  void SetUp() override {
    root_ = temp_.path();
    ASSERT_FALSE(root_.empty());
    lib_ = platform::load_library("VAK32.DLL");
    ASSERT_NE(lib_, nullptr) << platform::last_loader_message();
    create_ = platform::get_proc<Create_VAK_Interface_Function>(lib_, "Create_VAK_Interface");
    free_ = platform::get_proc<Free_VAK_Interface_Function>(lib_, "Free_VAK_Interface");
    ASSERT_NE(create_, nullptr);
    ASSERT_NE(free_, nullptr);
    vak_ = open(store_file());
  }
  void TearDown() override {
    // The object goes before the library, because free_ points to code inside the library.
    if (vak_) free_(vak_);
    if (lib_) platform::free_library(lib_);
  }
  std::string store_file() const { return root_ + "/VAK.DAT"; }
  // Makes a further object and opens the file in it; the caller owns the result and releases it
  // with free_. A failed open is recorded with EXPECT, since ASSERT cannot be used in a function
  // that returns a value, and the object is returned all the same.
  VAK_Interface* open(const std::string& file) {
    VAK_Interface* v = create_();
    VAK_Status st{};
    v->ops->Open_Store_File(v, &st, file.c_str());
    EXPECT_EQ(st.Code, VAK_SUCCESS);
    return v;
  }
  const VAK_Operations& op() { return *vak_->ops; }
  // Answers only the status code. A test that looks at other status fields has to call the
  // operation itself.
  int32_t set(const char* path, int32_t type, const void* data, int32_t len) {
    VAK_Status st{};
    op().Set_Value(vak_, &st, path, type, data, len);
    return st.Code;
  }
  // The length leaves out the terminating zero, so "yes" is stored as 3 bytes.
  int32_t set_string(const char* path, const std::string& s) {
    return set(path, VAK_TYPE_STRING, s.data(), int32_t(s.size()));
  }
  int32_t create(const char* path, int32_t type) {
    VAK_Status st{};
    op().Create_Entry(vak_, &st, path, type);
    return st.Code;
  }
  // Folds the status into the result so that one comparison covers both: a failure with code 2
  // reads as "<2>". A null data pointer is taken as an empty text, and the bytes are copied into a
  // string before the next call on the store.
  std::string read(const char* path, const char* user = "") {
    VAK_Status st{};
    int32_t type = 0, size = 0;
    const void* data = nullptr;
    op().Query_Value(vak_, &st, user, path, &type, &size, &data);
    if (st.Code != 0) return "<" + std::to_string(st.Code) + ">";
    return std::string(static_cast<const char*>(data ? data : ""), size_t(size));
  }
  // The first call passes the pattern and starts the enumeration; the later ones pass an empty
  // pattern to go on with it, until a null pointer ends the loop. Each path is copied before the
  // next call is made.
  std::vector<std::string> enumerate(const char* pattern, int32_t selector) {
    std::vector<std::string> out;
    VAK_Status st{};
    for (const char* p = op().Enumerate(vak_, &st, pattern, selector); p;
         p = op().Enumerate(vak_, &st, "", 0))
      out.emplace_back(p);
    return out;
  }

  // Members are destroyed after TearDown has run, so the object is already freed when the folder
  // is removed.
  platform::TempRoot temp_;  // also LARKMOOR_ROOT, removed after the test
  std::string root_;
  platform::LibraryHandle lib_ = nullptr;
  Create_VAK_Interface_Function create_ = nullptr;
  Free_VAK_Interface_Function free_ = nullptr;
  VAK_Interface* vak_ = nullptr;
};

TEST_F(Vak, EveryValueTypeRoundTrips) {
  ASSERT_EQ(create("Types", VAK_TYPE_KEY), VAK_SUCCESS);
  const int32_t integer = 0x12345678;
  const uint8_t boolean = 1;
  const double real = 3.25;
  // Zero bytes at the start and the end would be lost if the value were handled as a C string
  // anywhere on the way.
  const uint8_t binary[] = {0, 1, 0xFF, 0x80, 0};
  // The bytes are kept as a string whatever the type, so one loop can compare all the cases by
  // length and content.
  struct Case {
    const char* path;
    int32_t type;
    std::string bytes;
  } cases[] = {
      {"\\Types\\S", VAK_TYPE_STRING, "hello world"},
      {"Types\\I", VAK_TYPE_INTEGER, std::string(reinterpret_cast<const char*>(&integer), 4)},
      {"Types\\B", VAK_TYPE_BOOLEAN, std::string(reinterpret_cast<const char*>(&boolean), 1)},
      {"Types\\F", VAK_TYPE_FLOAT, std::string(reinterpret_cast<const char*>(&real), 8)},
      {"Types\\X", VAK_TYPE_BINARY, std::string(reinterpret_cast<const char*>(binary), 5)},
      {"Types\\Empty", VAK_TYPE_STRING, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Set_Value makes the entry itself; no Create_Entry comes before it. The first path has a
    // leading backslash and the others do not, and both forms must work.
    ASSERT_EQ(set(c.path, c.type, c.bytes.data(), int32_t(c.bytes.size())), VAK_SUCCESS);
  }
  // Read back through a second object on the same file.
  VAK_Interface* other = open(store_file());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    VAK_Status st{};
    EXPECT_EQ(other->ops->Entry_Type(other, &st, c.path), c.type);
    EXPECT_EQ(other->ops->Data_Size(other, &st, c.path), int32_t(c.bytes.size()));
    // The buffer is four bytes larger than the value and filled with '#', so a write past the end
    // shows. For the empty value it is just those four bytes, and the read must answer 0.
    std::string buf(c.bytes.size() + 4, '#');
    EXPECT_EQ(other->ops->Read_Data(other, &st, c.path, buf.data(), int32_t(buf.size())),
              int32_t(c.bytes.size()));
    EXPECT_EQ(st.Code, VAK_SUCCESS);
    EXPECT_EQ(buf.substr(0, c.bytes.size()), c.bytes);
    EXPECT_EQ(buf.substr(c.bytes.size()), "####");  // nothing past the value is touched
    int32_t type = 0, size = 0;
    const void* data = nullptr;
    // An empty user name asks for the common entry.
    other->ops->Query_Value(other, &st, "", c.path, &type, &size, &data);
    EXPECT_EQ(st.Code, VAK_SUCCESS);
    EXPECT_EQ(type, c.type);
    // The null check is for the empty value, where the test does not insist on a data pointer.
    EXPECT_EQ(std::string(static_cast<const char*>(data ? data : ""), size_t(size)), c.bytes);
  }
  free_(other);
  // A short buffer gets the first bytes only; a key has no data.
  char two[2];
  VAK_Status st{};
  // The answer is the number of bytes copied, 2, and not the value's full length of 11.
  EXPECT_EQ(op().Read_Data(vak_, &st, "Types\\S", two, 2), 2);
  EXPECT_EQ(std::string(two, 2), "he");
  // A key answers 0 and a missing entry -1, so a caller can tell the two apart by the size alone.
  EXPECT_EQ(op().Data_Size(vak_, &st, "Types"), 0);
  EXPECT_EQ(op().Entry_Type(vak_, &st, "Types"), VAK_TYPE_KEY);
  EXPECT_EQ(op().Entry_Type(vak_, &st, "Types\\Missing"), -1);
  EXPECT_EQ(st.Code, VAK_NOT_FOUND);
  EXPECT_EQ(op().Data_Size(vak_, &st, "Types\\Missing"), -1);
  // Write_Data replaces the data and keeps the type.
  op().Write_Data(vak_, &st, "types\\s", "bye", 3);
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  // The write named the entry in lower case and still has to change this one.
  EXPECT_EQ(read("Types\\S"), "bye");
  EXPECT_EQ(op().Entry_Type(vak_, &st, "Types\\S"), VAK_TYPE_STRING);
  op().Write_Data(vak_, &st, "Types\\Nope", "x", 1);
  EXPECT_EQ(st.Code, VAK_NOT_FOUND);
  EXPECT_EQ(op().Store_Version(vak_, &st), 10);
}

TEST_F(Vak, CreateReportsExistingMissingParentAndValueInTheWay) {
  VAK_Status st{};
  EXPECT_EQ(create("A", VAK_TYPE_KEY), VAK_SUCCESS);
  EXPECT_EQ(create("\\a", VAK_TYPE_KEY), VAK_EXISTS);  // names compare without case
  // Called without the helper, because the facility is checked here as well as the code.
  op().Create_Entry(vak_, &st, "A", 1);
  EXPECT_EQ(st.Facility, VAK_FACILITY);
  EXPECT_EQ(st.Code, VAK_EXISTS);
  // A\B does not exist. Parents are not made on the way; the caller has to create each level.
  EXPECT_EQ(create("A\\B\\C", VAK_TYPE_STRING), VAK_NO_PARENT);
  EXPECT_EQ(create("A\\V", VAK_TYPE_INTEGER), VAK_SUCCESS);
  // The parent exists this time, but it is an integer value, which can hold nothing.
  EXPECT_EQ(create("A\\V\\Below", VAK_TYPE_KEY), VAK_NOT_A_KEY);
  // The types used in these tests run from 1 to 6, so 7 is refused.
  EXPECT_EQ(create("A\\T", 7), VAK_INVALID_ARGUMENT);
  EXPECT_EQ(set("A\\S", VAK_TYPE_STRING, nullptr, -1), VAK_INVALID_ARGUMENT);
  // A key that holds entries does not turn into a value; a key keeps no data.
  EXPECT_EQ(set_string("A", "x"), VAK_NOT_A_KEY);
  // The call succeeds although it passes 8 bytes for a key; the size of 0 read next shows that
  // they were dropped.
  EXPECT_EQ(set("A\\K", VAK_TYPE_KEY, "12345678", 8), VAK_SUCCESS);
  EXPECT_EQ(op().Data_Size(vak_, &st, "A\\K"), 0);
  // The case a name was made with is kept.
  EXPECT_EQ(enumerate("a\\*.*", VAK_SELECT_KEYS), std::vector<std::string>{"\\A\\K"});
}

TEST_F(Vak, BadPathsAndUserNamesAreRefused) {
  VAK_Status st{};
  // Refused are paths without any name, such as the empty one or separators alone, and paths with
  // a "." or ".." part at any place.
  for (const char* path : {"", "\\", "A\\..\\B", ".", "A\\.\\B", "\\\\"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(create(path, VAK_TYPE_KEY), VAK_INVALID_PATH);
    EXPECT_EQ(op().Entry_Type(vak_, &st, path), -1);
  }
  // A user name becomes one part of a path below Users. A separator or a dot name in it would lead
  // to a different place in the tree, so it is refused before anything is made.
  for (const char* user : {"..", ".", "a\\b", "a/b", "\\x"}) {
    SCOPED_TRACE(user);
    op().User_Create_Entry(vak_, &st, user, "K", VAK_TYPE_KEY);
    EXPECT_EQ(st.Code, VAK_INVALID_PATH);
  }
  // The whole store is listed to show that none of the refused calls left an entry behind, not
  // even a Users key.
  EXPECT_TRUE(enumerate("\\...\\*.*", VAK_SELECT_ALL).empty());
  // Doubled and trailing separators and trailing blanks name the same entry.
  EXPECT_EQ(create("\\K\\\\", VAK_TYPE_KEY), VAK_SUCCESS);
  // The trailing blank is dropped, which makes this the K that the call above created.
  EXPECT_EQ(create("K ", VAK_TYPE_KEY), VAK_EXISTS);
}

TEST_F(Vak, EnumerationPatternsAndSelectors) {
  // The tree is three levels deep and has one value of each type below R. Other lies outside R, to
  // show that a pattern does not reach past its own start.
  ASSERT_EQ(create("R", 1), 0);
  ASSERT_EQ(create("R\\K1", 1), 0);
  ASSERT_EQ(create("R\\K1\\K2", 1), 0);
  const int32_t four = 4;
  const double d = 1.5;
  ASSERT_EQ(set_string("R\\S", "s"), 0);
  ASSERT_EQ(set("R\\I", 3, &four, 4), 0);
  // The data is the single byte 1, with the length given as 1.
  ASSERT_EQ(set("R\\K1\\Bo", 4, "\1", 1), 0);
  ASSERT_EQ(set("R\\K1\\K2\\F", 5, &d, 8), 0);
  ASSERT_EQ(set("R\\K1\\K2\\Bin", 6, "ab", 2), 0);
  ASSERT_EQ(create("Other", 1), 0);
  ASSERT_EQ(set_string("Other\\S", "t"), 0);

  using V = std::vector<std::string>;
  // "*.*" matches names without a dot too. Only one level is listed: K1 appears, but nothing
  // inside it.
  EXPECT_EQ(enumerate("R\\*.*", -1), (V{"\\R\\I", "\\R\\K1", "\\R\\S"}));
  // "..." stands for any number of levels, including none. A key comes right before its contents,
  // so everything in K1 is listed before S.
  EXPECT_EQ(enumerate("\\R\\...\\*.*", -1),
            (V{"\\R\\I", "\\R\\K1", "\\R\\K1\\Bo", "\\R\\K1\\K2", "\\R\\K1\\K2\\Bin", "\\R\\K1\\K2\\F",
               "\\R\\S"}));
  // Selector 0 gives the values of every type without the keys, 1 the keys alone, and 2 to 6 the
  // values of that one type. The -1 used above gives all entries.
  struct Case {
    int32_t selector;
    V expected;
  } cases[] = {
      {0, {"\\R\\I", "\\R\\K1\\Bo", "\\R\\K1\\K2\\Bin", "\\R\\K1\\K2\\F", "\\R\\S"}},
      {1, {"\\R\\K1", "\\R\\K1\\K2"}},
      {2, {"\\R\\S"}},
      {3, {"\\R\\I"}},
      {4, {"\\R\\K1\\Bo"}},
      {5, {"\\R\\K1\\K2\\F"}},
      {6, {"\\R\\K1\\K2\\Bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    EXPECT_EQ(enumerate("R\\...\\*.*", c.selector), c.expected);
  }
  // User patterns: wildcards in any name, "..." anywhere, the whole store.
  EXPECT_EQ(enumerate("R\\K?\\B*", -1), (V{"\\R\\K1\\Bo"}));
  EXPECT_EQ(enumerate("...\\S", -1), (V{"\\Other\\S", "\\R\\S"}));
  // Starting with "..." takes in the top level as well, so Other and R themselves are listed.
  EXPECT_EQ(enumerate("\\...\\*.*", 1), (V{"\\Other", "\\R", "\\R\\K1", "\\R\\K1\\K2"}));
  EXPECT_EQ(enumerate("R\\Nothing\\*.*", -1), V{});
  // A first call abandons the running enumeration.
  VAK_Status st{};
  ASSERT_STREQ(op().Enumerate(vak_, &st, "R\\*.*", -1), "\\R\\I");
  ASSERT_STREQ(op().Enumerate(vak_, &st, "Other\\*.*", -1), "\\Other\\S");
  // If the enumeration of R were still running, this call would answer \R\K1. Other holds one
  // entry, so the end is reached.
  EXPECT_EQ(op().Enumerate(vak_, &st, "", 0), nullptr);
  // The end of an enumeration is reported as not found, so this code after a null answer is the
  // normal finish and not a failure.
  EXPECT_EQ(st.Code, VAK_NOT_FOUND);
}

TEST_F(Vak, RenameMovesTheWholeTree) {
  ASSERT_EQ(create("Old", 1), 0);
  ASSERT_EQ(create("Old\\Sub", 1), 0);
  ASSERT_EQ(set_string("Old\\Sub\\V", "value"), 0);
  ASSERT_EQ(create("Dest", 1), 0);
  ASSERT_EQ(create("Taken", 1), 0);
  VAK_Status st{};
  // The refusals cover a target that exists, a target without a parent, a target inside the tree
  // being moved, which would cut it off from the root, and a source that is missing.
  struct Case {
    const char* from;
    const char* to;
    int32_t code;
  } refused[] = {
      {"Old", "Taken", VAK_EXISTS},
      {"Old", "Nowhere\\New", VAK_NO_PARENT},
      {"Old", "Old\\Sub\\Inside", VAK_INVALID_PATH},
      {"Missing", "Dest\\X", VAK_NOT_FOUND},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.to);
    op().Rename_Entry(vak_, &st, c.from, c.to);
    EXPECT_EQ(st.Code, c.code);
  }
  // The refused renames must have left the tree whole, down to its deepest value.
  EXPECT_EQ(read("Old\\Sub\\V"), "value");
  // The target is the full new path and not the key to move into: Old becomes New below Dest. The
  // source is found although its case differs.
  op().Rename_Entry(vak_, &st, "\\old", "\\Dest\\New");
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_EQ(read("Dest\\New\\Sub\\V"), "value");
  EXPECT_EQ(op().Entry_Exists(vak_, &st, "Old"), 0);
  // The old path of a descendant is checked too, since each entry has a path of its own that has
  // to change with the move.
  EXPECT_EQ(op().Entry_Exists(vak_, &st, "Old\\Sub\\V"), 0);
  EXPECT_EQ(enumerate("Dest\\...\\*.*", -1),
            (std::vector<std::string>{"\\Dest\\New", "\\Dest\\New\\Sub", "\\Dest\\New\\Sub\\V"}));
  // Only the case of a name changes.
  op().Rename_Entry(vak_, &st, "Dest\\New", "Dest\\NEW");
  // Without case the target is the entry itself, so it must not be refused as existing already.
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_EQ(enumerate("Dest\\*.*", -1), std::vector<std::string>{"\\Dest\\NEW"});
}

// Collects the paths that Delete_Tree reports, in the order they arrive.
struct Collector : VAK_Logger {
  std::vector<std::string> paths;
  // Static, because the operations table holds a plain function pointer. The cast back is valid
  // since only a Collector installs this table.
  static void log(VAK_Logger* l, const char* p) { static_cast<Collector*>(l)->paths.emplace_back(p); }
  static constexpr VAK_Logger_Operations kOps{&Collector::log};
  // The table is a static constant, so ops points to something that outlives the object.
  Collector() { ops = &kOps; }
};

TEST_F(Vak, DeleteTreeLogsEveryPathDeepestFirst) {
  ASSERT_EQ(create("T", 1), 0);
  ASSERT_EQ(create("T\\A", 1), 0);
  ASSERT_EQ(set_string("T\\A\\V", "1"), 0);
  ASSERT_EQ(set_string("T\\W", "2"), 0);
  ASSERT_EQ(set_string("TT", "sibling"), 0);  // shares the name's beginning only
  Collector log;
  VAK_Status st{};
  op().Delete_Tree(vak_, &st, "T", &log);
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  // This is the listing order reversed: T, A, A\V, W becomes W, A\V, A, T. A key is therefore
  // reported only after everything inside it.
  EXPECT_EQ(log.paths, (std::vector<std::string>{"\\T\\W", "\\T\\A\\V", "\\T\\A", "\\T"}));
  EXPECT_EQ(read("TT"), "sibling");
  // The logger may be null. The tree is already gone, so the call reports it as missing.
  op().Delete_Tree(vak_, &st, "T", nullptr);
  EXPECT_EQ(st.Code, VAK_NOT_FOUND);
  // Delete_Entry takes a key with everything in it; the user form only values and empty keys.
  ASSERT_EQ(create("D", 1), 0);
  ASSERT_EQ(set_string("D\\V", "v"), 0);
  // With an empty user name the call works on the common D, which still holds V.
  op().User_Delete_Entry(vak_, &st, "", "D");
  EXPECT_EQ(st.Code, VAK_NOT_EMPTY);
  op().User_Delete_Entry(vak_, &st, "", "D\\V");
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  // V is put back so that Delete_Entry below meets a key that is not empty.
  ASSERT_EQ(set_string("D\\V", "v"), 0);
  op().Delete_Entry(vak_, &st, "D");
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_EQ(op().Entry_Exists(vak_, &st, "D\\V"), 0);
}

TEST_F(Vak, UserEntriesLiveUnderTheUserAndReadsFallBackToCommonOnes) {
  VAK_Status st{};
  ASSERT_EQ(create("Software", 1), 0);
  ASSERT_EQ(set_string("Software\\Path", "common"), 0);
  ASSERT_EQ(set_string("Software\\Both", "common both"), 0);
  // Neither Users nor Users\anna has been created; the call makes what is missing above the user's
  // own tree.
  op().User_Create_Entry(vak_, &st, "anna", "Software", 1);
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  op().User_Create_Entry(vak_, &st, "anna", "Software\\Both", 2);
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  op().User_Write_Data(vak_, &st, "anna", "Software\\Both", "anna's", 6);
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  // Below the user the ordinary rule holds again: the parent key has to exist.
  op().User_Create_Entry(vak_, &st, "anna", "Missing\\Value", 2);
  EXPECT_EQ(st.Code, VAK_NO_PARENT);

  // A user's entry is an ordinary entry at Users\<name>\<path> and can be read there without a
  // user name.
  EXPECT_EQ(read("Users\\anna\\Software\\Both"), "anna's");
  EXPECT_EQ(read("Software\\Both", "anna"), "anna's");
  EXPECT_EQ(read("Software\\Both"), "common both");
  // Anna has a Software key of her own but no Path in it. The fallback works for the single entry,
  // so her key does not hide the common values.
  EXPECT_EQ(read("Software\\Path", "anna"), "common");
  // Bob has no entries at all yet, and the common value is still found.
  EXPECT_EQ(read("Software\\Path", "bob"), "common");
  EXPECT_EQ(op().User_Data_Size(vak_, &st, "anna", "Software\\Both"), 6);
  EXPECT_EQ(op().User_Entry_Type(vak_, &st, "anna", "Software"), VAK_TYPE_KEY);
  // The answer is 0 only because neither Anna's tree nor the common one has this entry.
  EXPECT_EQ(op().User_Entry_Exists(vak_, &st, "anna", "Software\\Nothing"), 0);
  char buf[16] = {};
  EXPECT_EQ(op().User_Read_Data(vak_, &st, "anna", "Software\\Both", buf, sizeof buf), 6);
  // The literal contains zero bytes, so its length is passed as a number. This is also Bob's first
  // entry, and it brings his key into being.
  op().User_Set_Value(vak_, &st, "bob", "Width", VAK_TYPE_INTEGER, "\x50\0\0\0", 4);
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  // Bob is listed although only a value was set for him.
  EXPECT_EQ(enumerate("Users\\*.*", 1), (std::vector<std::string>{"\\Users\\anna", "\\Users\\bob"}));
}

TEST_F(Vak, StoreFilesAndTheDefaultStore) {
  VAK_Status st{};
  ASSERT_EQ(set_string("Kept", "yes"), 0);
  op().Close_Store(vak_);
  // A closed store leaves the object usable: operations answer with a code, and the same object
  // can open a store again.
  EXPECT_EQ(create("X", 1), VAK_NOT_OPEN);
  op().Open_Status(vak_, &st);
  EXPECT_EQ(st.Code, VAK_NOT_OPEN);
  // The common store lives in the Windows folder; an empty file name opens it too.
  op().Open_Default_Store(vak_, &st);
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/windows/VAK.DAT"));
  // Kept went into the store file in the test's root, so its absence shows that this is a
  // different store.
  EXPECT_EQ(op().Entry_Exists(vak_, &st, "Kept"), 0);
  ASSERT_EQ(set_string("Global", "g"), 0);
  // No close comes first; opening a store replaces the one that is open.
  op().Open_Store_File(vak_, &st, "");
  EXPECT_EQ(read("Global"), "g");
  // A Windows path is mapped below LARKMOOR_ROOT.
  std::filesystem::create_directories(root_ + "/c/prog");
  // The drive letter becomes the folder c, and Prog leads to the folder prog made above.
  op().Open_Store_File(vak_, &st, "C:\\Prog\\VAK.DAT");
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/c/prog/VAK.DAT"));
  op().Open_Store_File(vak_, &st, store_file().c_str());
  // The first store still has its value after the object has been through three other opens.
  EXPECT_EQ(read("Kept"), "yes");
}

TEST_F(Vak, ADamagedOrUnreachableStoreFileIsAnErrorNotACrash) {
  const std::string bad = root_ + "/bad.dat";
  {
    // The bytes count up in steps of 7 and wrap at 256: 0, 7, 14 and so on. The block closes the
    // stream, so the whole file is written before the store opens it.
    std::ofstream f(bad, std::ios::binary);
    for (int i = 0; i < 4096; ++i) f.put(char(i * 7));
  }
  VAK_Status st{};
  op().Open_Store_File(vak_, &st, bad.c_str());
  EXPECT_EQ(st.Code, VAK_STORE_ERROR);
  op().Open_Status(vak_, &st);
  // The status keeps the reason why the open failed, while the operations below only say that no
  // store is open.
  EXPECT_EQ(st.Code, VAK_STORE_ERROR);
  EXPECT_EQ(create("A", 1), VAK_NOT_OPEN);
  EXPECT_EQ(op().Enumerate(vak_, &st, "*", -1), nullptr);
  op().Open_Store_File(vak_, &st, (root_ + "/no/such/folder/VAK.DAT").c_str());
  EXPECT_EQ(st.Code, VAK_STORE_ERROR);
}

// A symbolic link, a folder or a pipe at the store's name or at its journal's name is refused:
// the store behind a link is not touched, and no store is made where a dangling link points.
TEST_F(Vak, ALinkOrOtherNonFileAtTheStoresNameIsRefused) {
  namespace fs = std::filesystem;
  ASSERT_EQ(set_string("Kept", "yes"), 0);
  op().Close_Store(vak_);
  // Taken after the close, so that the bytes are at rest and can be compared at the end.
  const std::vector<uint8_t> before = platform::read_file_bytes(store_file());
  const std::string dangling_target = root_ + "/nowhere.dat";
  fs::create_directories(root_ + "/cases");
  // Each case puts one kind of obstacle at the path it is given. The journal case leaves the
  // store's own name free and places a link only at the name with "-wal" added.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"link.dat", [&](const std::string& at) { fs::create_symlink(store_file(), at); }},
      {"dangling.dat", [&](const std::string& at) { fs::create_symlink(dangling_target, at); }},
      {"folder.dat", [&](const std::string& at) { fs::create_directory(at); }},
      {"pipe.dat", [&](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"journal.dat", [&](const std::string& at) { fs::create_symlink(store_file() + "-wal", at + "-wal"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string at = root_ + "/cases/" + c.name;
    c.make(at);
    VAK_Status st{};
    op().Open_Store_File(vak_, &st, at.c_str());
    // All kinds of obstacle give the same code, which differs from that of a damaged store.
    EXPECT_EQ(st.Code, VAK_LINK_REFUSED);
    EXPECT_EQ(create("A", 1), VAK_NOT_OPEN);
    op().Close_Store(vak_);
  }
  EXPECT_FALSE(fs::exists(dangling_target));
  // The link cases pointed at this store and at its journal, and its bytes must not have changed.
  EXPECT_EQ(platform::read_file_bytes(store_file()), before);
  // A plain file beside them opens as ever.
  VAK_Status st{};
  // The same folder is used, so the refusals came from what stood at the name and not from where
  // it was.
  op().Open_Store_File(vak_, &st, (root_ + "/cases/plain.dat").c_str());
  EXPECT_EQ(st.Code, VAK_SUCCESS);
}

// A store file made by the test and closed; its entries as (path, type, data).
struct Stored {
  std::string path;
  int32_t type;
  std::string data;
};

// Adds the two steps the damage tests share: make_store gives the bytes of a good store, and
// check_copy tries one changed version of them. The store they came from is not altered, so each
// damage starts from the same bytes.
class DamagedVak : public Vak {
 protected:
  // Writes the entries into a new store file and closes it; answers the file's bytes.
  std::vector<uint8_t> make_store(const std::string& file, const std::vector<Stored>& entries) {
    VAK_Interface* v = open(file);
    for (const Stored& e : entries) {
      VAK_Status st{};
      v->ops->Set_Value(v, &st, e.path.c_str(), e.type, e.data.data(), int32_t(e.data.size()));
      EXPECT_EQ(st.Code, VAK_SUCCESS) << e.path;
    }
    // Freed before the file is read, so that the store is closed and its content is in the file
    // itself and not in a journal beside it.
    free_(v);
    return platform::read_file_bytes(file);
  }
  // Opens a copy of the bytes and reads every entry: each read gives the entry as stored or
  // reports a damaged store; an entry is never missing and never wrong. Answers how many reads
  // succeeded.
  int check_copy(const std::vector<uint8_t>& bytes, const std::vector<Stored>& entries) {
    const std::string file = root_ + "/copy.dat";
    // The journal files of the copy before have to go as well; SQLite would otherwise try to use
    // them with the new bytes.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
    platform::write_file_bytes(file, bytes);
    // The open helper is not used here, because it expects success and a damaged copy may rightly
    // fail to open.
    VAK_Interface* v = create_();
    VAK_Status st{};
    v->ops->Open_Store_File(v, &st, file.c_str());
    int good = 0;
    if (st.Code == VAK_SUCCESS) {
      for (const Stored& e : entries) {
        int32_t type = 0, size = 0;
        const void* data = nullptr;
        v->ops->Query_Value(v, &st, "", e.path.c_str(), &type, &size, &data);
        if (st.Code != VAK_SUCCESS) {
          // A plain "not found" is a failure here: it would tell the caller that an entry does not
          // exist when it was only damaged.
          EXPECT_EQ(st.Code, VAK_STORE_ERROR) << e.path;
          continue;
        }
        ++good;
        EXPECT_EQ(type, e.type) << e.path;
        EXPECT_EQ(std::string(static_cast<const char*>(data ? data : ""), size_t(size)), e.data)
            << e.path;
      }
    } else {
      EXPECT_EQ(st.Code, VAK_STORE_ERROR);
    }
    free_(v);
    // A copy that cannot be opened answers 0, so the count alone does not tell a refused file from
    // one whose reads all failed.
    return good;
  }
};

TEST_F(DamagedVak, AnEntryWhoseKeyIsDamagedNeverAnswersForAnother) {
  // One changed byte turns the key (or the path) of R0075 into that of R0078, in each place the
  // file holds it: the store must not answer R0078 (or R0075) with the other's row.
  std::vector<Stored> entries{{"Test", VAK_TYPE_KEY, ""}};
  // The names run from R0070 to R0079, so R0075 and R0078 both exist and a mix-up would give a
  // plausible value, "value 75" for "value 78".
  for (int i = 70; i < 80; ++i)
    entries.push_back({"Test\\R00" + std::to_string(i), VAK_TYPE_STRING, "value " + std::to_string(i)});
  const std::vector<uint8_t> bytes = make_store(root_ + "/keys.dat", entries);
  int places = 0;
  // The name is looked for in two spellings: all capitals, as used for comparing, and the one it
  // was made with.
  for (const std::string name : {"TEST\\R0075", "Test\\R0075"}) {
    // Each search starts one byte after the last hit, so every occurrence is damaged in its own
    // copy.
    for (auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()); at != bytes.end();
         at = std::search(at + 1, bytes.end(), name.begin(), name.end())) {
      SCOPED_TRACE(name + " at " + std::to_string(at - bytes.begin()));
      std::vector<uint8_t> damaged = bytes;
      // Changes the last character of the name: both spellings have 10 characters, so this is the
      // byte at offset 9 from the match, a 5 that becomes an 8.
      damaged[size_t(at - bytes.begin()) + name.size() - 1] = '8';
      check_copy(damaged, entries);
      ++places;
    }
  }
  // Without this the test would pass with nothing checked if the names were not found in the file.
  EXPECT_GE(places, 3);  // the table's key and path and the parent index's key
}

TEST_F(DamagedVak, DamagedStoreFilesGiveAnErrorOrTheRightEntry) {
  // Keys come before the entries below them, because make_store writes the list in order.
  std::vector<Stored> entries{{"Larkmoor", VAK_TYPE_KEY, ""}, {"Users", VAK_TYPE_KEY, ""},
                              {"Users\\anna", VAK_TYPE_KEY, ""}};
  for (int i = 0; i < 120; ++i) {
    const std::string n = std::to_string(i);
    const int32_t value = i * 7919;
    // Lengths run from 0 to 39 and the letter changes with i, so neighbours differ: i = 27 gives
    // 27 times b, and i = 40 an empty text again.
    entries.push_back({"Larkmoor\\Text " + n, VAK_TYPE_STRING, std::string(size_t(i % 40), char('a' + i % 26))});
    entries.push_back({"Larkmoor\\Number " + n, VAK_TYPE_INTEGER,
                       std::string(reinterpret_cast<const char*>(&value), 4)});
  }
  // At 9000 bytes this value is larger than SQLite's default page of 4096, which brings data
  // spread over several pages into the test.
  entries.push_back({"Users\\anna\\Layout", VAK_TYPE_BINARY, std::string(9000, '\x5a')});
  const std::vector<uint8_t> bytes = make_store(root_ + "/hostile.dat", entries);
  ASSERT_GT(bytes.size(), 16384u);
  // The unchanged bytes must give all 244 entries: 3 keys, 240 values from the loop and the
  // layout. Otherwise the damaged copies could pass simply because every read fails.
  EXPECT_EQ(check_copy(bytes, entries), int(entries.size()));
  for (const platform::DamagedCopy& copy : platform::damaged_copies(bytes, 100, 1234)) {
    if (copy.bytes.empty()) continue;  // an empty file is a new store, with no entries
    SCOPED_TRACE(copy.name);
    check_copy(copy.bytes, entries);
  }
}

TEST_F(Vak, AStoreOfTheFirstSchemaGetsCheckValuesWhenOpened) {
  const std::string file = root_ + "/OLD.DAT";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The old layout is built by hand: the entries table has no column for a check value, and schema
  // is 1. The two rows are the key and the value that are read below.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE vak_info(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                         "INSERT INTO vak_info VALUES('schema', 1);"
                         "CREATE TABLE entries(key BLOB PRIMARY KEY, parent BLOB NOT NULL,"
                         " path BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL) WITHOUT ROWID;"
                         "CREATE INDEX entries_parent ON entries(parent);"
                         "INSERT INTO entries VALUES(x'4B4559', x'', x'4B6579', 1, x'');"
                         "INSERT INTO entries VALUES(x'4B45595C56', x'4B4559', x'4B65795C56', 2, x'6F6C64');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The test's own connection is closed before the store opens the file and changes its layout.
  sqlite3_close(db);
  VAK_Interface* v = open(file);
  VAK_Status st{};
  char buf[8] = {};
  // The buffer starts as zeros and only 3 bytes are copied, so it ends in a zero and can be
  // compared as a C string.
  EXPECT_EQ(v->ops->Read_Data(v, &st, "key\\v", buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "old");
  // A write after the upgrade has to renew the check value too, or the entry would no longer be
  // readable.
  v->ops->Write_Data(v, &st, "Key\\V", "new", 3);
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  free_(v);
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM vak_info WHERE name='schema'", -1, &q, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  // The open raised the schema number from 1 to 2 in the file, so the next open finds a current
  // store.
  EXPECT_EQ(sqlite3_column_int(q, 0), 2);
  sqlite3_finalize(q);
  // A value changed behind the store's back no longer matches its check value.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE entries SET data=x'626164' WHERE key=x'4B45595C56'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  v = open(file);
  // No byte of the changed value is handed out.
  EXPECT_EQ(v->ops->Read_Data(v, &st, "Key\\V", buf, sizeof buf), 0);
  EXPECT_EQ(st.Code, VAK_STORE_ERROR);
  free_(v);
}

// A store of the current schema opens without a write; one that lost a table or its index
// (dropped by another tool) still gets it back when opened.
TEST_F(Vak, AStoreMissingATableOrItsIndexIsMendedWhenOpened) {
  ASSERT_EQ(set_string("Kept", "yes"), 0);
  op().Close_Store(vak_);
  // Dropping the index loses no data. Dropping the table removes the rows and, in SQLite, its
  // index with them, so both have to be made again and Kept is gone.
  const struct {
    const char* drop;
    const char* kept;  // what the mended store answers for "Kept"
  } cases[] = {{"DROP INDEX entries_parent", "yes"}, {"DROP TABLE entries", "<2>"}};
  for (const auto& c : cases) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store_file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.drop, nullptr, nullptr, nullptr), SQLITE_OK) << c.drop;
    sqlite3_close(db);
    VAK_Status st{};
    op().Open_Store_File(vak_, &st, store_file().c_str());
    ASSERT_EQ(st.Code, VAK_SUCCESS) << c.drop;
    EXPECT_EQ(read("Kept"), c.kept) << c.drop;
    // Shows that the mended store takes writes, and puts Kept back for the next case.
    ASSERT_EQ(set_string("Kept", "yes"), 0) << c.drop;
    op().Close_Store(vak_);
    ASSERT_EQ(sqlite3_open(store_file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    // The schema table lists tables and indexes alike, so a count of 2 means that both are back.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE name IN ('entries', 'entries_parent')",
                                 -1, &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 2) << c.drop;
    sqlite3_finalize(q);
    sqlite3_close(db);
  }
}

TEST_F(Vak, EveryChangeIsSyncedToDiskBeforeItReturns) {
  // An operating-system crash must not roll back a change that has returned: each commit syncs.
  platform::SqliteSyncCounter counter;
  // Opened after the counter was made, so that its syncs are counted.
  VAK_Interface* v = open(root_ + "/SYNCED.DAT");
  VAK_Status st{};
  // Read after the open, so the syncs from creating the file cannot satisfy the check. It is read
  // again before each later change for the same reason.
  int before = counter.syncs();
  v->ops->Set_Value(v, &st, "Key", VAK_TYPE_KEY, nullptr, 0);
  EXPECT_GT(counter.syncs(), before);
  const int32_t n = 33;
  before = counter.syncs();
  v->ops->Set_Value(v, &st, "Key\\Number", VAK_TYPE_INTEGER, &n, 4);
  EXPECT_GT(counter.syncs(), before);
  const int32_t m = 34;
  before = counter.syncs();
  // Replacing data is a separate operation from setting a value, so it has to show its own sync.
  v->ops->Write_Data(v, &st, "Key\\Number", &m, 4);
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_GT(counter.syncs(), before);
  free_(v);
}

TEST_F(Vak, ReadsInABatchSeeOneSnapshotUntilTheBatchEnds) {
  ASSERT_EQ(create("Key", VAK_TYPE_KEY), VAK_SUCCESS);
  ASSERT_EQ(set_string("Key\\V", "1"), VAK_SUCCESS);
  // The writer is an object of its own on the same file; vak_ does the reading and holds the
  // batches.
  VAK_Interface* writer = open(store_file());
  auto write = [&](const char* value) {
    VAK_Status st{};
    writer->ops->Set_Value(writer, &st, "Key\\V", VAK_TYPE_STRING, value, int32_t(std::strlen(value)));
    return st.Code;
  };
  // One lambda begins or ends a batch by picking the operation from the table, so a step needs
  // only its letter.
  auto batch = [&](bool begin) {
    VAK_Status st{};
    (begin ? op().Begin_Read : op().End_Read)(vak_, &st);
    return st.Code;
  };
  // Each step: what it does ('B' begin a batch, 'E' end one, 'W' another object writes the
  // value) and what this object reads afterwards.
  struct Step {
    char action;
    const char* value;
    const char* read;
  } steps[] = {
      {'B', nullptr, "1"},
      {'W', "2", "1"},  // the snapshot holds
      {'B', nullptr, "1"},
      {'E', nullptr, "1"},  // an inner batch ends, the outer one still holds its snapshot
      {'W', "3", "1"},
      {'E', nullptr, "3"},  // the outermost end lets the reads see the store again
      {'W', "4", "4"},      // and every read outside a batch sees what is committed
  };
  // After each step the value is read through vak_. With the first batch running, the writer
  // commits 2 and then 3 while vak_ goes on reading 1; only the second E makes 3 visible.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(1, s.action) + (s.value ? s.value : ""));
    if (s.action == 'W')
      ASSERT_EQ(write(s.value), VAK_SUCCESS);  // a reader's snapshot never blocks a writer
    else
      ASSERT_EQ(batch(s.action == 'B'), VAK_SUCCESS);
    EXPECT_EQ(read("Key\\V"), s.read);
  }
  // The steps have two begins and two ends, so the count is back at zero and one more end is
  // refused.
  EXPECT_EQ(batch(false), VAK_INVALID_ARGUMENT);  // no batch is running
  free_(writer);
}

TEST_F(Vak, AChangeInsideABatchIsCommittedAndSyncedAtOnce) {
  ASSERT_EQ(create("Key", VAK_TYPE_KEY), VAK_SUCCESS);
  ASSERT_EQ(set_string("Key\\V", "old"), VAK_SUCCESS);
  platform::SqliteSyncCounter counter;  // counts the syncs of the object opened now
  VAK_Interface* v = open(store_file());
  // Reads through v, the object with the batch. A negative answer is raised to 0, because as a
  // size it would become a huge length.
  auto read_batch = [&] {
    char buf[16] = {};
    VAK_Status st{};
    const int32_t n = v->ops->Read_Data(v, &st, "Key\\V", buf, sizeof buf);
    return std::string(buf, size_t(std::max(n, 0)));
  };
  VAK_Status st{};
  v->ops->Begin_Read(v, &st);
  // Makes the batch read the old value before the change, so the later reads show that it does not
  // stay with what it saw first.
  EXPECT_EQ(read_batch(), "old");
  const int before = counter.syncs();
  v->ops->Set_Value(v, &st, "Key\\V", VAK_TYPE_STRING, "new", 3);
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_GT(counter.syncs(), before);
  // This read goes through vak_, another object without a batch, so it sees only what is
  // committed.
  EXPECT_EQ(read("Key\\V"), "new");  // committed before it returned
  EXPECT_EQ(read_batch(), "new");      // and read back by the batch
  // The batch goes on over a close and an open of the store.
  v->ops->Close_Store(v);
  v->ops->Open_Store_File(v, &st, store_file().c_str());
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_EQ(read_batch(), "new");
  EXPECT_STREQ(v->ops->Enumerate(v, &st, "Key\\*.*", VAK_SELECT_ALL), "\\Key\\V");
  // The end succeeds although the store was closed and opened in between: the batch belongs to the
  // object and not to one opening of the file.
  v->ops->End_Read(v, &st);
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  free_(v);
}

TEST_F(Vak, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 150;
  ASSERT_EQ(create("P", 1), 0);
  // Closed before the fork, because an open SQLite connection must not be carried into a child
  // process. Each child opens its own.
  op().Close_Store(vak_);
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = ::fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      VAK_Interface* v = create_();
      VAK_Status st{};
      v->ops->Open_Store_File(v, &st, store_file().c_str());
      // A failed open counts as the first failure.
      int failures = st.Code != 0;
      for (int i = 0; i < kWrites; ++i) {
        std::string key = "P\\K" + std::to_string(k);
        // The key is created again on every pass and the result is not looked at: after the first
        // pass it exists already. Set_Value fills the status anew before it is counted.
        v->ops->Create_Entry(v, &st, key.c_str(), 1);
        std::string path = key + "\\V" + std::to_string(i);
        // The thousands tell the process and the rest the pass: write 7 of child 1 stores "1007".
        // With 150 passes the ranges cannot meet.
        std::string value = std::to_string(k * 1000 + i);
        v->ops->Set_Value(v, &st, path.c_str(), 2, value.data(), int32_t(value.size()));
        failures += st.Code != 0;
      }
      // Freed by hand, since _exit runs no destructors. It also keeps the child out of TearDown
      // and from removing the temporary folder the parent still uses.
      free_(v);
      ::_exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    ASSERT_EQ(::waitpid(kid, &status, 0), kid);
    // A child ended by a signal has no exit code, so a normal exit is checked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  VAK_Status st{};
  op().Open_Store_File(vak_, &st, store_file().c_str());
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < kWrites; ++i) {
      std::string path = "P\\K" + std::to_string(k) + "\\V" + std::to_string(i);
      // All 300 values must be there with their own text, so a lost write shows and so does a
      // swapped one.
      ASSERT_EQ(read(path.c_str()), std::to_string(k * 1000 + i));
    }
}

}  // namespace
