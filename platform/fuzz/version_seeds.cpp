// Writes the seeds of version_resource_fuzzer: the version block that the build puts into a
// program (this program carries one, made by VELDARO_VERSION_RESOURCE with the project's version,
// and reads it back from its own file), in a small sound program file around it, and in the
// fuzzer's "ELF" form (the block, then byte changes to the file's tables), beside blocks that add
// the other values a Windows version resource carries.
#include <string>

#include "platform/test_support.h"
#include "platform/version_resource.h"
#include "seed_files.h"

VELDARO_VERSION_RESOURCE(VELDARO_PROJECT_VERSION);

int main(int argc, char** argv) {
  const seed_files::Targs args = seed_files::arguments(argc, argv);
  std::string block;
  if (!platform::read_version_info("/proc/self/exe", block))
    seed_files::fail("this program's own version block cannot be read");
  std::string value;
  if (!platform::query_version_value(block, platform::kFileVersionValue, value) ||
      value != VELDARO_PROJECT_VERSION)
    seed_files::fail("this program's version block does not hold its version");
  const std::string prefix = "\\StringFileInfo\\040904E4\\";
  const std::string fuller = block + prefix + "ProductName" + '\0' + "Veldaro" + '\0' + prefix +
                             "ProductVersion" + '\0' + value + '\0' + std::string(8, '\0');
  seed_files::Twriter seeds(args);
  for (const std::string& b : {block, fuller, std::string()}) {
    const std::vector<uint8_t> file = platform::elf_with_version_block(b);
    seeds.add(std::string(file.begin(), file.end()));
    if (b.size() < 256) {
      // The "ELF" form: the block's size and bytes, then (offset, value) changes: a section
      // header's type and the first byte of the section-name table.
      const std::string form = "ELF" + std::string(1, char(b.size())) + b;
      seeds.add(form);
      seeds.add(form + std::string("\x41\x00\x40\x2e", 4));
    }
  }
  return seeds.finish();
}
