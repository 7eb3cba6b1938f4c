#pragma once
// Symbols of the platform's window layer that its callers may use.
#define PLATFORM_UI_API __attribute__((visibility("default")))
