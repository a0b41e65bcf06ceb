#pragma once

namespace shell {

// The home screen's picture drawn off the main thread while the start dialog waits, for the
// first home screen to take; settleHomePicture() waits for a drawing nobody took (before the
// program ends). Without them the home screen draws it itself.
void preloadHomePicture();
void settleHomePicture();

} // namespace shell
