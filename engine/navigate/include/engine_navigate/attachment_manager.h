#pragma once
// Attachment lists: sources of material woven into a key's codes while it is read for display
// (search-hit highlights, chapter marks, verse numbers, notes). For one key a list delivers a
// sequence of attachments, each a (section, offset, codes) triple: the codes go in front of own
// code number `offset` of the key. The attachment manager holds the lists of one iterator and
// merges their attachments by ascending offset.
//
// The life of a list in one walk: prepare(work, section) once (true when the list has anything
// for them); then for each key prepare(section, key) (true when it has attachments there) and
// fetch until it answers false. The manager does the same for all its lists. Lists are made and
// released by their owners; the manager does not own them.
#include <cstdint>
#include <queue>
#include <vector>

#include "engine_api/tapi.h"
#include "engine_store/reference_work.h"

class ENGINE_INTERFACE Tattachment_list_api : public Tapi {};

class ENGINE_INTERFACE Tattachment_list : public Tattachment_list_api {
 public:
  explicit Tattachment_list(uint32_t priority = 0);

  virtual uint32_t api_priority() { return _priority; }
  virtual void api_set_priority(uint32_t priority) { _priority = priority; }
  // The next attachment of the key that prepare(section, key) chose.
  virtual bool fetch(uint32_t& section, uint32_t& offset, std::vector<uint32_t>& codes) = 0;
  virtual bool prepare(uint32_t section, uint32_t key) = 0;
  virtual bool prepare(const Treference_work& work, uint32_t section) = 0;

  uint32_t priority() const { return _priority; }
  void set_priority(uint32_t priority) { _priority = priority; }
  uint32_t text_priority() const { return _priority + 30; }

 protected:
  int32_t Serial_number;
  uint32_t _priority;
};

class ENGINE_INTERFACE Tattachment_manager : public Tattachment_list {
 public:
  Tattachment_manager(const Treference_work& work, uint32_t section);

  // Appends an inactive entry for the list.
  void add(Tattachment_list* list);
  // Removes the first entry of the list (nothing when none), or the entry at an index.
  void remove(Tattachment_list* list);
  void remove(uint32_t index);
  uint32_t count() const { return uint32_t(entry.size()); }
  Tattachment_list* operator[](uint32_t index) const { return entry[index].list; }

  // Asks every list again whether it has content for the stored work and section.
  bool prepare() { return prepare(_reference_work, _section); }
  bool prepare(const Treference_work& work, uint32_t section) override;
  // Queues the first attachment of every active list that has one at the key.
  bool prepare(uint32_t section, uint32_t key) override;
  // The pending attachment with the smallest offset; of equal offsets, the one whose list was
  // attached first leaves first.
  bool fetch(uint32_t& section, uint32_t& offset, std::vector<uint32_t>& codes) override;

 private:
  struct Tentry {
    bool active = false;
    std::vector<uint32_t> data;
    Tattachment_list* list = nullptr;
  };
  struct Tqueue_entry {
    std::vector<uint32_t> data;
    Tattachment_list* list;
    uint32_t section;
    uint32_t offset;
    uint32_t order;  // the entry's place in attach order
    bool operator>(const Tqueue_entry& o) const {
      return offset != o.offset ? offset > o.offset : order > o.order;
    }
  };
  void push_next(Tqueue_entry item);

  Treference_work _reference_work;
  uint32_t _section;
  std::vector<Tentry> entry;
  std::priority_queue<Tqueue_entry, std::vector<Tqueue_entry>, std::greater<Tqueue_entry>>
      priority_queue;
};
