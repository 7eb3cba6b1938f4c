/*
 * Merges the attachments of several lists into one stream. Preparing a key fills the queue with
 * the first attachment of each active list that accepts the key; a fetch hands out the top item
 * and refills the queue from the list it came from, so a list has at most one item waiting.
 */
#include "engine_navigate/attachment_manager.h"

#include <functional>

namespace {
int32_t next_serial_number = 0;
}

Tattachment_list::Tattachment_list(uint32_t priority)
    : Serial_number(next_serial_number++), _priority(priority) {}

Tattachment_manager::Tattachment_manager(const Treference_work& work, uint32_t section)
    : Tattachment_list(0), _reference_work(work), _section(section) {}

void Tattachment_manager::add(Tattachment_list* list) {
  if (list) entry.push_back(Tentry{false, {}, list});
}

void Tattachment_manager::remove(Tattachment_list* list) {
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    if (it->list == list) {
      entry.erase(it);
      return;
    }
  }
}

void Tattachment_manager::remove(uint32_t index) {
  if (index < entry.size()) entry.erase(entry.begin() + index);
}

bool Tattachment_manager::prepare(const Treference_work& work, uint32_t section) {
  _reference_work = work;
  _section = section;
  bool any = false;
  for (Tentry& e : entry) {
    // Kept for the per-key prepare, which skips the lists that refused this work and section.
    e.active = e.list->prepare(work, section);
    any = any || e.active;
  }
  return any;
}

void Tattachment_manager::push_next(Tqueue_entry item) {
  if (item.list->fetch(item.section, item.offset, item.data)) priority_queue.push(std::move(item));
}

bool Tattachment_manager::prepare(uint32_t section, uint32_t key) {
  // Drops what an earlier key left behind when its attachments were not fetched to the end.
  priority_queue = {};
  for (uint32_t i = 0; i < entry.size(); ++i) {
    Tentry& e = entry[i];
    if (e.active && e.list->prepare(section, key))
      push_next(Tqueue_entry{e.data, e.list, section, 0, i});
  }
  return !priority_queue.empty();
}

bool Tattachment_manager::fetch(uint32_t& section, uint32_t& offset,
                                std::vector<uint32_t>& codes) {
  if (priority_queue.empty()) return false;
  Tqueue_entry top = priority_queue.top();
  priority_queue.pop();
  section = top.section;
  offset = top.offset;
  codes = top.data;
  // Moved only after the caller's copies are made; a list with nothing more to give drops out of
  // the queue here.
  push_next(std::move(top));
  return true;
}
