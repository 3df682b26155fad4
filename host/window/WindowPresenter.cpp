/*
 * Turns the console's colour numbers into ARGB pixels and scales them into the window in two
 * steps. A new frame is kept in a buffer, uploaded to a texture of the screen's own size and drawn
 * from there, by way of an enlarged target texture where the renderer allows one. Drawing again
 * needs only the small texture, and making the textures again needs only the buffer, so neither
 * has to ask the console for the frame.
 */
#include "host/window/WindowPresenter.h"

#include "console/Palette.h"

#include <algorithm>

namespace host {

namespace {

constexpr Uint32 pixelFormat = SDL_PIXELFORMAT_ARGB8888;

// Rounds up, for a numerator of 0 or more: 1280 over 640 gives 2, 1281 gives 3.
int ceilDiv(int numerator, int denominator) { return (numerator + denominator - 1) / denominator; }

} // namespace

SDL_Rect fourByThreeArea(int width, int height)
{
    // The full width is tried first, and the height rules only if that is too tall: 1280 × 720
    // would need 960 rows, so the area becomes 960 × 720 with 160 columns free on each side.
    int areaWidth = width;
    int areaHeight = width * 3 / 4;
    if (areaHeight > height) {
        areaHeight = height;
        areaWidth = height * 4 / 3;
    }
    return { (width - areaWidth) / 2, (height - areaHeight) / 2, areaWidth, areaHeight };
}

std::unique_ptr<WindowPresenter> WindowPresenter::create(SDL_Window* window)
{
    // Render targets are asked for because the enlarged texture needs them; the second attempt
    // takes a renderer without.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        return nullptr;
    // The presenter owns the renderer from here on, so a failure below destroys it too.
    std::unique_ptr<WindowPresenter> presenter(new WindowPresenter(renderer));
    if (!presenter->makeScreenTexture())
        return nullptr;
    return presenter;
}

WindowPresenter::WindowPresenter(SDL_Renderer* renderer)
    : m_renderer(renderer)
    , m_frame(console::screenWidth * console::screenHeight, 0)
{
    SDL_RendererInfo info {};
    SDL_GetRendererInfo(renderer, &info);
    m_hasTargets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    // A renderer may report 0 for a limit it does not state; used as it is, that would hold the
    // enlargement at 1.
    m_maxTextureWidth = info.max_texture_width > 0 ? info.max_texture_width : 16384;
    m_maxTextureHeight = info.max_texture_height > 0 ? info.max_texture_height : 16384;
    SDL_PixelFormat* format = SDL_AllocFormat(pixelFormat);
    for (std::size_t colour = 0; colour < m_colours.size(); ++colour) {
        const console::Rgb rgb = console::defaultPalette[colour];
        m_colours[colour] = SDL_MapRGB(format, rgb.red, rgb.green, rgb.blue);
    }
    SDL_FreeFormat(format);
}

WindowPresenter::~WindowPresenter()
{
    // Textures go first: destroying the renderer frees them as well, and their pointers would then
    // dangle.
    destroyTextures();
    SDL_DestroyRenderer(m_renderer);
}

bool WindowPresenter::makeScreenTexture()
{
    m_screenTexture = SDL_CreateTexture(m_renderer, pixelFormat, SDL_TEXTUREACCESS_STREAMING,
        console::screenWidth, console::screenHeight);
    if (!m_screenTexture)
        return false;
    SDL_SetTextureScaleMode(m_screenTexture, SDL_ScaleModeNearest);
    return true;
}

void WindowPresenter::destroyTextures()
{
    if (m_scaledTexture)
        SDL_DestroyTexture(m_scaledTexture);
    if (m_screenTexture)
        SDL_DestroyTexture(m_screenTexture);
    m_scaledTexture = nullptr;
    m_screenTexture = nullptr;
    m_scaledWidth = 0;
    m_scaledHeight = 0;
}

void WindowPresenter::recreateTextures()
{
    destroyTextures();
    // A new texture has no defined content, so the kept frame is uploaded before anything is drawn
    // from it.
    if (makeScreenTexture() && m_hasFrame)
        SDL_UpdateTexture(m_screenTexture, nullptr, m_frame.data(), console::screenWidth * sizeof(Uint32));
    redraw();
}

void WindowPresenter::present(const console::Screen& screen)
{
    const console::Screen::Pixels& pixels = screen.pixels();
    // The mask keeps the index inside the 16 colours: 17 gives entry 1.
    std::transform(pixels.begin(), pixels.end(), m_frame.begin(),
        [this](std::uint8_t colour) { return m_colours[colour & 15]; });
    m_hasFrame = true;
    if (m_screenTexture)
        SDL_UpdateTexture(m_screenTexture, nullptr, m_frame.data(), console::screenWidth * sizeof(Uint32));
    redraw();
}

// The intermediate image: each pixel a block of whole pixels, at least as large as the area.
SDL_Texture* WindowPresenter::scaledTexture(int width, int height)
{
    if (!m_hasTargets)
        return nullptr;
    // An area of 1280 × 960 gives 2 columns and 5 rows, a texture of 1280 × 1000. The texture
    // limit may hold the factors lower, and they never fall below 1, even for an empty area.
    const int columns = std::max(1, std::min(ceilDiv(width, console::screenWidth), m_maxTextureWidth / console::screenWidth));
    const int rows = std::max(1, std::min(ceilDiv(height, console::screenHeight), m_maxTextureHeight / console::screenHeight));
    const int scaledWidth = columns * console::screenWidth;
    const int scaledHeight = rows * console::screenHeight;
    // Sizes that share the same factors share the texture, so most steps of a resize allocate
    // nothing.
    if (m_scaledTexture && scaledWidth == m_scaledWidth && scaledHeight == m_scaledHeight)
        return m_scaledTexture;
    if (m_scaledTexture)
        SDL_DestroyTexture(m_scaledTexture);
    m_scaledTexture = SDL_CreateTexture(m_renderer, pixelFormat, SDL_TEXTUREACCESS_TARGET, scaledWidth, scaledHeight);
    m_scaledWidth = m_scaledTexture ? scaledWidth : 0;
    m_scaledHeight = m_scaledTexture ? scaledHeight : 0;
    if (m_scaledTexture)
        SDL_SetTextureScaleMode(m_scaledTexture, SDL_ScaleModeLinear);
    return m_scaledTexture;
}

void WindowPresenter::redraw()
{
    if (!m_hasFrame || !m_screenTexture)
        return;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    const SDL_Rect area = fourByThreeArea(width, height);
    SDL_Texture* scaled = scaledTexture(area.w, area.h);
    if (scaled && SDL_SetRenderTarget(m_renderer, scaled) == 0) {
        SDL_RenderCopy(m_renderer, m_screenTexture, nullptr, nullptr);
        // Back to the window before the final copy, which would otherwise land in the texture.
        SDL_SetRenderTarget(m_renderer, nullptr);
    } else {
        // Without a usable target the small texture is stretched straight to the area, with
        // nearest-neighbour sampling.
        scaled = m_screenTexture;
    }
    // Clearing the whole output first paints the bars black.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, scaled, nullptr, &area);
    SDL_RenderPresent(m_renderer);
}

} // namespace host
