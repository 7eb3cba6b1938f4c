/*
 * Loads the built library at run time and checks that each listed factory or function can be found
 * by its plain name. It then calls one factory through the address found, to show that the object
 * it returns is usable.
 */
#include <gtest/gtest.h>

#include <string>

#include "kvutil/blob.h"
#include "platform/loader.h"

namespace {

// Every export of the library's container families, by name.
const char* const CONTAINER_EXPORTS[] = {
    "_create_blob",           "_copy_blob",
    "_create_instrm",         "_create_outstrm",
    "_create_rangetbl",       "_copy_rangetbl",
    "_create_file_rangetbl",  "_copy_file_rangetbl",
    "_create_blobarray",      "_create_blobarray_sized",
    "_copy_blobarray",        "_create_file_blobarray",
    "_copy_file_blobarray",   "_create_uintconv",
    "_create_uintarray",      "_create_uintarray_pUint",
    "_copy_uintarray",        "_create_uintset_default",
    "_create_uintset_uint",   "_create_uintset_ua",
    "_copy_uintset",          "_create_uintset_array",
    "_get_uintset",           "_delete_uintset_array",
    "_create_uintpair",       "_create_uint_array_list",
    "_copy_uint_array_list",  "_create_ua_api",
    "Set_File_Space",         "File_Space_For",
    "_create_file_pointer",   "_create_filmatch",
    "_create_color_default",  "_create_color_char",
    "_create_color_uint",     "_copy_color",
    "_create_integer_default", "_create_integer_Pchar",
    "_copy_integer",          "_create_bitarray",
};

TEST(KvutilExports, ContainerFamiliesResolveByName) {
  uint32_t err = 0;
  platform::LibraryHandle lib = platform::load_library("kvutil.dll", &err);
  // Without the library nothing below can run, so the test stops here and reports the loader's
  // code and message.
  ASSERT_NE(lib, nullptr) << "error " << err << ": " << platform::last_loader_message();
  for (const char* name : CONTAINER_EXPORTS) {
    // A missing name does not stop the loop, so one run reports every one that is absent.
    EXPECT_NE(platform::get_proc_address(lib, name), nullptr) << name;
  }
  // A blob made through the loaded library works like any other.
  auto create = platform::get_proc<Tblob_base* (*)(uint32_t, uint32_t)>(lib, "_create_blob");
  // The address is about to be called, so a null must end the test. The compiler cannot check the
  // function type given to the lookup against the export.
  ASSERT_NE(create, nullptr);
  Tblob_base* blob = create(4, 1024);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->size(), 4u);
  // The blob has to go while the library is still loaded, because releasing it runs the library's
  // code.
  EXPECT_EQ(blob->DestroySelf(), 0u);
  EXPECT_TRUE(platform::free_library(lib));
}

}  // namespace
