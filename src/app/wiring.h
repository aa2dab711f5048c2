#pragma once

namespace adit::app {

/// Joins the layers of a new application, before its first scene loads: registers the types that files may name and
/// the schedulers, and connects the events through which a lower layer reaches a higher one.
void Wire();

}  // namespace adit::app
