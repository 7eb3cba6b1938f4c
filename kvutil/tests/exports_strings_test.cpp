/*
 * Loads the built library at run time and checks that the string factories can be found by name.
 * Two of them are then called: one makes a sorted table that is filled here, the other a table
 * read from an image in memory. Both objects are destroyed before the library is freed, since
 * their code lives in it.
 */
#include <gtest/gtest.h>

#include "kvutil/shared.h"
#include "kvutil/strtable.h"
#include "platform/loader.h"
#include "string_images.h"

namespace {

// Every export of the library's string families, by name.
const char* const STRING_EXPORTS[] = {
    "_create_strtable",      "_copy_strtable",       "_create_sorttbl",
    "_create_unsrttbl",      "_copy_unsrttbl",       "_create_ststrtbl",
    "_create_ststrtbl_sized", "_create_shared",      "_create_shared_sized",
    "_create_hashstrt",      "_copy_hashstrt",       "_create_dystrtbl",
    "_create_strarray",      "_copy_strarray",       "_create_pchar_default",
    "_create_pchar_string",  "_create_pchar_void",   "_create_word_default",
    "_create_word_charptr",  "_create_genutils",
};

TEST(KvutilExports, StringFamiliesResolveByName) {
  uint32_t err = 0;
  platform::LibraryHandle lib = platform::load_library("kvutil.dll", &err);
  ASSERT_NE(lib, nullptr) << "error " << err << ": " << platform::last_loader_message();
  for (const char* name : STRING_EXPORTS) {
    // The name is added to the message, and the loop goes on so that all missing exports show up
    // in one run.
    EXPECT_NE(platform::get_proc_address(lib, name), nullptr) << name;
  }
  // Objects made through the loaded library work through their interfaces.
  auto create = platform::get_proc<Isorted_string_table* (*)(int, int)>(lib, "_create_sorttbl");
  ASSERT_NE(create, nullptr);
  Isorted_string_table* t = create(0, 0);
  ASSERT_NE(t, nullptr);
  t->add("beta");
  t->add("Alpha");
  // The entries went in as "beta", "Alpha" and come out sorted, so "Alpha" is at 0. The lookup
  // ignores case and finds "BETA" at 1.
  EXPECT_STREQ((*t)[0], "Alpha");
  EXPECT_EQ(t->index("BETA"), 1u);
  t->DestroySelf();

  auto shared = platform::get_proc<Ishared* (*)(const void*, uint32_t)>(lib, "_create_shared_sized");
  ASSERT_NE(shared, nullptr);
  std::string image = string_table_image({"and", "the"});
  // The image is binary data, so its length is passed along with the address.
  Ishared* words = shared(image.data(), static_cast<uint32_t>(image.size()));
  EXPECT_EQ(words->count(), 2u);
  EXPECT_STREQ((*words)[1u], "the");
  words->DestroySelf();
  EXPECT_TRUE(platform::free_library(lib));
}

}  // namespace
