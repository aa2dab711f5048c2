#pragma once

#include "base/bytes.h"

namespace adit::base {

/// One gzip stream. The same bytes always give the same stream.
Bytes Gzip(BytesView bytes);

/// Memory grows with the real output, whatever the trailer claims. A stream that is damaged, cut short or followed by
/// anything but another stream is an error, and so is output beyond `limit`: by default, more than a script can hold.
Bytes Gunzip(BytesView packed, size_t limit = INT32_MAX);

}  // namespace adit::base
