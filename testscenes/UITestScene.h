#pragma once

struct LaunchOptions;

/// Shows the widget test screen (Prefabs/UI/TestScreen) on a canvas in front of a
/// plainly cleared camera, in the running engine. Used by `--test-scene ui` and the
/// rendered UI smoke test. Without the template it builds the same screen in code.
void BuildUITestScene(const LaunchOptions& options);
