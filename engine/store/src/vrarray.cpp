/*
 * Creates verse-range arrays, backed by a general-data item of a work or, when no work is given,
 * by no record. The array is handed a record object, which passes size, read, write and delete
 * calls on to the work.
 */
#include "engine_store/vrarray.h"

#include "engine_api/exceptions.h"
#include "engine_store/abstract_reference_work.h"
#include "engine_store/general_data.h"

namespace {

// General-data item 30 of a work as the record of a verse-range array.
class Twork_range_record : public Tverse_range_array_record {
 public:
  explicit Twork_range_record(Tabstract_reference_work_base* work) : _work(work) {}
  uint32_t data_size() override { return _work->data_size(SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY); }
  bool read(void* buffer, uint32_t size) override {
    return _work->read(SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY, buffer, size);
  }
  bool write(const void* buffer, uint32_t size) override {
    return _work->write(SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY, buffer, size);
  }
  bool remove() override { return _work->delete_key(SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY); }

 private:
  // Not owned: nothing here deletes the work, so it must stay alive while the record is used.
  Tabstract_reference_work_base* _work;
};

// The record comes first so that it exists before the array that points at it.
struct Twork_range_record_holder {
  explicit Twork_range_record_holder(Tabstract_reference_work_base* work) : record(work) {}
  Twork_range_record record;
};

// Bases are built in the order listed, so the holder must stay ahead of the array. A plain member
// would be built after both bases, too late to be handed over.
class Twork_verse_range_array : private Twork_range_record_holder, public Tverse_range_array {
 public:
  explicit Twork_verse_range_array(Tabstract_reference_work_base* work)
      : Twork_range_record_holder(work), Tverse_range_array(&record) {}
};

}  // namespace

VELDARO_EXPORT Tverse_range_array_base* _create_vrarray(Tabstract_reference_work_base* work) {
  return null_on_exception([work]() -> Tverse_range_array_base* {
    if (!work) return new Tverse_range_array(nullptr);
    return new Twork_verse_range_array(work);
  });
}
