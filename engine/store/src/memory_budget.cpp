#include "engine_store/memory_budget.h"

#include <cstdint>
#include <limits>

#include "kvutil/filepointer.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// One kind gets mapped up to the mapped budget; what it still needs comes out of the local
// budget (compared as signed numbers), and the other kind gets what remains of both.
void share_out(uint32_t mapped, uint32_t local, uint32_t first_size, uint32_t& first_mapped,
               uint32_t& second_mapped, uint32_t& first_local, uint32_t& second_local) {
  if (mapped < first_size) {
    first_mapped = mapped;
    second_mapped = 0;
  } else {
    first_mapped = first_size;
    second_mapped = mapped - first_size;
  }
  const uint32_t rest = first_size - first_mapped;
  if (int32_t(rest) > int32_t(local)) {
    first_local = local;
    second_local = 0;
  } else {
    first_local = rest;
    second_local = local - rest;
  }
}

}  // namespace

Tmemory_budget compute_memory_budget(const Tmemory_budget_input& in) {
  const double share = in.has_share ? double(in.share_percent) * 0.01 : 0.75;
  const double product = double(in.max) * share;
  const uint32_t mapped =
      product >= double(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                              : uint32_t(product);
  Tmemory_budget out;
  if (in.index_first)
    share_out(mapped, in.local, in.index_size, out.mapped_index, out.mapped_static,
              out.local_index, out.local_static);
  else
    share_out(mapped, in.local, in.static_size, out.mapped_static, out.mapped_index,
              out.local_static, out.local_index);
  return out;
}

void apply_memory_budget(const Tmemory_budget& budget) {
  auto account = [](uint32_t bytes) {
    return int32_t(bytes > uint32_t(std::numeric_limits<int32_t>::max())
                       ? std::numeric_limits<int32_t>::max()
                       : bytes);
  };
  // The first setting of an account would take from it what files opened before it had (the
  // persistent data file among them), which are none of the works the budget was computed for,
  // and the last static work of a start would find no room; an account already set takes the
  // budget whole.
  release_memory_budget();
  Set_File_Space(Mapped_Index_Size, account(budget.mapped_index));
  Set_File_Space(Mapped_Static_Size, account(budget.mapped_static));
  Set_File_Space(Local_Index_Size, account(budget.local_index));
  Set_File_Space(Local_Static_Size, account(budget.local_static));
}

void release_memory_budget() {
  for (int32_t account : {Mapped_Index_Size, Mapped_Static_Size, Local_Index_Size, Local_Static_Size})
    Set_File_Space(account, std::numeric_limits<int32_t>::max());
}

uint32_t budget_file_size(const std::string& path) {
  const uint64_t size = platform::file_size(platform::resolve_path(path));
  return size == UINT64_MAX ? 0 : budget_size_of(size);
}

uint32_t budget_size_of(uint64_t size) {
  const uint64_t rounded = (size + 4095) / 4096 * 4096;
  return rounded > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : uint32_t(rounded);
}
