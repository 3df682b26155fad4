#include "console/Drawing.h"

#include "console/Runtime.h"
#include "console/Variables.h"

namespace console {

// Not written yet: the drawing macro.
void Drawing::draw(std::string_view) { }

} // namespace console
