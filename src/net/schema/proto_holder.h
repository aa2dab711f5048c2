#pragma once

namespace Proto {

/// The one class of the schema's namespace that is no record.
class ProtoHolder {};

}  // namespace Proto
