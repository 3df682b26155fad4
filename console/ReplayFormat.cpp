#include "console/ReplayFormat.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <optional>

namespace console {

namespace {

constexpr Nanoseconds nanosecondsPerMicrosecond = 1000;
// Ten years of microseconds: a time beyond that is a damaged number, not a long game.
constexpr std::int64_t maxMicroseconds = 10LL * 366 * 24 * 3600 * 1'000'000;

// The special keys by the names a reader of a replay sees, in the order of console::Key.
constexpr std::string_view keyNames[] = {
    "character", "up", "down", "left", "right", "home", "end", "insert", "delete", "page-up", "page-down",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "tab", "digit", "letter", "minus", "equals", "print-screen", "other"
};
static_assert(std::size(keyNames) == static_cast<std::size_t>(Key::Other) + 1);
constexpr std::size_t keyCount = std::size(keyNames);

std::string timeText(const TimeOfDay& time)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hours % 100, time.minutes % 100, time.seconds % 100,
        time.hundredths % 100);
    return text;
}

std::string eventText(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::Key: {
        const KeyEvent& key = event.key;
        if (key.isCharacter() && key.modifiers == 0 && key.code == 0)
            return "char " + std::to_string(key.character);
        return "key " + std::string(keyNames[static_cast<std::size_t>(key.key)]) + ' ' + std::to_string(key.character)
            + ' ' + std::to_string(key.modifiers) + ' ' + std::to_string(key.code);
    }
    case InputEvent::Kind::Modifier: return "modifier";
    case InputEvent::Kind::Break: return "break";
    case InputEvent::Kind::Pause: return "pause";
    case InputEvent::Kind::End: return "end " + std::to_string(event.exitStatus);
    case InputEvent::Kind::Continued: break;
    }
    return {};
}

// The words of one line, read left to right; each read says what it wanted when it fails.
class Words {
public:
    explicit Words(std::string_view line)
        : m_rest(line)
    {
    }

    std::optional<std::string_view> next()
    {
        if (m_rest.empty())
            return std::nullopt;
        const std::size_t space = m_rest.find(' ');
        const std::string_view word = m_rest.substr(0, space);
        m_rest = space == std::string_view::npos ? std::string_view {} : m_rest.substr(space + 1);
        return word;
    }

    std::optional<std::int64_t> number(std::int64_t highest)
    {
        const std::optional<std::string_view> word = next();
        if (!word || word->empty() || word->size() > 18)
            return std::nullopt;
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), value);
        if (error != std::errc {} || end != word->data() + word->size() || value < 0 || value > highest)
            return std::nullopt;
        return value;
    }

    bool done() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

std::optional<int> twoDigits(std::string_view text, int highest)
{
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return std::nullopt;
    const int value = (text[0] - '0') * 10 + (text[1] - '0');
    return value <= highest ? std::optional<int>(value) : std::nullopt;
}

std::optional<TimeOfDay> timeOf(std::optional<std::string_view> word)
{
    if (!word || word->size() != 11 || (*word)[2] != ':' || (*word)[5] != ':' || (*word)[8] != '.')
        return std::nullopt;
    const auto hours = twoDigits(word->substr(0, 2), 23);
    const auto minutes = twoDigits(word->substr(3, 2), 59);
    const auto seconds = twoDigits(word->substr(6, 2), 59);
    const auto hundredths = twoDigits(word->substr(9, 2), 99);
    if (!hours || !minutes || !seconds || !hundredths)
        return std::nullopt;
    return TimeOfDay { *hours, *minutes, *seconds, *hundredths };
}

