#pragma once
// The native entry points a host calls, as plain functions.

// Library load: creates the script engine and opens the bindings and script
// extensions. Also runs as a static initialiser; calling it again does nothing.
// Returns the result of opening the extensions.
bool elf_library_load();

// The GL surface exists: unless the director already has a view, gives the
// host's shared view (GLView::setShared) the frame size w x h, creates the
// application object and runs its launch steps (which run the entry script).
void elf_renderer_init(int width, int height);

// The operating system sent the application to the background / back.
void elf_app_did_enter_background();
void elf_app_will_enter_foreground();
