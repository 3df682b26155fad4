#include "host/web/WebKeys.h"

#include <optional>
#include <utility>

namespace host {

namespace {

using console::PcKey;

using KeyName = std::pair<std::string_view, PcKey>;

// Compares whole names in table order. An empty name matches no entry, so a key that gives a
// character falls through to the next lookup.
template<std::size_t size>
std::optional<PcKey> find(const KeyName (&names)[size], std::string_view name)
{
    for (const auto& [known, pcKey] : names) {
        if (name == known)
            return pcKey;
    }
    return std::nullopt;
}

std::optional<PcKey> namedKeyOf(std::string_view key)
{
    constexpr KeyName names[] = {
        { "ArrowUp", PcKey::Up },
        { "ArrowDown", PcKey::Down },
        { "ArrowLeft", PcKey::Left },
        { "ArrowRight", PcKey::Right },
        { "Home", PcKey::Home },
        { "End", PcKey::End },
        { "Insert", PcKey::Insert },
        { "Delete", PcKey::Delete },
        { "PageUp", PcKey::PageUp },
        { "PageDown", PcKey::PageDown },
        { "PrintScreen", PcKey::PrintScreen },
        { "Enter", PcKey::Enter },
        { "Backspace", PcKey::Backspace },
        { "Tab", PcKey::Tab },
        { "Escape", PcKey::Escape },
        // Ctrl+Pause is Ctrl+Break, which some systems name Cancel.
        { "Pause", PcKey::Pause },
        { "Cancel", PcKey::Pause },
        { "CapsLock", PcKey::CapsLock },
        { "NumLock", PcKey::NumLock },
        { "ScrollLock", PcKey::ScrollLock },
        { "Shift", PcKey::Modifier },
        { "Control", PcKey::Modifier },
        { "Alt", PcKey::Modifier },
        { "AltGraph", PcKey::Modifier },
        { "Meta", PcKey::Modifier },
        { "OS", PcKey::Modifier },
        { "Super", PcKey::Modifier },
        { "Hyper", PcKey::Modifier },
        { "Fn", PcKey::Modifier },
    };
    // The table comes before the function keys, so "Fn" is found here and never reaches the digit
    // loop, which would reject its n.
    if (auto named = find(names, key))
        return named;
    // F1 to F12.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        // "F12" gives 1, then 1 * 10 + 2 = 12. At most two digits get this far, so the number
        // cannot overflow; F0 and F13 yield nothing.
        int number = 0;
        for (char digit : key.substr(1)) {
            if (digit < '0' || digit > '9')
                return std::nullopt;
            number = number * 10 + (digit - '0');
        }
        if (number >= 1 && number <= 12)
            return console::functionKey(number);
    }
    return std::nullopt;
}

// The letter of the layout, as the window host takes it, or else the one at the key's place
// ("KeyA" … "KeyZ").
std::optional<PcKey> letterOf(const PageKey& key)
{
    // Both cases end as the capital that letterKey is given. The text goes before the place: on a
    // French layout the key at "KeyQ" types a and counts as A.
    if (key.text >= 'a' && key.text <= 'z')
        return console::letterKey(static_cast<char>(key.text - 'a' + 'A'));
    if (key.text >= 'A' && key.text <= 'Z')
        return console::letterKey(static_cast<char>(key.text));
    // Reached when the text is no Latin letter: a Cyrillic ф at "KeyA" counts as A, so shortcuts
    // by letter still work there.
    if (key.code.size() == 4 && key.code.substr(0, 3) == "Key" && key.code[3] >= 'A' && key.code[3] <= 'Z')
        return console::letterKey(key.code[3]);
    return std::nullopt;
}

// The keys whose caps vary between layouts, by their place on a US keyboard.
std::optional<PcKey> placeOf(std::string_view code)
{
    // The exact length keeps the keypad out: "Digit5" gives 5, while "Numpad5" has seven
    // characters and ends as Other, leaving its digit to the text.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return console::digitKey(code[5]);
    constexpr KeyName places[] = {
        { "Minus", PcKey::Minus },
        { "Equal", PcKey::Equals },
        { "BracketLeft", PcKey::LeftBracket },
        { "Backslash", PcKey::Backslash },
        { "BracketRight", PcKey::RightBracket },
        { "Space", PcKey::Space },
        { "Pause", PcKey::Pause },
        { "NumLock", PcKey::NumLock },
        { "ScrollLock", PcKey::ScrollLock },
    };
    return find(places, code);
}

PcKey keyOf(const PageKey& key)
{
    if (auto named = namedKeyOf(key.key))
        return *named;
    if (auto letter = letterOf(key))
        return *letter;
    if (auto place = placeOf(key.code))
        return *place;
    // Other still travels with its modifiers, and deliverPageKey can still take a character from
    // the text.
    return PcKey::Other;
}

} // namespace

console::PcKeyPress pcKeyOf(const PageKey& key)
{
    std::uint8_t modifiers = 0;
    if (key.shift)
        modifiers |= console::Shift;
    if (key.ctrl)
        modifiers |= console::Ctrl;
    if (key.alt)
        modifiers |= console::Alt;
    return { keyOf(key), modifiers };
}

// A key of the layout's characters gives the character of its text; a dead key, or one the
// page cannot name, gives nothing.
void deliverPageKey(const PageKey& key, console::HostEvents& events)
{
    if (auto input = console::inputOf(pcKeyOf(key)))
        return events.push_back(*input);
    if (auto character = console::typedCharacter(key.text))
        events.push_back(console::InputEvent::character(*character));
}

} // namespace host
