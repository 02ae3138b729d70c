/*
 * Emits the one instance of vprintf that the header declares extern.
 */
#include "base/printf_instance.h"

#if FMT_VERSION / 10000 == 9
template void fmt::detail::vprintf(fmt::detail::buffer<char>&, fmt::string_view, fmt::printf_args);
#endif
