#pragma once

namespace ruvo {

// Prepares a program without windows (the command-line tool, tests) to draw
// text into images: the offscreen platform unless another one is chosen, and
// a runtime folder when the session has none, so the platform does not warn
// on every start.
void prepareHeadlessEnvironment();

// Only the runtime folder, for the editor started outside a desktop session.
void ensureRuntimeDir();

} // namespace ruvo
