#pragma once
// How much of the system's user, drawing (GDI) and system resources is free, as percentages.
// The figures come from a 16-bit query of old Windows versions; this system has no such query,
// so none is available: Resource_Percentages_Available is false and each percentage raises
// EResources_Unavailable ("Resource Percentages are not available.").
#include <stdexcept>
#include "foundation/export.h"

namespace foundation {

class FOUNDATION_API EResources_Unavailable : public std::runtime_error {
 public:
  EResources_Unavailable();
};

FOUNDATION_API bool Resource_Percentages_Available();
FOUNDATION_API int Free_System_Resources();
FOUNDATION_API int Free_GDI_Resources();
FOUNDATION_API int Free_User_Resources();

}  // namespace foundation
