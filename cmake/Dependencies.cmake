# The outside libraries. scripts/packages.txt names the Debian packages that hold them.

find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Network Svg)
