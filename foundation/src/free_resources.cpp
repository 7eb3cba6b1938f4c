#include "foundation/free_resources.h"

namespace foundation {

namespace {

// The resource type of the query: 0 system, 1 drawing, 2 user.
int free_resources(int) {
  if (!Resource_Percentages_Available()) throw EResources_Unavailable();
  return 0;
}

}  // namespace

EResources_Unavailable::EResources_Unavailable()
    : std::runtime_error("Resource Percentages are not available.") {}

bool Resource_Percentages_Available() { return false; }

int Free_System_Resources() { return free_resources(0); }
int Free_GDI_Resources() { return free_resources(1); }
int Free_User_Resources() { return free_resources(2); }

}  // namespace foundation
