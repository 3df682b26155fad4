// The keys as the README, the manual page and the page's help name them: each place names the
// same old control keys and break and pause keys, and each key does what they say.

#include "tests/support/KeySequences.h"
#include "tests/support/TestConsole.h"

#include "console/LineEditor.h"
#include "console/PcKeyboard.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using console::Key;
using console::KeyEvent;
using testsupport::Keys;
using testsupport::operator+;
using Aliases = std::map<std::string, std::string>; // a control key, and the key it stands for

std::string contentsOf(const std::string& file)
{
    std::ifstream in(std::string(SOURCE_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> listOf(const std::string& text, const std::regex& separator)
{
    std::vector<std::string> items;
    for (std::sregex_token_iterator item(text.begin(), text.end(), separator, -1), end; item != end; ++item) {
        const std::string trimmed = std::regex_replace(item->str(), std::regex("^\\s+|\\s+$"), "");
        if (!trimmed.empty())
            items.push_back(trimmed);
    }
    return items;
}

// The README's row "| Ctrl+B, Ctrl+F, … | the same as Ctrl+Left, Ctrl+Right, … |".
Aliases readmeAliases()
{
    std::smatch row;
    const std::string readme = contentsOf("README.md");
    if (!std::regex_search(readme, row, std::regex("\\n\\| (Ctrl\\+B, [^|]*)\\| the same as ([^|]*)\\|")))
        return {};
    const std::vector<std::string> controls = listOf(row[1], std::regex(","));
    const std::vector<std::string> keys = listOf(row[2], std::regex(","));
    Aliases aliases;
    for (std::size_t index = 0; index < controls.size() && index < keys.size(); ++index)
        aliases[std::regex_replace(controls[index], std::regex("\\\\\\\\"), "\\")] = keys[index];
    if (controls.size() != keys.size())
        aliases["(the row's two lists differ in length)"] = "";
    return aliases;
}

// The manual page's sentence "The old control keys do the same: Ctrl+H is Backspace, … and
// Ctrl+R is Insert."
Aliases manualAliases()
{
    std::smatch sentence;
    const std::string manual = contentsOf("data/molventarik.6");
    if (!std::regex_search(manual, sentence, std::regex("The old control keys do the same:\\s*([^.]*)\\.")))
        return {};
    Aliases aliases;
    for (const std::string& item : listOf(sentence[1], std::regex(",|\\s+and\\s+"))) {
        std::smatch pair;
        const std::string unescaped = std::regex_replace(item, std::regex("\\\\e"), "\\");
        if (std::regex_match(unescaped, pair, std::regex("(Ctrl\\+\\S+) is (.+)")))
            aliases[pair[1]] = std::regex_replace(pair[2].str(), std::regex("\\s+"), " ");
        else
            aliases["(not a pair: " + item + ")"] = "";
    }
    return aliases;
}

// A key by the name the documents give it.
std::optional<KeyEvent> keyNamed(const std::string& name)
{
    static const std::map<std::string, KeyEvent> keys {
        { "Enter", KeyEvent::ofCharacter('\r') },
        { "Backspace", KeyEvent::ofCharacter('\b') },
        { "Tab", KeyEvent::ofCharacter('\t') },
        { "Esc", KeyEvent::ofCharacter(0x1b) },
        { "Left", KeyEvent::ofKey(Key::Left) },
        { "Right", KeyEvent::ofKey(Key::Right) },
        { "Home", KeyEvent::ofKey(Key::Home) },
        { "End", KeyEvent::ofKey(Key::End) },
        { "Insert", KeyEvent::ofKey(Key::Insert) },
        { "Delete", KeyEvent::ofKey(Key::Delete) },
        { "Ctrl+Left", KeyEvent::ofKey(Key::Left, console::Ctrl) },
        { "Ctrl+Right", KeyEvent::ofKey(Key::Right, console::Ctrl) },
        { "Ctrl+End", KeyEvent::ofKey(Key::End, console::Ctrl) },
    };
    if (const auto known = keys.find(name); known != keys.end())
        return known->second;
    // Ctrl with a letter or a sign gives the control character of its column.
    if (name.size() == 6 && name.starts_with("Ctrl+") && name[5] >= '@' && name[5] <= '_')
        return KeyEvent::ofCharacter(static_cast<std::uint8_t>(name[5] - '@'));
    return std::nullopt;
}

// What the line editor makes of a few lines typed with `key` among them: the lines and the beeps.
std::string editedWith(const KeyEvent& key)
{
    const std::vector<Keys> probes {
        testsupport::chars("ab cd") + Keys { KeyEvent::ofKey(Key::Left), KeyEvent::ofKey(Key::Left), key } + testsupport::chars("X\r"),
        testsupport::chars("ab cd") + Keys { KeyEvent::ofKey(Key::Home), KeyEvent::ofKey(Key::Right), key } + testsupport::chars("XY\r"),
        Keys { key } + testsupport::chars("1") + Keys { key } + testsupport::chars("2\r"),
    };
    std::string outcome;
    for (const Keys& probe : probes) {
        TestConsole test;
        TestConsole::inGraphicsMode(test);
        for (const KeyEvent& event : probe)
            test.runtime.typeAhead().push(event);
        outcome += console::LineEditor(test.runtime).readLine() + " / " + std::to_string(test.host.beeps) + "\n";
    }
    return outcome;
}

TEST(KeyDocs, TheReadmeAndTheManualPageNameTheSameControlKeys)
{
    const Aliases readme = readmeAliases();
    EXPECT_GE(readme.size(), 10u);
    EXPECT_EQ(readme, manualAliases());
}

TEST(KeyDocs, EachControlKeyDoesWhatTheKeyItStandsForDoes)
{
    for (const auto& [control, key] : readmeAliases()) {
        const std::optional<KeyEvent> controlKey = keyNamed(control);
        const std::optional<KeyEvent> standsFor = keyNamed(key);
        ASSERT_TRUE(controlKey && standsFor) << control << " is " << key << ": a key the test cannot name";
        EXPECT_EQ(editedWith(*controlKey), editedWith(*standsFor)) << control << " is not " << key;
    }
}

// The keys a browser keeps, as the page's help and the README say what stands in for each in the
// line: "use Insert for Ctrl+R, Ctrl+Right for Ctrl+F, … and End for Ctrl+N".
Aliases standInsIn(const std::string& text)
{
    std::smatch sentence;
    const std::string flat = std::regex_replace(text, std::regex("\\s+"), " ");
    if (!std::regex_search(flat, sentence, std::regex("In the line use ([^;]*);")))
        return {};
    Aliases standIns;
    for (const std::string& item : listOf(sentence[1], std::regex(",|\\s+and\\s+"))) {
        std::smatch pair;
        if (std::regex_match(item, pair, std::regex("(\\S+) for (\\S+)")))
            standIns[pair[2]] = pair[1];
        else
            standIns["(not a pair: " + item + ")"] = "";
    }
    return standIns;
}

TEST(KeyDocs, TheReadmeAndThePageSayTheSameOfWhatStandsInForTheBrowsersKeysAndEachDoesWhatItsKeyDoes)
{
    const Aliases page = standInsIn(contentsOf("host/web/site/index.html"));
    EXPECT_GE(page.size(), 4u);
    EXPECT_EQ(page, standInsIn(contentsOf("README.md")));
    for (const auto& [browserKey, standIn] : page) {
        const std::optional<KeyEvent> kept = keyNamed(browserKey);
        const std::optional<KeyEvent> instead = keyNamed(standIn);
        ASSERT_TRUE(kept && instead) << standIn << " for " << browserKey << ": a key the test cannot name";
        EXPECT_EQ(editedWith(*instead), editedWith(*kept)) << standIn << " does not do what " << browserKey << " does";
    }
}

// The window's break and pause keys: the README's table and the page's help (the same PC keys),
// and what the console makes of each.
std::set<std::string> windowKeysIn(const std::string& text, const std::string& label)
{
    std::smatch found;
    if (!std::regex_search(text, found, std::regex(label)))
        return {};
    std::set<std::string> keys;
    for (const std::string& item : listOf(std::regex_replace(found[1].str(), std::regex("\\([^)]*\\)"), ""),
             std::regex(",|\\bor\\b")))
        keys.insert(item);
    return keys;
}

// A PC key by its name in the documents: "Ctrl+Scroll Lock".
std::optional<console::PcKeyPress> pcKeyNamed(std::string name)
{
    using console::PcKey;
    std::uint8_t modifiers = 0;
    if (name.starts_with("Ctrl+")) {
        modifiers = console::Ctrl;
        name.erase(0, 5);
    }
    static const std::map<std::string, PcKey> keys {
        { "Pause", PcKey::Pause }, { "Scroll Lock", PcKey::ScrollLock }, { "Num Lock", PcKey::NumLock }
    };
    if (const auto known = keys.find(name); known != keys.end())
        return console::PcKeyPress { known->second, modifiers };
    return std::nullopt;
}

TEST(KeyDocs, TheReadmeAndThePageNameTheSameBreakAndPauseKeysAndTheyBreakAndPause)
{
    const std::string readme = contentsOf("README.md");
    const std::string page = contentsOf("host/web/site/index.html");
    const std::set<std::string> breaks = windowKeysIn(readme, "\\n\\| break: [^|]*\\| ([^|]*)\\|");
    const std::set<std::string> pauses = windowKeysIn(readme, "\\n\\| pause until the next key \\| ([^|]*)\\|");
    EXPECT_EQ(windowKeysIn(page, "Break: ([^·]*)·"), breaks);
    EXPECT_EQ(windowKeysIn(page, "pause: ([^·]*)·"), pauses);
    EXPECT_GE(breaks.size(), 2u);
    EXPECT_GE(pauses.size(), 2u);
    for (const auto& [names, event] : { std::pair { breaks, console::InputEvent::breakRequest() },
             std::pair { pauses, console::InputEvent::pauseRequest() } }) {
        for (const std::string& name : names) {
            const std::optional<console::PcKeyPress> press = pcKeyNamed(name);
            ASSERT_TRUE(press) << name << ": a key the test cannot name";
            EXPECT_EQ(console::inputOf(*press), event) << name;
        }
    }
}

} // namespace
