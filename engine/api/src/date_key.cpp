/*
 * Keeps a table of 32-bit date keys in a work's general-data section and makes objects that pair a
 * key with its position there. Building from a key searches the table and, when the key is new,
 * appends it and writes the table back. Building from an index only reads. Both paths load the
 * stored table afresh, so no copy is shared between objects.
 */
#include "engine_api/date_key.h"

#include <string>

#include "creator_guard.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "platform/byte_order.h"
#include "section_ids/section_ids.h"

namespace {

// Replaces the stored table as a whole, four little-endian bytes per key in vector order: keys 5
// and 9 become 05 00 00 00 09 00 00 00.
void write_table(uint32_t reference_work, const std::vector<uint32_t>& table) {
  std::string bytes;
  bytes.reserve(table.size() * 4);
  for (uint32_t key : table) platform::append_le32(bytes, key);
  Treference_work(reference_work)
      .write(SECTION_GENERAL_DATA, GD_DATE_RANGES, bytes.data(), uint32_t(bytes.size()));
}

}  // namespace

std::vector<uint32_t> Tdate_key::read_table(uint32_t reference_work) {
  const Treference_work work(reference_work);
  const uint32_t size = work.data_size(SECTION_GENERAL_DATA, GD_DATE_RANGES);
  std::vector<uint32_t> table;
  if (size == 0) return table;
  std::string bytes(size, '\0');
  if (!work.read(SECTION_GENERAL_DATA, GD_DATE_RANGES, bytes.data(), size)) return table;
  // A tail shorter than four bytes is ignored: a size of 10 yields the keys at 0 and 4 only.
  for (uint32_t at = 0; at + 4 <= size; at += 4) table.push_back(platform::get_le32(&bytes[at]));
  return table;
}

// With a table of 5 and 9, key 9 gets index 1 and nothing is written, while key 7 is appended as
// index 2. New keys go only at the end, so indexes already handed out keep their meaning.
Tdate_key::Tdate_key(uint32_t reference_work, uint32_t key) : _key(key) {
  std::vector<uint32_t> table = read_table(reference_work);
  for (uint32_t i = 0; i < table.size(); ++i) {
    if (table[i] == key) {
      _index = i;
      return;
    }
  }
  table.push_back(key);
  write_table(reference_work, table);
  _index = uint32_t(table.size() - 1);
}

// The unnamed bool only sets this constructor apart from the one above, which also takes two
// uint32_t values in the other order.
Tdate_key::Tdate_key(uint32_t index, uint32_t reference_work, bool) : _index(index) {
  const std::vector<uint32_t> table = read_table(reference_work);
  if (index < table.size()) _key = table[index];
}

Tdate_key_base* _create_datekey_rw(Treference_work_api_base* refwork, uint32_t key) {
  return creator_detail::guarded<Tdate_key_base*>(nullptr, [&]() -> Tdate_key_base* {
    if (!refwork) throw Xout_of_bounds("Invalid id.");
    return new Tdate_key(refwork->api_id(), key);
  });
}

Tdate_key_base* _create_datekey_index(uint32_t index, Treference_work_api_base* refwork) {
  return creator_detail::guarded<Tdate_key_base*>(nullptr, [&]() -> Tdate_key_base* {
    if (!refwork) throw Xout_of_bounds("Invalid id.");
    return new Tdate_key(index, refwork->api_id(), true);
  });
}
