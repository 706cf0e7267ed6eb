# Every library comes from a Debian package installed by scripts/install-deps.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)
find_package(box2d REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image SDL2_mixer)
# libmicrohttpd serves the local publishing backend: epoll threads and per-connection limits.
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)
# libpq lets the backend keep its events in PostgreSQL, for many collectors on one database.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

if(JG_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # cpp-httplib runs the small servers and clients of the tests.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(JG_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
