/*
 * Collects messages in one string, each ended by a newline, until writeTo empties it.
 */
#include "host/shared/LeftMessages.h"

#include "host/shared/WriteAll.h"

namespace host {

void LeftMessages::add(std::string_view text)
{
    m_texts.append(text);
    m_texts += '\n';
}

void LeftMessages::writeTo(int output)
{
    writeAll(output, m_texts);
    m_texts.clear();
}

} // namespace host
