/*
 * Ends the program by throwing ProgramEnd, or through std::exit in builds without exceptions.
 */
#include "console/Host.h"

#include "console/RuntimeError.h"

#include <cstdlib>

namespace console {

void Host::exitProgram(int exitStatus)
{
#if defined(__cpp_exceptions)
    throw ProgramEnd { exitStatus };
#else
    std::exit(exitStatus);
#endif
}

} // namespace console
