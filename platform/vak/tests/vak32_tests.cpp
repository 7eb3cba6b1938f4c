// The configuration store, reached as programs reach it: libvak32.so loaded by its DLL name.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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

class Vak : public ::testing::Test {
 protected:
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
    if (vak_) free_(vak_);
    if (lib_) platform::free_library(lib_);
  }
  std::string store_file() const { return root_ + "/VAK.DAT"; }
  VAK_Interface* open(const std::string& file) {
    VAK_Interface* v = create_();
    VAK_Status st{};
    v->ops->Open_Store_File(v, &st, file.c_str());
    EXPECT_EQ(st.Code, VAK_SUCCESS);
    return v;
  }
  const VAK_Operations& op() { return *vak_->ops; }
  int32_t set(const char* path, int32_t type, const void* data, int32_t len) {
    VAK_Status st{};
    op().Set_Value(vak_, &st, path, type, data, len);
    return st.Code;
  }
  int32_t set_string(const char* path, const std::string& s) {
    return set(path, VAK_TYPE_STRING, s.data(), int32_t(s.size()));
  }
  int32_t create(const char* path, int32_t type) {
    VAK_Status st{};
    op().Create_Entry(vak_, &st, path, type);
    return st.Code;
  }
  std::string read(const char* path, const char* user = "") {
    VAK_Status st{};
    int32_t type = 0, size = 0;
    const void* data = nullptr;
    op().Query_Value(vak_, &st, user, path, &type, &size, &data);
    if (st.Code != 0) return "<" + std::to_string(st.Code) + ">";
    return std::string(static_cast<const char*>(data ? data : ""), size_t(size));
  }
  std::vector<std::string> enumerate(const char* pattern, int32_t selector) {
    std::vector<std::string> out;
    VAK_Status st{};
    for (const char* p = op().Enumerate(vak_, &st, pattern, selector); p;
         p = op().Enumerate(vak_, &st, "", 0))
      out.emplace_back(p);
    return out;
  }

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
  const uint8_t binary[] = {0, 1, 0xFF, 0x80, 0};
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
    ASSERT_EQ(set(c.path, c.type, c.bytes.data(), int32_t(c.bytes.size())), VAK_SUCCESS);
  }
  // Read back through a second object on the same file.
  VAK_Interface* other = open(store_file());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    VAK_Status st{};
    EXPECT_EQ(other->ops->Entry_Type(other, &st, c.path), c.type);
    EXPECT_EQ(other->ops->Data_Size(other, &st, c.path), int32_t(c.bytes.size()));
    std::string buf(c.bytes.size() + 4, '#');
    EXPECT_EQ(other->ops->Read_Data(other, &st, c.path, buf.data(), int32_t(buf.size())),
              int32_t(c.bytes.size()));
    EXPECT_EQ(st.Code, VAK_SUCCESS);
    EXPECT_EQ(buf.substr(0, c.bytes.size()), c.bytes);
    EXPECT_EQ(buf.substr(c.bytes.size()), "####");  // nothing past the value is touched
    int32_t type = 0, size = 0;
    const void* data = nullptr;
    other->ops->Query_Value(other, &st, "", c.path, &type, &size, &data);
    EXPECT_EQ(st.Code, VAK_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(std::string(static_cast<const char*>(data ? data : ""), size_t(size)), c.bytes);
  }
  free_(other);
  // A short buffer gets the first bytes only; a key has no data.
  char two[2];
  VAK_Status st{};
  EXPECT_EQ(op().Read_Data(vak_, &st, "Types\\S", two, 2), 2);
  EXPECT_EQ(std::string(two, 2), "he");
  EXPECT_EQ(op().Data_Size(vak_, &st, "Types"), 0);
  EXPECT_EQ(op().Entry_Type(vak_, &st, "Types"), VAK_TYPE_KEY);
  EXPECT_EQ(op().Entry_Type(vak_, &st, "Types\\Missing"), -1);
  EXPECT_EQ(st.Code, VAK_NOT_FOUND);
  EXPECT_EQ(op().Data_Size(vak_, &st, "Types\\Missing"), -1);
  // Write_Data replaces the data and keeps the type.
  op().Write_Data(vak_, &st, "types\\s", "bye", 3);
  EXPECT_EQ(st.Code, VAK_SUCCESS);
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
  op().Create_Entry(vak_, &st, "A", 1);
  EXPECT_EQ(st.Facility, VAK_FACILITY);
  EXPECT_EQ(st.Code, VAK_EXISTS);
  EXPECT_EQ(create("A\\B\\C", VAK_TYPE_STRING), VAK_NO_PARENT);
  EXPECT_EQ(create("A\\V", VAK_TYPE_INTEGER), VAK_SUCCESS);
  EXPECT_EQ(create("A\\V\\Below", VAK_TYPE_KEY), VAK_NOT_A_KEY);
  EXPECT_EQ(create("A\\T", 7), VAK_INVALID_ARGUMENT);
  EXPECT_EQ(set("A\\S", VAK_TYPE_STRING, nullptr, -1), VAK_INVALID_ARGUMENT);
  // A key that holds entries does not turn into a value; a key keeps no data.
  EXPECT_EQ(set_string("A", "x"), VAK_NOT_A_KEY);
  EXPECT_EQ(set("A\\K", VAK_TYPE_KEY, "12345678", 8), VAK_SUCCESS);
  EXPECT_EQ(op().Data_Size(vak_, &st, "A\\K"), 0);
  // The case a name was made with is kept.
  EXPECT_EQ(enumerate("a\\*.*", VAK_SELECT_KEYS), std::vector<std::string>{"\\A\\K"});
}

