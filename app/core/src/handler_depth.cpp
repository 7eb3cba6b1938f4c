#include "app_core/handler_depth.h"

namespace app_core {

namespace {
int32_t depth_ = 0;
}

int32_t Handler_Depth() { return depth_; }

THandler_Scope::THandler_Scope() { ++depth_; }

THandler_Scope::~THandler_Scope() { --depth_; }

}  // namespace app_core
