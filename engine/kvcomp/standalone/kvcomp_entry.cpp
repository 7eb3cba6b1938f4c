// The standalone compiler library libkvcomp.so is linked from the engine's own static parts: the
// same compiler code as the engine library, of which only the compiler's entry points leave it.
// This unit only anchors the library.