TEST_F(Vak, BadPathsAndUserNamesAreRefused) {
  VAK_Status st{};
  for (const char* path : {"", "\\", "A\\..\\B", ".", "A\\.\\B", "\\\\"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(create(path, VAK_TYPE_KEY), VAK_INVALID_PATH);
    EXPECT_EQ(op().Entry_Type(vak_, &st, path), -1);
  }
  for (const char* user : {"..", ".", "a\\b", "a/b", "\\x"}) {
    SCOPED_TRACE(user);
    op().User_Create_Entry(vak_, &st, user, "K", VAK_TYPE_KEY);
    EXPECT_EQ(st.Code, VAK_INVALID_PATH);
  }
  EXPECT_TRUE(enumerate("\\...\\*.*", VAK_SELECT_ALL).empty());
  // Doubled and trailing separators and trailing blanks name the same entry.
  EXPECT_EQ(create("\\K\\\\", VAK_TYPE_KEY), VAK_SUCCESS);
  EXPECT_EQ(create("K ", VAK_TYPE_KEY), VAK_EXISTS);
}

TEST_F(Vak, EnumerationPatternsAndSelectors) {
  ASSERT_EQ(create("R", 1), 0);
  ASSERT_EQ(create("R\\K1", 1), 0);
  ASSERT_EQ(create("R\\K1\\K2", 1), 0);
  const int32_t four = 4;
  const double d = 1.5;
  ASSERT_EQ(set_string("R\\S", "s"), 0);
  ASSERT_EQ(set("R\\I", 3, &four, 4), 0);
  ASSERT_EQ(set("R\\K1\\Bo", 4, "\1", 1), 0);
  ASSERT_EQ(set("R\\K1\\K2\\F", 5, &d, 8), 0);
  ASSERT_EQ(set("R\\K1\\K2\\Bin", 6, "ab", 2), 0);
  ASSERT_EQ(create("Other", 1), 0);
  ASSERT_EQ(set_string("Other\\S", "t"), 0);

  using V = std::vector<std::string>;
  EXPECT_EQ(enumerate("R\\*.*", -1), (V{"\\R\\I", "\\R\\K1", "\\R\\S"}));
  EXPECT_EQ(enumerate("\\R\\...\\*.*", -1),
            (V{"\\R\\I", "\\R\\K1", "\\R\\K1\\Bo", "\\R\\K1\\K2", "\\R\\K1\\K2\\Bin", "\\R\\K1\\K2\\F",
               "\\R\\S"}));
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
  EXPECT_EQ(enumerate("\\...\\*.*", 1), (V{"\\Other", "\\R", "\\R\\K1", "\\R\\K1\\K2"}));
  EXPECT_EQ(enumerate("R\\Nothing\\*.*", -1), V{});
  // A first call abandons the running enumeration.
  VAK_Status st{};
  ASSERT_STREQ(op().Enumerate(vak_, &st, "R\\*.*", -1), "\\R\\I");
  ASSERT_STREQ(op().Enumerate(vak_, &st, "Other\\*.*", -1), "\\Other\\S");
  EXPECT_EQ(op().Enumerate(vak_, &st, "", 0), nullptr);
  EXPECT_EQ(st.Code, VAK_NOT_FOUND);
}

TEST_F(Vak, RenameMovesTheWholeTree) {
  ASSERT_EQ(create("Old", 1), 0);
  ASSERT_EQ(create("Old\\Sub", 1), 0);
  ASSERT_EQ(set_string("Old\\Sub\\V", "value"), 0);
  ASSERT_EQ(create("Dest", 1), 0);
  ASSERT_EQ(create("Taken", 1), 0);
  VAK_Status st{};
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
  EXPECT_EQ(read("Old\\Sub\\V"), "value");
  op().Rename_Entry(vak_, &st, "\\old", "\\Dest\\New");
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_EQ(read("Dest\\New\\Sub\\V"), "value");
  EXPECT_EQ(op().Entry_Exists(vak_, &st, "Old"), 0);
  EXPECT_EQ(op().Entry_Exists(vak_, &st, "Old\\Sub\\V"), 0);
  EXPECT_EQ(enumerate("Dest\\...\\*.*", -1),
            (std::vector<std::string>{"\\Dest\\New", "\\Dest\\New\\Sub", "\\Dest\\New\\Sub\\V"}));
  // Only the case of a name changes.
  op().Rename_Entry(vak_, &st, "Dest\\New", "Dest\\NEW");
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_EQ(enumerate("Dest\\*.*", -1), std::vector<std::string>{"\\Dest\\NEW"});
}

struct Collector : VAK_Logger {
  std::vector<std::string> paths;
  static void log(VAK_Logger* l, const char* p) { static_cast<Collector*>(l)->paths.emplace_back(p); }
  static constexpr VAK_Logger_Operations kOps{&Collector::log};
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
  EXPECT_EQ(log.paths, (std::vector<std::string>{"\\T\\W", "\\T\\A\\V", "\\T\\A", "\\T"}));
  EXPECT_EQ(read("TT"), "sibling");
  op().Delete_Tree(vak_, &st, "T", nullptr);
  EXPECT_EQ(st.Code, VAK_NOT_FOUND);
  // Delete_Entry takes a key with everything in it; the user form only values and empty keys.
  ASSERT_EQ(create("D", 1), 0);
  ASSERT_EQ(set_string("D\\V", "v"), 0);
  op().User_Delete_Entry(vak_, &st, "", "D");
  EXPECT_EQ(st.Code, VAK_NOT_EMPTY);
  op().User_Delete_Entry(vak_, &st, "", "D\\V");
  EXPECT_EQ(st.Code, VAK_SUCCESS);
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
  op().User_Create_Entry(vak_, &st, "anna", "Software", 1);
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  op().User_Create_Entry(vak_, &st, "anna", "Software\\Both", 2);
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  op().User_Write_Data(vak_, &st, "anna", "Software\\Both", "anna's", 6);
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  op().User_Create_Entry(vak_, &st, "anna", "Missing\\Value", 2);
  EXPECT_EQ(st.Code, VAK_NO_PARENT);

  EXPECT_EQ(read("Users\\anna\\Software\\Both"), "anna's");
  EXPECT_EQ(read("Software\\Both", "anna"), "anna's");
  EXPECT_EQ(read("Software\\Both"), "common both");
  EXPECT_EQ(read("Software\\Path", "anna"), "common");
  EXPECT_EQ(read("Software\\Path", "bob"), "common");
  EXPECT_EQ(op().User_Data_Size(vak_, &st, "anna", "Software\\Both"), 6);
  EXPECT_EQ(op().User_Entry_Type(vak_, &st, "anna", "Software"), VAK_TYPE_KEY);
  EXPECT_EQ(op().User_Entry_Exists(vak_, &st, "anna", "Software\\Nothing"), 0);
  char buf[16] = {};
  EXPECT_EQ(op().User_Read_Data(vak_, &st, "anna", "Software\\Both", buf, sizeof buf), 6);
  op().User_Set_Value(vak_, &st, "bob", "Width", VAK_TYPE_INTEGER, "\x50\0\0\0", 4);
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_EQ(enumerate("Users\\*.*", 1), (std::vector<std::string>{"\\Users\\anna", "\\Users\\bob"}));
}

TEST_F(Vak, StoreFilesAndTheDefaultStore) {
  VAK_Status st{};
  ASSERT_EQ(set_string("Kept", "yes"), 0);
  op().Close_Store(vak_);
  EXPECT_EQ(create("X", 1), VAK_NOT_OPEN);
  op().Open_Status(vak_, &st);
  EXPECT_EQ(st.Code, VAK_NOT_OPEN);
  // The common store lives in the Windows folder; an empty file name opens it too.
  op().Open_Default_Store(vak_, &st);
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/windows/VAK.DAT"));
  EXPECT_EQ(op().Entry_Exists(vak_, &st, "Kept"), 0);
  ASSERT_EQ(set_string("Global", "g"), 0);
  op().Open_Store_File(vak_, &st, "");
  EXPECT_EQ(read("Global"), "g");
  // A Windows path is mapped below LARKMOOR_ROOT.
  std::filesystem::create_directories(root_ + "/c/prog");
  op().Open_Store_File(vak_, &st, "C:\\Prog\\VAK.DAT");
  ASSERT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/c/prog/VAK.DAT"));
  op().Open_Store_File(vak_, &st, store_file().c_str());
  EXPECT_EQ(read("Kept"), "yes");
}

TEST_F(Vak, ADamagedOrUnreachableStoreFileIsAnErrorNotACrash) {
  const std::string bad = root_ + "/bad.dat";
  {
    std::ofstream f(bad, std::ios::binary);
    for (int i = 0; i < 4096; ++i) f.put(char(i * 7));
  }
  VAK_Status st{};
  op().Open_Store_File(vak_, &st, bad.c_str());
  EXPECT_EQ(st.Code, VAK_STORE_ERROR);
  op().Open_Status(vak_, &st);
  EXPECT_EQ(st.Code, VAK_STORE_ERROR);
  EXPECT_EQ(create("A", 1), VAK_NOT_OPEN);
  EXPECT_EQ(op().Enumerate(vak_, &st, "*", -1), nullptr);
  op().Open_Store_File(vak_, &st, (root_ + "/no/such/folder/VAK.DAT").c_str());
  EXPECT_EQ(st.Code, VAK_STORE_ERROR);
}

TEST_F(Vak, EveryChangeIsSyncedToDiskBeforeItReturns) {
  // An operating-system crash must not roll back a change that has returned: each commit syncs.
  platform::SqliteSyncCounter counter;
  VAK_Interface* v = open(root_ + "/SYNCED.DAT");
  VAK_Status st{};
  int before = counter.syncs();
  v->ops->Set_Value(v, &st, "Key", VAK_TYPE_KEY, nullptr, 0);
  EXPECT_GT(counter.syncs(), before);
  const int32_t n = 33;
  before = counter.syncs();
  v->ops->Set_Value(v, &st, "Key\\Number", VAK_TYPE_INTEGER, &n, 4);
  EXPECT_GT(counter.syncs(), before);
  const int32_t m = 34;
  before = counter.syncs();
  v->ops->Write_Data(v, &st, "Key\\Number", &m, 4);
  EXPECT_EQ(st.Code, VAK_SUCCESS);
  EXPECT_GT(counter.syncs(), before);
  free_(v);
}

TEST_F(Vak, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 150;
  ASSERT_EQ(create("P", 1), 0);
  op().Close_Store(vak_);
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = ::fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      VAK_Interface* v = create_();
      VAK_Status st{};
      v->ops->Open_Store_File(v, &st, store_file().c_str());
      int failures = st.Code != 0;
      for (int i = 0; i < kWrites; ++i) {
        std::string key = "P\\K" + std::to_string(k);
        v->ops->Create_Entry(v, &st, key.c_str(), 1);
        std::string path = key + "\\V" + std::to_string(i);
        std::string value = std::to_string(k * 1000 + i);
        v->ops->Set_Value(v, &st, path.c_str(), 2, value.data(), int32_t(value.size()));
        failures += st.Code != 0;
      }
      free_(v);
      ::_exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    ASSERT_EQ(::waitpid(kid, &status, 0), kid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  VAK_Status st{};
  op().Open_Store_File(vak_, &st, store_file().c_str());
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < kWrites; ++i) {
      std::string path = "P\\K" + std::to_string(k) + "\\V" + std::to_string(i);
      ASSERT_EQ(read(path.c_str()), std::to_string(k * 1000 + i));
    }
}

}  // namespace
