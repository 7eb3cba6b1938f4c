#pragma once
// The installed reference works as the engine's reference values see them: which work ids the
// reference-work manager accepts, the works' short names, and the few records that the text form
// of a generic reference reads (name records, the dictionary entry table, verse-range keys,
// outline titles and topic names).
//
// The reference-work store sits above the values of this folder, so it makes these answers
// available by registering its own Tinstalled_works when it starts. Until one is registered the
// engine has no installed work: only the unqualified id 0xFFFFFFFE is accepted, and asking for
// the short name of any id raises Xout_of_bounds "Invalid id." as the manager does for an id it
// does not know.
#include <cstdint>
#include <string>

#include "rwapi/reference_work_api.h"

class Tinstalled_works {
 public:
  virtual ~Tinstalled_works() = default;

  // True for the id of an installed work and for UNQUALIFIED_REFERENCE_WORK.
  virtual bool is_reference_work_valid(uint32_t id) = 0;
  // The short name of an installed work; Xout_of_bounds "Invalid id." for any other id.
  virtual std::string short_name(uint32_t id) = 0;
  // Whether the work has a record at (section, key).
  virtual bool has_data(uint32_t id, uint32_t section, uint32_t key) = 0;
  // Copies at most size bytes of the record at (section, key) into the buffer; false when the
  // work has no such record.
  virtual bool read(uint32_t id, uint32_t section, uint32_t key, void* buffer, uint32_t size) = 0;
  // The work's string table of a string-table section, kept by the work; null when none.
  virtual Tstrtable_base* string_table(uint32_t id, uint32_t section) = 0;
  // The verse range that the work gives a key of its verse-range sections, kept by the work;
  // null when none.
  virtual Tverse_range_base* key_to_verse_range(uint32_t id, uint32_t key) = 0;
  // The title of outline node `node` of the work; false when the node has none.
  virtual bool outline_title(uint32_t id, uint32_t node, std::string& title) = 0;
  // The name of topic `topic`: the work's own topic number, or for UNQUALIFIED_REFERENCE_WORK a
  // global topic id of the topic database; false when there is no such topic.
  virtual bool topic_name(uint32_t id, uint32_t topic, std::string& name) = 0;
};

// The registered works, or the empty set of works when none is registered.
Tinstalled_works& installed_works();
// Registers the works (the caller keeps ownership and unregisters them with null before they
// end); null returns to the empty set.
void set_installed_works(Tinstalled_works* works);
