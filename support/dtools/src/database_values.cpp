// The procedural face's reads and writes of 32-bit value arrays.
#include <cstring>
#include <vector>

#include "dTools/database.h"
#include "kvutil/numarray.h"
#include "kvutil/stream.h"

namespace dTools {

// When the record is not found, values keeps what it held; the reset comes only after the read
// succeeds.
bool db_read(db_array a, int32_t row, uint32_t key, Tnumeric_array_base& values, bool compressed) {
  set_error(0);
  blob_interface view;
  if (!a->read(view, row, static_cast<int32_t>(key))) return false;
  values.reset();
  if (compressed) {
    Tblob_base* blob = _create_blob(0, 1024);
    if (view.size() != 0) blob->append(view.base(), view.size());
    Tinstrm_base* in = _create_instrm(blob, 0);
    *in >> values;
    // The stream goes before the blob it reads from.
    in->DestroySelf();
    blob->DestroySelf();
  } else {
    // Only whole words count: a 10-byte record gives two values and its last two bytes are
    // ignored.
    std::vector<uint32_t> words(view.size() / 4);
    if (!words.empty()) std::memcpy(words.data(), view.base(), words.size() * 4);
    if (!words.empty()) values.append(words.data(), static_cast<uint32_t>(words.size()));
  }
  return true;
}

TUEC db_write(db_array a, int32_t row, uint32_t key, Tnumeric_array_base& values, bool compressed) {
  set_error(0);
  // An empty array is stored as no record, so reading it back gives false.
  if (values.count() == 0) {
    db_delete_record(a, row, key);
    return module_error();
  }
  Tblob_base* blob = _create_blob(0, 1024);
  if (compressed) {
    Toutstrm_base* out = _create_outstrm(blob);
    *out << values;
    out->DestroySelf();
  } else {
    blob->append(values.to_pUint(), values.count() * 4);
  }
  db_save_blob(a, row, key, blob);
  blob->DestroySelf();
  // The array's last error becomes the module's, including a refusal set by db_save_data.
  return set_module_error(a->get_last_error());
}

}  // namespace dTools
