/// Keeps every source file from compiling the whole of fmt::sprintf anew, which takes seconds each
/// time. It is part of the precompiled headers; nothing else needs to include it.
#pragma once

#include <fmt/printf.h>

// The function is a detail of the library, so other versions go without the short cut.
#if FMT_VERSION / 10000 == 9
extern template void fmt::detail::vprintf(fmt::detail::buffer<char>&, fmt::string_view,
                                          fmt::printf_args);
#endif
