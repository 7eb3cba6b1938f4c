#pragma once
// A settings work held in memory, standing in for the project's Settings work where a program or a
// test has none: it defines the text types "Normal", "GREEK" and "HEBREW", the last two in the
// fonts of the Greek and Hebrew layouts, so that rendered text in those types reads in its script.
#include <cstdint>

// Registers the work with the reference-work manager and makes it the engine's settings work; its
// id, or 0xFFFFFFFF when the manager refuses it.
uint32_t install_memory_settings_work();
