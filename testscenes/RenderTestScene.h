#pragma once

struct LaunchOptions;

/// Builds a small scene that shows what the renderer does (lit primitives, a blob
/// shadow, a render-texture view in a ring, fog, sprites and a text line) in the
/// running engine. Used by `--test-scene render` and the rendered smoke test.
void BuildRenderTestScene(const LaunchOptions& options);
