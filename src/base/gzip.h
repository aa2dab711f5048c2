#pragma once

#include "base/bytes.h"

namespace adit::base {

/// One gzip stream. The same bytes always give the same stream.
Bytes Gzip(BytesView bytes);

/// Memory grows with the real output, whatever the trailer claims. A stream that is damaged, cut short or followed by
/// anything but another stream is an error.
Bytes Gunzip(BytesView packed);

}  // namespace adit::base
