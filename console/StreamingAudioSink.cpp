#include "console/StreamingAudioSink.h"

#include <algorithm>

namespace console {

StreamingAudioSink::StreamingAudioSink(std::int64_t sampleRate, std::int64_t leadSamples, std::int64_t idleSamples)
    : m_lead(leadSamples)
    , m_idleAfter(idleSamples)
    , m_wave(sampleRate)
{
}

// Counted after the command is queued: a device that fell idle before seeing it is not idle.
void StreamingAudioSink::push(const Command& command)
{
    if (!m_queue.push(command))
        countUnderrun();
    m_pushes.fetch_add(1, std::memory_order_acq_rel);
}

bool StreamingAudioSink::stillPlaying() const
{
    return m_queuedEnd > m_devicePosition.load(std::memory_order_acquire);
}

bool StreamingAudioSink::idle() const
{
    const std::uint64_t at = m_idleAt.load(std::memory_order_acquire);
    return at != notIdle && at == m_pushes.load(std::memory_order_acquire);
}

// The device's own clock places the run: the lead after the sample it is at now, and never
// before the end of the run it may still be playing. The sequence starts a run at the moment
// it calls this, so `origin` is now.
void StreamingAudioSink::beginRun(Nanoseconds origin)
{
    m_queuedRunStart = std::max(positionAt(origin) + m_lead, m_queuedEnd);
    m_queuedEnd = m_queuedRunStart;
    push({ Command::Kind::BeginRun, m_queuedRunStart, {} });
    runQueued();
}

void StreamingAudioSink::append(const Sound& sound)
{
    m_queuedEnd = m_queuedRunStart + sampleOfTick(sound.startTick + sound.ticks, sampleRate());
    push({ Command::Kind::Sound, 0, sound });
}

// Counted before the marker goes into the queue, so that the device drops everything up to the
// marker and nothing that is queued after it.
void StreamingAudioSink::stop()
{
    m_stopsRequested.fetch_add(1, std::memory_order_acq_rel);
    m_queuedEnd = 0;
    push({ Command::Kind::Stop, 0, {} });
}

std::int64_t StreamingAudioSink::sampleOf(std::int64_t tick) const
{
    return m_runStart + sampleOfTick(tick, sampleRate());
}

std::optional<StreamingAudioSink::Command> StreamingAudioSink::nextCommand()
{
    if (!m_ahead)
        return m_queue.pop();
    const Command command = *m_ahead;
    m_ahead.reset();
    return command;
}

// Looks at the next command without acting on it: whether the sound being played glides into a
// tone or dies away.
bool StreamingAudioSink::toneFollows()
{
    if (!m_ahead)
        m_ahead = m_queue.pop();
    return m_ahead && m_ahead->kind == Command::Kind::Sound && m_wave.audible(m_ahead->sound.period);
}

void StreamingAudioSink::dropIfStopped()
{
    const std::uint32_t requested = m_stopsRequested.load(std::memory_order_acquire);
    if (requested == m_stopsSeen)
        return;
    m_playing = false;
    m_wave.beginRun();
    while (const auto command = nextCommand()) {
        if (command->kind == Command::Kind::Stop && ++m_stopsSeen == requested)
            break;
    }
    m_stopsSeen = requested;
}

void StreamingAudioSink::dropQueued()
{
    m_playing = false;
    m_wave.beginRun();
    while (const auto command = nextCommand()) {
        if (command->kind == Command::Kind::BeginRun)
            m_runStart = std::max(command->runStart, m_position);
        if (command->kind == Command::Kind::Stop)
            ++m_stopsSeen;
    }
}

// Takes commands until the next sound; false when none is queued yet. A run that the device
// reaches only after its start sample (the one before it ran on longer than the game knew)
// starts where the device is. A sound that comes after its first sample was due is an underrun:
// it is played in full from where the device is, and the rest of its run moves with it, rather
// than cut to keep its place.
bool StreamingAudioSink::takeNextSound(std::int64_t position)
{
    while (const auto command = nextCommand()) {
        m_silentSamples = 0;
        switch (command->kind) {
        case Command::Kind::BeginRun:
            m_runStart = std::max(command->runStart, position);
            m_wave.beginRun();
            break;
        case Command::Kind::Stop:
            m_wave.beginRun();
            break;
        case Command::Kind::Sound:
            m_sound = command->sound;
            if (const std::int64_t late = position - sampleOf(m_sound.startTick); late > 0) {
                countUnderrun();
                m_runStart += late;
                m_wave.beginRun();
            }
            m_playing = true;
            return true;
        }
    }
    return false;
}

// The pushes are read before anything is taken from the queue: whatever is queued after that
// keeps the device from being idle.
void StreamingAudioSink::fill(std::span<std::int16_t> out)
{
    const std::uint64_t pushes = m_pushes.load(std::memory_order_acquire);
    dropIfStopped();
    std::size_t done = 0;
    while (done < out.size()) {
        const std::int64_t position = m_position + static_cast<std::int64_t>(done);
        if (!m_playing && !takeNextSound(position)) {
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::int16_t { 0 });
            m_silentSamples += static_cast<std::int64_t>(out.size() - done);
            break;
        }
        const std::int64_t first = std::max(position, sampleOf(m_sound.startTick));
        const std::int64_t end = sampleOf(m_sound.startTick + m_sound.ticks);
        const auto remaining = static_cast<std::int64_t>(out.size() - done);
        if (position < first) {
            const auto gap = static_cast<std::size_t>(std::min(first - position, remaining));
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), gap, std::int16_t { 0 });
            done += gap;
            continue;
        }
        const auto count = static_cast<std::size_t>(std::min(end - position, remaining));
        m_wave.render(m_sound, out.subspan(done, count), toneFollows());
        done += count;
        if (position + static_cast<std::int64_t>(count) >= end)
            m_playing = false;
    }
    m_position += static_cast<std::int64_t>(out.size());
    m_devicePosition.store(m_position, std::memory_order_release);
    const bool idle = !m_playing && !m_ahead && m_silentSamples >= m_idleAfter;
    m_idleAt.store(idle ? pushes : notIdle, std::memory_order_release);
}

} // namespace console
