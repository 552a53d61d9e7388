/*
 * Draws a list once into a temporary surface, copies the pixels into an Image, and can pass that
 * on to the PNG writer; failures are logged and returned as false.
 */
#include "platform/sdl/Offscreen.h"

#include <SDL.h>

#include "platform/sdl/Renderer.h"
#include "platform/shared/PngWriter.h"

namespace platform::sdl {

bool RenderToImage(const engine::DrawList& list, int width, int height, Image* out,
                   engine::Log& log) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    log.Info("screenshot: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  // RGBA32 means R, G, B, A in byte order on either endianness, so rows can later be copied
  // without swapping channels.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log.Info(std::string("screenshot: no surface: ") + SDL_GetError());
    return false;
  }
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    log.Info(std::string("screenshot: no software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return false;
  }
  {
    // The scope ends the Renderer before SDL_DestroyRenderer, because its destructor still frees
    // textures belonging to `sdl`.
    Renderer renderer(sdl, log, FindDejaVu(), /*retained=*/false, surface);
    renderer.Draw(list);
    // SDL queues draw commands; without the flush the surface could be read before they are
    // carried out.
    SDL_RenderFlush(sdl);
  }
  SDL_DestroyRenderer(sdl);
  // `out` is first touched here, so a failed call leaves it unchanged.
  out->width = width, out->height = height;
  out->rgba.resize(static_cast<size_t>(width) * height * 4);
  SDL_LockSurface(surface);
  for (int y = 0; y < height; ++y) {
    // Rows are found by pitch, which may exceed width * 4, while the image's rows are packed.
    const auto* row =
        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    std::copy(row, row + width * 4, out->At(0, y));
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

bool RenderToPng(const engine::DrawList& list, const std::string& path, int width, int height,
                 engine::Log& log) {
  Image image;
  if (!RenderToImage(list, width, height, &image, log)) return false;
  std::string error;
  if (!platform::shared::WritePng(image, path, &error)) {
    log.Info("screenshot: cannot write " + path + ": " + error);
    return false;
  }
  log.Info("screenshot: wrote " + path);
  return true;
}

}  // namespace platform::sdl
