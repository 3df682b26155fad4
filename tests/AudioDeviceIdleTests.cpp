#include "console/SquareWave.h"
#include "host/shared/SdlAudio.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds within)
{
    const auto until = std::chrono::steady_clock::now() + within;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// SDL's disk driver writes what the device plays into a file; each opening of the device starts
// the file afresh.
struct DiskDevice {
    std::string file = std::filesystem::temp_directory_path() / ("molventarik-idle-" + std::to_string(getpid()) + ".raw");
    DiskDevice()
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskDevice()
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file);
    }
    // The driver holds its file open for as long as the device is open, and writes into it what
    // the device plays, silence too, while it runs.
    bool isOpen() const
    {
        const std::filesystem::path where = std::filesystem::weakly_canonical(file);
        for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code unreadable;
            if (std::filesystem::read_symlink(descriptor.path(), unreadable) == where)
                return true;
        }
        return false;
    }
    std::vector<std::int16_t> written() const
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        std::vector<std::int16_t> samples(bytes.size() / 2);
        if (!samples.empty())
            std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
};

// A device left with nothing to play stops running, and the next sound opens it again in time
// for its first sample.
TEST(AudioDeviceIdleTest, StopsAfterASecondOfSilenceAndStartsForTheNextSoundWithAllOfIt)
{
    const DiskDevice disk;
    std::unique_ptr<console::AudioSink> sink = host::openSdlAudio();
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(eventually([&] { return disk.isOpen(); }, 1s));
    EXPECT_TRUE(eventually([&] { return !disk.isOpen(); }, 5s)) << "the idle device is still open";

    const std::vector<console::Sound> run = { { 0, 100, 1193 } };
    const std::vector<std::int16_t> expected = console::renderRun(run, 48'000);
    sink->beginRun(0);
    sink->append(run[0]);
    EXPECT_TRUE(eventually([&] { return disk.isOpen(); }, 1s));
    const auto soundWritten = [&] {
        const std::vector<std::int16_t> samples = disk.written();
        const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
        return samples.end() - first > static_cast<std::ptrdiff_t>(expected.size());
    };
    EXPECT_TRUE(eventually(soundWritten, 2s)) << "the sound was not played";
    sink.reset();

    const std::vector<std::int16_t> samples = disk.written();
    const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
    ASSERT_GE(samples.end() - first, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), first));
    EXPECT_TRUE(std::all_of(first + static_cast<std::ptrdiff_t>(expected.size()), samples.end(), [](std::int16_t s) { return s == 0; }));
}

} // namespace
