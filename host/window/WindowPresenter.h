#pragma once

#include "console/Screen.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace host {

// The largest 4:3 rectangle centred in a drawable of this size: the 640 × 200 image with each
// pixel 2.4 times as tall as wide, bars on the sides or above and below.
SDL_Rect fourByThreeArea(int width, int height);

// Draws the console's screen into a window, crisp at any size: the image is first enlarged by
// whole numbers with nearest-neighbour sampling (each pixel a sharp block, all rows equally
// tall), to at least the final size, then brought to the final size with linear filtering,
// which only softens the block edges by a fraction of a pixel. Sizes are in drawable pixels,
// so a high-density display gets its full resolution.
class WindowPresenter {
public:
    // Nothing when the window gets no renderer.
    static std::unique_ptr<WindowPresenter> create(SDL_Window* window);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Takes the screen's colour numbers as the new frame and draws it.
    void present(const console::Screen& screen);
    // Draws the last frame again: the window was exposed or changed its size.
    void redraw();
    // The renderer lost its textures (device reset): makes them again from the last frame.
    void recreateTextures();

private:
    explicit WindowPresenter(SDL_Renderer* renderer);
    bool makeScreenTexture();
    SDL_Texture* scaledTexture(int width, int height);
    void destroyTextures();

    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_screenTexture = nullptr;
    SDL_Texture* m_scaledTexture = nullptr;
    int m_scaledWidth = 0;
    int m_scaledHeight = 0;
    int m_maxTextureWidth = 0;
    int m_maxTextureHeight = 0;
    bool m_hasTargets = false;
    bool m_hasFrame = false;
    std::array<Uint32, 16> m_colours {};
    std::vector<Uint32> m_frame;
};

} // namespace host
