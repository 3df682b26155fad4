#include "host/window/Xlib.h"

#include <dlfcn.h>

namespace host {

void* xlibSymbol(const char* name)
{
    static void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return library ? dlsym(library, name) : nullptr;
}

} // namespace host
