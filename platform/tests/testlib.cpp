/*
 * Exports one function with an easily checked result: 3 gives 7.
 */
#include "platform/export.h"

VELDARO_EXPORT int plattest_answer(int x) { return x * 2 + 1; }
