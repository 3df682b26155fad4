#include "host/window/ScreenPicture.h"

#include "console/Palette.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <png.h>
#include <sys/stat.h>

namespace host {

namespace {

// A pixel of the screen is 2.4 times as tall as wide: 12 to 5 pixels per unit of length.
constexpr png_uint_32 pixelsPerUnitAcross = 12;
constexpr png_uint_32 pixelsPerUnitDown = 5;

struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile()
    {
        png_destroy_write_struct(&png, &info);
        if (file)
            std::fclose(file);
    }
};

// libpng reports its faults by a long jump back into the writer.
bool writePng(PngFile& out, const console::Screen& screen)
{
    if (setjmp(png_jmpbuf(out.png)))
        return false;
    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, console::screenWidth, console::screenHeight, 4, PNG_COLOR_TYPE_PALETTE,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (std::size_t i = 0; i < 16; ++i)
        palette[i] = { console::defaultPalette[i].red, console::defaultPalette[i].green, console::defaultPalette[i].blue };
    png_set_PLTE(out.png, out.info, palette, 16);
    png_set_pHYs(out.png, out.info, pixelsPerUnitAcross, pixelsPerUnitDown, PNG_RESOLUTION_UNKNOWN);
    png_write_info(out.png, out.info);
    png_byte row[console::screenWidth / 2];
    for (int y = 0; y < console::screenHeight; ++y) {
        for (int x = 0; x < console::screenWidth; x += 2)
            row[x / 2] = static_cast<png_byte>((screen.pixel(x, y) & 0x0F) << 4 | (screen.pixel(x + 1, y) & 0x0F));
        png_write_row(out.png, row);
    }
    png_write_end(out.png, out.info);
    return std::fflush(out.file) == 0;
}

std::string timeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A new file, never one that is there already.
std::FILE* createNew(const std::string& folder, std::string& path)
{
    const std::string stem = folder + "/molventarik-" + timeStamp();
    for (int number = 1; number < 100; ++number) {
        path = stem + (number == 1 ? std::string() : "-" + std::to_string(number)) + ".png";
        if (std::FILE* file = std::fopen(path.c_str(), "wbx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

} // namespace

std::optional<std::string> saveScreenPicture(const console::Screen& screen, const std::string& folder, std::string& error)
{
    PngFile out;
    std::string path;
    out.file = createNew(folder, path);
    if (!out.file) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    out.info = out.png ? png_create_info_struct(out.png) : nullptr;
    if (!out.info || !writePng(out, screen)) {
        error = path + ": the picture could not be written";
        std::remove(path.c_str());
        return std::nullopt;
    }
    return path;
}

std::string picturesFolder()
{
    std::string folder;
    if (std::FILE* answer = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        char line[4096];
        if (std::fgets(line, sizeof line, answer))
            folder = line;
        pclose(answer);
    }
    while (!folder.empty() && folder.back() == '\n')
        folder.pop_back();
    struct stat status {};
    if (!folder.empty() && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return folder;
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

} // namespace host
