#pragma once
// The memory budget of the start-up: how the process's address space is shared between static
// works and presearch indexes that are mapped and those that are read into memory. All sizes are
// unsigned 32-bit byte counts, as the file-space accounts keep them.
#include <cstdint>
#include <string>

struct Tmemory_budget_input {
  uint32_t max = 0x80000000u;    // address space for mapped files
  bool has_share = false;        // "Memory Map Virtual Address Usage" exists
  uint32_t share_percent = 0;    // its value
  uint32_t local = 0;            // "Local Virtual Address Usage"
  bool index_first = false;      // "Memory Map Indexes" is not 0
  uint32_t static_size = 0;      // the static works, each rounded up to 4096
  uint32_t index_size = 0;       // their presearch indexes, likewise
};

struct Tmemory_budget {
  uint32_t mapped_index = 0;
  uint32_t mapped_static = 0;
  uint32_t local_index = 0;
  uint32_t local_static = 0;
};

// Mapped = max times the share (0.75 without a value), given first to the indexes or to the
// static works; what the first kind does not get mapped is read into memory within `local`,
// and the second kind takes what is left of either budget.
Tmemory_budget compute_memory_budget(const Tmemory_budget_input& in);
// Sets the four file-space accounts to the budget, whole: files charged before are not taken
// from it (a budget beyond the accounts' signed range is set to the largest they hold).
void apply_memory_budget(const Tmemory_budget& budget);
// Gives the four accounts their whole room back. The accounts belong to the utility library,
// which outlives an unloaded engine; an engine loaded again must find room for its files before
// its own start sets the budget.
void release_memory_budget();
// The size the budget counts for a file: rounded up to a multiple of 4096 (0 when it cannot be
// read), clamped to the 32-bit range.
uint32_t budget_file_size(const std::string& path);
// The same for a size already known.
uint32_t budget_size_of(uint64_t bytes);
