#pragma once
// Symbols of the foundation are visible to the programs and libraries that link it.
#define FOUNDATION_API __attribute__((visibility("default")))
