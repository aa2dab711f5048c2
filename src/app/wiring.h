#pragma once

namespace adit::app {

/// Joins the layers of a new application, before its first scene loads: registers the types that files may name and
/// the schedulers, and connects the events through which a lower layer reaches a higher one.
void Wire();

/// The part of Wire() that registers the types that files may name, with the readers of their files: all that a
/// tool needs to read a scene or a template as the game would.
void RegisterTypes();

}  // namespace adit::app
