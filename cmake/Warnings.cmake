# The warnings every target is built with: link molventarik_warnings PRIVATE.
add_library(molventarik_warnings INTERFACE)
target_compile_options(molventarik_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
                       $<$<BOOL:${MOLVENTARIK_WERROR}>:-Werror>)
# GCC 12 warns falsely about std::string concatenation at -O2 (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(molventarik_warnings INTERFACE -Wno-restrict)
endif()
if((MOLVENTARIK_SANITIZE OR MOLVENTARIK_TSAN) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The sanitizers' checks make GCC see uninitialised values in the standard library's own
  # code (std::regex, std::function) that are not there.
  target_compile_options(molventarik_warnings INTERFACE -Wno-maybe-uninitialized)
endif()
