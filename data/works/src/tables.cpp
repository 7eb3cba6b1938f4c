#include "tables.h"

namespace works::tables {

#include "works_tables.inc"

}  // namespace works::tables
