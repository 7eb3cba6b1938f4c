// The compiler's entry points, found by name as a client finds them: in the engine library and
// in the standalone compiler library, which lets nothing else out. Objects made twice are
// independent and each is released through its own DestroySelf.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/valid_location.h"
#include "platform/loader.h"
#include "platform/test_support.h"

namespace {

const std::vector<std::string> kEntryPoints = {
    "create_comnconv",   "create_compressor_default", "create_compressor_level",
    "create_decoder",    "create_encoder",            "create_offsetconv",
    "create_rwtypecounter", "create_textbldr",        "create_textcomp",
    "textcomp_initialize",  "create_validlocation",   "create_embedded_content",
    "create_embedded_content_default", "create_keycomp_section", "create_keycomp_uintconv",
    "keycomp_initialize"};

class EntryPoints : public ::testing::TestWithParam<const char*> {
 protected:
  platform::TempRoot root;
};

TEST_P(EntryPoints, FoundByNameAndMakeIndependentObjects) {
  platform::LibraryHandle library = platform::load_library(GetParam());
  ASSERT_NE(library, nullptr) << platform::last_loader_message();
  for (const std::string& name : kEntryPoints)
    EXPECT_NE(nullptr, platform::get_proc<void*>(library, name.c_str())) << name;

  // Valid-location lists: three calls, three separate empty lists.
  auto make = platform::get_proc<Tvalid_location_base* (*)()>(library, "create_validlocation");
  ASSERT_NE(make, nullptr);
  Tvalid_location_base* lists[3] = {make(), make(), make()};
  lists[0]->add_item("Map");
  EXPECT_FALSE(lists[0]->is_empty());
  EXPECT_TRUE(lists[1]->is_empty() && lists[2]->is_empty());
  for (Tvalid_location_base* l : lists) l->DestroySelf();
  platform::free_library(library);
}

INSTANTIATE_TEST_SUITE_P(Libraries, EntryPoints, ::testing::Values("kavrel.dll", "kvcomp.dll"));

TEST(StandaloneCompilerLibrary, ExportsOnlyTheEntryPoints) {
  platform::TempRoot root;
  platform::LibraryHandle library = platform::load_library("kvcomp.dll");
  ASSERT_NE(library, nullptr) << platform::last_loader_message();
  // Engine exports that the compiler code calls stay inside this library.
  for (const char* hidden : {"_create_versionint", "_create_bblrefli_pchar", "creator"})
    EXPECT_EQ(nullptr, platform::get_proc<void*>(library, hidden)) << hidden;
  platform::free_library(library);
}

// The source compiler leaves the standalone library only; the engine links it but keeps it in.
TEST(SourceCompilerEntryPoint, ExportedByTheStandaloneLibraryOnly) {
  platform::TempRoot root;
  const struct {
    const char* library;
    bool exported;
  } cases[] = {{"kvcomp.dll", true}, {"kavrel.dll", false}};
  for (const auto& c : cases) {
    platform::LibraryHandle library = platform::load_library(c.library);
    ASSERT_NE(library, nullptr) << platform::last_loader_message();
    EXPECT_EQ(c.exported, platform::get_proc<void*>(library, "create_sourcecompiler") != nullptr) << c.library;
    platform::free_library(library);
  }
}

}  // namespace
