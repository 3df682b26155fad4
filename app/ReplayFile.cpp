#include "ReplayFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

std::string said(const std::string& path, const std::string& what)
{
    return "molventarik: " + path + ": " + what;
}

// The file's bytes, at most one more than a replay can have, so that a larger one is seen to be.
std::optional<std::string> contentsOf(int descriptor)
{
    std::string text;
    char buffer[4096];
    while (text.size() <= console::maxReplayBytes) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace

std::variant<console::Replay, std::string> readReplayFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return said(path, std::strerror(errno));
    const std::optional<std::string> text = contentsOf(descriptor);
    const int readError = errno;
    ::close(descriptor);
    if (!text)
        return said(path, std::strerror(readError));
    std::variant<console::Replay, console::ReplayError> parsed = console::parseReplay(*text);
    if (auto* error = std::get_if<console::ReplayError>(&parsed))
        return said(path, console::describe(*error));
    return std::get<console::Replay>(std::move(parsed));
}

ReplayFile::ReplayFile(std::string path, int descriptor)
    : m_path(std::move(path))
    , m_descriptor(descriptor)
{
}

ReplayFile::~ReplayFile()
{
    ::close(m_descriptor);
}

std::variant<std::unique_ptr<ReplayFile>, std::string> ReplayFile::create(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0)
        return std::unique_ptr<ReplayFile>(new ReplayFile(path, descriptor));
    if (errno == EEXIST)
        return said(path, "it exists already, and a recording does not overwrite a file: name another or remove it");
    return said(path, std::strerror(errno));
}

void ReplayFile::write(std::string_view lines)
{
    while (!m_failure && !lines.empty()) {
        const ssize_t written = ::write(m_descriptor, lines.data(), lines.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            m_failure = said(m_path, std::string("the recording stopped: ") + std::strerror(errno));
            return;
        }
        lines.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace app
