#pragma once
// Titles of the nodes of a tree kept in a work (the outline, the archive companion's contents):
// the general-data record `titles_key` lists per node the index of its title in the string table
// of `titles_section` (variable-length codes, 0xFFFFFFFF for none); only ids below the next free
// node id (last key of `nodes_section` + 1) have an entry.
#include <cstdint>
#include <string>

#include "rwapi/reference_work_api.h"

// The next free node id: 0 for an empty nodes section or one that ends at the last key.
uint32_t next_node_id(Treference_work_api_base* work, uint32_t nodes_section);
// The node's title; false when it has none.
bool node_title(Treference_work_api_base* work, uint32_t nodes_section, uint32_t titles_section,
                uint32_t titles_key, uint32_t node, std::string& title);
