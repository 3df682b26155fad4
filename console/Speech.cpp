#include "console/Speech.h"

#include "console/Utf8.h"

#include <algorithm>
#include <vector>

namespace console {

namespace {

// The box glyphs of the frames, the block glyphs, and ≡ and ≈, which the game draws frames and
// underlines with.
bool frameCharacter(char32_t character)
{
    return (character >= U'\u2500' && character <= U'\u259F') || character == U'\u2261' || character == U'\u2248';
}

// Signs that a rule is drawn with, when three or more of them stand together.
bool ruleSign(char32_t character) { return std::u32string_view(U"-*=_~#").find(character) != std::u32string_view::npos; }

// Signs that close a banner on both its ends: "-Ihr kleiner Freund ...-".
bool bannerSign(char32_t character) { return character == U'-' || character == U'*' || character == U'|'; }

bool wordCharacter(char32_t character)
{
    return (character >= U'0' && character <= U'9') || (character >= U'A' && character <= U'Z')
        || (character >= U'a' && character <= U'z') || (character >= 0xC0 && !frameCharacter(character));
}

std::u32string decoded(std::string_view text)
{
    std::u32string characters;
    while (!text.empty()) {
        const Utf8Character next = decodeUtf8(text);
        if (next.status == Utf8Character::Status::Decoded)
            characters += next.character;
        text.remove_prefix(std::max<std::size_t>(next.length, 1));
    }
    return characters;
}

void blankRules(std::u32string& characters)
{
    for (std::size_t start = 0; start < characters.size();) {
        std::size_t end = start + 1;
        while (end < characters.size() && characters[end] == characters[start])
            ++end;
        if (ruleSign(characters[start]) && end - start >= 3)
            std::fill(characters.begin() + static_cast<std::ptrdiff_t>(start), characters.begin() + static_cast<std::ptrdiff_t>(end), U' ');
        start = end;
    }
}

// The words with one blank between each two, none at the ends.
std::u32string runTogether(const std::u32string& characters)
{
    std::u32string words;
    for (char32_t character : characters) {
        if (character != U' ' || (!words.empty() && words.back() != U' '))
            words += character;
    }
    while (!words.empty() && words.back() == U' ')
        words.pop_back();
    return words;
}

std::u32string withoutBanner(std::u32string words)
{
    if (words.size() > 2 && words.front() == words.back() && bannerSign(words.front()))
        return runTogether(words.substr(1, words.size() - 2));
    return words;
}

// A row that ends in a word or a comma goes on in the next: "... der Spieler (Sie) haben".
bool sentenceGoesOn(std::string_view words)
{
    if (words.empty())
        return false;
    const unsigned char last = static_cast<unsigned char>(words.back());
    return last == ',' || last >= 0x80 || (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z');
}

} // namespace

std::string spokenText(std::string_view text)
{
    std::u32string characters = decoded(text);
    std::replace_if(characters.begin(), characters.end(), frameCharacter, U' ');
    blankRules(characters);
    const std::u32string words = withoutBanner(runTogether(characters));
    std::string spoken;
    if (std::none_of(words.begin(), words.end(), wordCharacter))
        return spoken;
    for (char32_t character : words)
        appendUtf8(spoken, character);
    return spoken;
}

Speech::Speech(Speaker& speaker)
    : m_speaker(speaker)
{
}

void Speech::line(std::string_view text)
{
    if (const auto said = std::find_if(m_shown.begin(), m_shown.end(), [text](const std::string& shown) { return text.starts_with(shown); });
        said != m_shown.end()) {
        text.remove_prefix(said->size());
        m_shown.erase(said);
        if (text.empty()) {
            m_afterPrompt = false;
            return;
        }
    }
    if (m_afterPrompt) {
        m_afterPrompt = false;
        if (const std::string typed = spokenText(text); !typed.empty())
            m_speaker.say(typed);
        return;
    }
    continueSentence(spokenText(text));
}

void Speech::prompt(std::string_view text)
{
    sayPending();
    m_shown.clear();
    m_afterPrompt = true;
    m_speaker.ask(spokenText(text));
}

void Speech::written(std::string_view text)
{
    sayPending();
    if (const std::string words = spokenText(text); !words.empty())
        m_speaker.say(words);
}

// A row shown as it waited, and again when it was ended before its line came, is said once.
void Speech::shown(std::string_view text)
{
    if (std::find(m_shown.begin(), m_shown.end(), text) != m_shown.end())
        return;
    sayPending();
    if (const std::string words = spokenText(text); !words.empty())
        m_speaker.say(words);
    if (!text.empty())
        m_shown.emplace_back(text);
}

void Speech::pageBreak()
{
    sayPending();
    m_afterPrompt = false;
    m_shown.clear();
}

// An empty row ends a sentence, as the end of a page does.
void Speech::continueSentence(const std::string& words)
{
    if (words.empty()) {
        sayPending();
        return;
    }
    if (!m_pending.empty())
        m_pending += ' ';
    m_pending += words;
    if (!sentenceGoesOn(words))
        sayPending();
}

void Speech::sayPending()
{
    if (m_pending.empty())
        return;
    m_speaker.say(m_pending);
    m_pending.clear();
}

} // namespace console