// Parses the lines one by one; the first fault ends it.
class ReplayReader {
public:
    std::variant<Replay, ReplayError> read(std::string_view text)
    {
        if (text.size() > maxReplayBytes)
            return ReplayError { 0, "it is larger than a replay can be (" + std::to_string(maxReplayBytes) + " bytes)" };
        while (!text.empty()) {
            ++m_line;
            const std::size_t end = text.find('\n');
            if (end == std::string_view::npos)
                return fault("it is cut off (no line feed at its end)");
            if (!readLine(text.substr(0, end)))
                return m_error;
            text.remove_prefix(end + 1);
        }
        if (m_line < 3)
            return fault(m_line == 0 ? "it is empty, not a Molventarik replay" : "it ends before its third line");
        return std::move(m_replay);
    }

private:
    bool readLine(std::string_view line)
    {
        if (m_line == 1)
            return readMagic(line);
        if (m_line == 2)
            return readStart(line);
        if (m_line == 3)
            return readAbilities(line);
        return readRecord(line);
    }

    bool readMagic(std::string_view line)
    {
        Words words(line);
        if (words.next() != replayMagic)
            return failed("it is not a Molventarik replay (its first line is not \"molventarik-replay 1\")");
        const std::optional<std::int64_t> version = words.number(1'000'000);
        if (!version || !words.done() || *version == 0)
            return failed("the format's version is not a number from 1");
        if (*version > replayVersion)
            return failed("it was made by a newer Molventarik (format version " + std::to_string(*version)
                + "; this one reads version " + std::to_string(replayVersion) + ")");
        return true;
    }

    bool readStart(std::string_view line)
    {
        Words words(line);
        const bool named = words.next() == "start";
        const std::optional<TimeOfDay> time = timeOf(words.next());
        if (!named || !time || !words.done())
            return failed("it is not \"start HH:MM:SS.HH\"");
        m_replay.start.timeOfDay = *time;
        return true;
    }

    bool readAbilities(std::string_view line)
    {
        Words words(line);
        if (words.next() != "abilities")
            return failed("it is not \"abilities\" with the words input, output or keyboard");
        HostAbilities abilities { false, false, false };
        while (const std::optional<std::string_view> word = words.next()) {
            bool* ability = *word == "input" ? &abilities.inputRedirected
                : *word == "output"          ? &abilities.outputRedirected
                : *word == "keyboard"        ? &abilities.keyboardPresent
                                             : nullptr;
            if (!ability || *ability)
                return failed("\"" + std::string(*word) + "\" is not one of input, output and keyboard, once each");
            *ability = true;
        }
        m_replay.start.abilities = abilities;
        return true;
    }

    bool readRecord(std::string_view line)
    {
        Words words(line);
        const std::optional<std::int64_t> microseconds = words.number(maxMicroseconds);
        if (!microseconds)
            return failed("it does not begin with the microseconds since the start");
        const Nanoseconds at = *microseconds * nanosecondsPerMicrosecond;
        if (at < m_lastAt)
            return failed("its time is earlier than the line before's");
        m_lastAt = at;
        const std::optional<std::string_view> kind = words.next();
        std::optional<ReplayRecord> record;
        if (kind == "char")
            record = character(at, words);
        else if (kind == "key")
            record = key(at, words);
        else if (kind == "modifier" || kind == "break" || kind == "pause")
            record = ReplayRecord::ofEvent(at,
                kind == "modifier"    ? InputEvent::modifierPress()
                    : kind == "break" ? InputEvent::breakRequest()
                                      : InputEvent::pauseRequest());
        else if (kind == "end")
            record = end(at, words);
        else if (kind == "clock")
            record = clock(at, words);
        else if (kind == "input")
            record = input(at, words);
        else
            return failed("\"" + std::string(kind.value_or("")) + "\" is not a record a replay holds");
        if (!record)
            return failed("its " + std::string(*kind) + " record is not as a replay writes it");
        if (!words.done())
            return failed("there is more after its " + std::string(*kind) + " record");
        if (record->kind == ReplayRecord::Kind::Input) {
            if (m_inputEnded)
                return failed("it has input after the input's end");
            m_inputEnded = record->input.status == InputRead::Status::End;
        }
        m_replay.records.push_back(*record);
        return true;
    }

