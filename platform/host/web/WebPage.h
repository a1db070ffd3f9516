#pragma once

#include <string>

/// What the game asks of the page around it (the page's own script, web_pre.js).
namespace WebPage {

/// The page's size in CSS pixels and its device pixel ratio.
int CssWidth();
int CssHeight();
double PixelRatio();
/// Copies the store's folder to IndexedDB (queued behind a copy under way).
void SyncStore();
/// True once the files of data pack `name` are in place; starts fetching them if not.
bool PackReady(const std::string& name);
/// A short buzz, where the browser can.
void Vibrate(int milliseconds);
/// The game has ended with `code` (the page says so).
void GameEnded(int code);

}  // namespace WebPage
