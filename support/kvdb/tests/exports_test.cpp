// The library's dynamic symbol table: the database exports and nothing of the code linked into it.
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Names of the global symbols that the shared library defines in its dynamic symbol table.
std::set<std::string> defined_dynamic_symbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (image.size() < sizeof(Elf64_Ehdr)) return names;
  const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(image.data());
  if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_ident[EI_CLASS] != ELFCLASS64) return names;
  if (eh->e_shoff + uint64_t{eh->e_shnum} * sizeof(Elf64_Shdr) > image.size()) return names;
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + eh->e_shoff);
  for (unsigned i = 0; i < eh->e_shnum; ++i) {
    if (sections[i].sh_type != SHT_DYNSYM || sections[i].sh_link >= eh->e_shnum) continue;
    const Elf64_Shdr& strings = sections[sections[i].sh_link];
    if (sections[i].sh_offset + sections[i].sh_size > image.size() ||
        strings.sh_offset + strings.sh_size > image.size())
      return names;
    const auto* syms = reinterpret_cast<const Elf64_Sym*>(image.data() + sections[i].sh_offset);
    for (size_t s = 0; s < sections[i].sh_size / sizeof(Elf64_Sym); ++s) {
      unsigned bind = ELF64_ST_BIND(syms[s].st_info);
      if (syms[s].st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
      if (syms[s].st_name >= strings.sh_size) continue;
      names.insert(image.data() + strings.sh_offset + syms[s].st_name);
    }
  }
  return names;
}

TEST(kvdb_exports, only_the_database_exports_are_visible) {
  const char* build = std::getenv("VELDARO_BUILD_DIR");
  std::string lib = std::string(build != nullptr ? build : "..") + "/lib/libkvdb.so";
  std::set<std::string> names = defined_dynamic_symbols(lib);
  ASSERT_FALSE(names.empty()) << lib;
  EXPECT_TRUE(names.count("Open_DB"));
  EXPECT_TRUE(names.count("Create_DB"));
  // The install interface's factory is the one other export the library may carry.
  for (const std::string& n : names)
    EXPECT_TRUE(n == "Open_DB" || n == "Create_DB" || n == "create_installint") << n;
}

}  // namespace
