// liblmeddis.so: its exports (exports.cpp) and units (unit_lifecycle.cpp) come whole from the
// debug-aids library; the display units come from their debug build as the exports need them.
