#pragma once

namespace ringup::platform {

// The heap grows in steps that hold a run's few buffers and keeps them while they come and go:
// each growth and each give-back is a system call.
void keep_heap();

}  // namespace ringup::platform
