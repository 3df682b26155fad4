/*
 * Turns variables into three-byte macro references and back. The table holds addresses, not
 * values, so a variable must stay in place while a macro can still name it. Entries are only ever
 * appended, which keeps indexes already handed out valid.
 */
#include "console/Variables.h"

#include <algorithm>

namespace console {

std::string Variables::stringRef(const std::string& variable)
{
    return referenceTo(&variable);
}

std::string Variables::numberRef(const float& variable)
{
    return referenceTo(&variable);
}

std::string Variables::referenceTo(Entry entry)
{
    // A variable seen before keeps its index, so building the same macro repeatedly does not grow
    // the table.
    auto found = std::find(m_entries.begin(), m_entries.end(), entry);
    if (found == m_entries.end())
        found = m_entries.insert(m_entries.end(), entry);
    const auto index = static_cast<std::uint16_t>(found - m_entries.begin());
    // Index 300 gives the bytes 0, 44, 1.
    return { '\0', static_cast<char>(index & 0xFF), static_cast<char>(index >> 8) };
}

Variables::Referenced Variables::referencedText(std::string_view macro, std::size_t& position, int depth) const
{
    const Lookup lookup = resolve(macro, position);
    if (std::holds_alternative<Malformed>(lookup))
        return ErrorKind::IllegalFunctionCall;
    if (std::holds_alternative<NotAString>(lookup))
        return ErrorKind::TypeMismatch;
    // Depth 31 still passes; 32 stops a text that runs itself.
    if (depth >= deepestReference)
        return ErrorKind::IllegalFunctionCall;
    return std::get<const std::string*>(lookup);
}

Variables::Lookup Variables::resolve(std::string_view macro, std::size_t& position) const
{
    if (macro.size() < position + 3 || macro[position] != '\0')
        return Malformed {};
    // Without the unsigned casts, bytes from 0x80 up would sign-extend where char is signed.
    const auto index = static_cast<std::size_t>(static_cast<std::uint8_t>(macro[position + 1]))
        | static_cast<std::size_t>(static_cast<std::uint8_t>(macro[position + 2])) << 8;
    if (index >= m_entries.size())
        return Malformed {};
    position += 3;
    if (const auto* text = std::get_if<const std::string*>(&m_entries[index]))
        return *text;
    return NotAString {};
}

} // namespace console
