#pragma once
// Registers with the store the implementations of its links to the parts above it (the
// renderer, the type managers, the key compiler's bad-key writer and Pathmark;
// engine_store/engine_links.h). The engine library calls it when it loads; a program or test that
// links the engine's parts itself calls it before it uses them.
void register_engine_links();
