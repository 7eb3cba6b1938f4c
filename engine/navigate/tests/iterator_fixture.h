/*
 * Plays back given attachments key by key: preparing a key gathers its matches into a pending
 * list, and each fetch hands out the next until none is left. Matches keep the order they were
 * given in; nothing sorts them by offset.
 */
#pragma once
// An attachment list that delivers fixed attachments, for the iterator tests.
#include <cstdint>
#include <vector>

#include "engine_navigate/attachment_manager.h"

namespace navigate_test {

using V = std::vector<uint32_t>;

struct Attachment {
  uint32_t key;
  uint32_t section;
  uint32_t offset;
  V codes;
};

class Fixed_list : public Tattachment_list {
 public:
  explicit Fixed_list(std::vector<Attachment> attachments, uint32_t priority = 0,
                      bool has_content = true)
      : Tattachment_list(priority), _attachments(std::move(attachments)), _content(has_content) {}

  bool prepare(const Treference_work&, uint32_t) override { return _content; }
  // Only the key selects, whatever the section; preparing the same key again replays its
  // attachments from the start.
  bool prepare(uint32_t, uint32_t key) override {
    _pending.clear();
    for (const Attachment& a : _attachments)
      if (a.key == key) _pending.push_back(a);
    _next = 0;
    return !_pending.empty();
  }
  bool fetch(uint32_t& section, uint32_t& offset, V& codes) override {
    if (_next >= _pending.size()) return false;
    const Attachment& a = _pending[_next++];
    section = a.section;
    offset = a.offset;
    codes = a.codes;
    return true;
  }

 private:
  std::vector<Attachment> _attachments;
  std::vector<Attachment> _pending;
  size_t _next = 0;
  bool _content;
};

}  // namespace navigate_test
