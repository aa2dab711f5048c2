#pragma once

namespace adit::engine {

/// Whether the caller is on the thread that made the running application, and steps it.
bool IsMainThread();

}  // namespace adit::engine
