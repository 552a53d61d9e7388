#include <SDL.h>

namespace platform::sdl {
// Linked so that the desktop layer exists before its renderer does.
const char* LinkedVersion() { return SDL_GetRevision(); }
}  // namespace platform::sdl
