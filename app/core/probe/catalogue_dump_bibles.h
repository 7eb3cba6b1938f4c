#pragma once
// catalogue_dump --bibles: a Bibles category over the catalogue, ordered by the preferences, and
// the steps from work to work in it (kept apart from the dump's other code, which names window
// kinds through the script classes).
#include <string>
#include <vector>

// The lines "bibles NAME ..." and "step NAME next NAME previous NAME" (see catalogue_dump.cpp).
std::vector<std::string> Bible_Shelf_Lines(const std::string& twice);