    static std::optional<ReplayRecord> character(Nanoseconds at, Words& words)
    {
        const std::optional<std::int64_t> code = words.number(255);
        if (!code || *code == 0)
            return std::nullopt;
        return ReplayRecord::ofEvent(at, InputEvent::character(static_cast<std::uint8_t>(*code)));
    }

    static std::optional<ReplayRecord> key(Nanoseconds at, Words& words)
    {
        const std::optional<std::string_view> name = words.next();
        std::size_t index = 0;
        while (index < keyCount && keyNames[index] != name)
            ++index;
        const std::optional<std::int64_t> character = words.number(255);
        const std::optional<std::int64_t> modifiers = words.number(Shift | Ctrl | Alt);
        const std::optional<std::int64_t> code = words.number(255);
        if (index == keyCount || !character || !modifiers || !code)
            return std::nullopt;
        KeyEvent key = KeyEvent::ofKey(static_cast<Key>(index), static_cast<std::uint8_t>(*modifiers),
            static_cast<std::uint8_t>(*code));
        key.character = static_cast<std::uint8_t>(*character);
        return ReplayRecord::ofEvent(at, InputEvent::keyPress(key));
    }

    static std::optional<ReplayRecord> end(Nanoseconds at, Words& words)
    {
        const std::optional<std::int64_t> status = words.number(255);
        if (!status)
            return std::nullopt;
        return ReplayRecord::ofEvent(at, InputEvent::endRequest(static_cast<int>(*status)));
    }

    static std::optional<ReplayRecord> clock(Nanoseconds at, Words& words)
    {
        const std::optional<TimeOfDay> time = timeOf(words.next());
        if (!time)
            return std::nullopt;
        return ReplayRecord::ofClock(at, *time);
    }

    static std::optional<ReplayRecord> input(Nanoseconds at, Words& words)
    {
        Words peek = words;
        if (peek.next() == "end") {
            words = peek;
            return ReplayRecord::ofInput(at, InputRead::end());
        }
        const std::optional<std::int64_t> byte = words.number(255);
        if (!byte)
            return std::nullopt;
        return ReplayRecord::ofInput(at, InputRead::of(static_cast<std::uint8_t>(*byte)));
    }

    bool failed(std::string what)
    {
        m_error = { m_line, std::move(what) };
        return false;
    }

    ReplayError fault(std::string what) const { return { m_line == 0 ? 1 : m_line, std::move(what) }; }

    Replay m_replay;
    ReplayError m_error;
    int m_line = 0;
    Nanoseconds m_lastAt = 0;
    bool m_inputEnded = false;
};

} // namespace

std::string replayHeader(const ReplayStart& start)
{
    std::string header = std::string(replayMagic) + ' ' + std::to_string(replayVersion) + '\n';
    header += "start " + timeText(start.timeOfDay) + '\n';
    header += "abilities";
    if (start.abilities.inputRedirected)
        header += " input";
    if (start.abilities.outputRedirected)
        header += " output";
    if (start.abilities.keyboardPresent)
        header += " keyboard";
    return header + '\n';
}

std::string replayLine(const ReplayRecord& record)
{
    if (record.kind == ReplayRecord::Kind::Event && record.event.kind == InputEvent::Kind::Continued)
        return {};
    std::string line = std::to_string(record.at / nanosecondsPerMicrosecond) + ' ';
    switch (record.kind) {
    case ReplayRecord::Kind::Event: line += eventText(record.event); break;
    case ReplayRecord::Kind::Clock: line += "clock " + timeText(record.clock); break;
    case ReplayRecord::Kind::Input:
        line += record.input.status == InputRead::Status::End ? std::string("input end")
                                                              : "input " + std::to_string(record.input.byte);
        break;
    }
    return line + '\n';
}

std::variant<Replay, ReplayError> parseReplay(std::string_view text)
{
    return ReplayReader().read(text);
}

std::string describe(const ReplayError& error)
{
    return (error.line > 0 ? "line " + std::to_string(error.line) + ": " : std::string()) + error.what;
}

} // namespace console
