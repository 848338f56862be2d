# Warning flags for our own targets only; third-party headers come in as SYSTEM.
add_library(quorax_warnings INTERFACE)
target_compile_options(quorax_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
