#include "engine_store/engine_links.h"

// Made before any code of the library runs (constant initialization), so that a registration
// from any static object finds them.
constinit Tengine_link<Trecord_renderer> RecordRenderer{"record renderer"};
constinit Tengine_link<Ttype_managers> TypeManagers{"type manager"};
constinit Tengine_link<Tbad_key_writer> BadKeyWriter{"bad-key writer"};
constinit Tengine_link<Tpathmark_question> PathmarkQuestion{"Pathmark question"};
