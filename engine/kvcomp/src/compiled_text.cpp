// Code arrays to and from stored records.
#include "engine_kvcomp/compiled_text.h"

#include "kvutil/stream.h"

void read_code_array(Tblob_base* record, Tnumeric_array_base& codes) {
  // Emptied before the stream is made, so when no stream can be had the caller gets an empty array
  // and not the codes of an earlier record.
  codes.reset();
  Tinstrm_base* in = _create_instrm(record, 0);
  if (!in) return;
  *in >> codes;
  in->DestroySelf();
}

void write_code_array(const Tnumeric_array_base& codes, Tblob_base* record) {
  record->reset();
  Toutstrm_base* out = _create_outstrm(record);
  if (!out) return;
  *out << const_cast<Tnumeric_array_base&>(codes);
  out->DestroySelf();
}
