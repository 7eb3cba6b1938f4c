#pragma once
// Symbols of the platform layer are visible to every library and program of the system.
#define PLATFORM_API __attribute__((visibility("default")))
// C-linkage exports of the system's libraries.
#define VELDARO_EXPORT extern "C" __attribute__((visibility("default")))
