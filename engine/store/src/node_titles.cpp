#include "engine_store/node_titles.h"

#include <vector>

#include "engine_store/record_values.h"
#include "section_ids/section_ids.h"

uint32_t next_node_id(Treference_work_api_base* work, uint32_t nodes_section) {
  const uint32_t last_key = work->api_last_key(nodes_section);
  return last_key >= PAST_LAST_KEY ? 0 : last_key + 1;
}

bool node_title(Treference_work_api_base* work, uint32_t nodes_section, uint32_t titles_section,
                uint32_t titles_key, uint32_t node, std::string& title) {
  if (node >= next_node_id(work, nodes_section)) return false;
  Tscoped_blob blob;
  if (!work->api_read(SECTION_GENERAL_DATA, titles_key, blob.get())) return false;
  const std::vector<uint32_t> titles = decode_codes(blob.get());
  if (node >= titles.size()) return false;
  Tstrtable_base* table = work->api_string_table_strtable(titles_section);
  if (!table || !table->has_index(titles[node])) return false;
  const char* text = (*table)[titles[node]];
  if (!text) return false;
  title = text;
  return true;
}
