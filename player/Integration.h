#pragma once
#include "Options.h"
#include <functional>
#include <string>

// What the player needs of the library and the engine, in one place.
namespace player {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Library load: script state, bindings and extensions; applies the keys and
// switches the command line chose. Runs before any view exists.
void loadLibrary(const Options& o);
// The renderer exists: runs the application's launch steps and the entry script.
void startRenderer(int width, int height);
void enterBackground();
void enterForeground();
// Window pixels, origin top left.
void injectTouch(TouchPhase phase, int id, float x, float y);
// The answer the next text-entry dialog receives.
void queueTextAnswer(const std::string& text);
void keyBack();
// Replaces the script's os.exit so a script ends the run through the host.
void installExitHook(std::function<void(int)> onExit);

} // namespace player
