# The libraries the engine links, for the WebAssembly build. The toolchain's sysroot holds none of
# them: the header-only JSON and vector libraries come from the host's headers (only their own
# folders, so no host C library header can leak in), SQLite from its amalgamation compiled here
# (tools/bootstrap-web fetches it), and the same target names as the desktop build.
set(TRACKSIDE_SQLITE_DIR "${PROJECT_SOURCE_DIR}/build-web-deps/sqlite" CACHE PATH
    "Folder with SQLite's amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS "${TRACKSIDE_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "No sqlite3.c in ${TRACKSIDE_SQLITE_DIR}: run tools/bootstrap-web")
endif()

set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(library nlohmann glm)
  if(NOT EXISTS "${host_headers}/${library}")
    file(CREATE_LINK "/usr/include/${library}" "${host_headers}/${library}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${host_headers}")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${host_headers}")

enable_language(C)
add_library(trackside_sqlite STATIC "${TRACKSIDE_SQLITE_DIR}/sqlite3.c")
target_include_directories(trackside_sqlite SYSTEM PUBLIC "${TRACKSIDE_SQLITE_DIR}")
# Not our code: its warnings are not ours to fix. One thread, no extensions loaded at run time,
# and none of the features the store never calls (JSON, UTF-16, tracing, progress callbacks,
# shared cache, deprecated calls, date and time functions, blob streams, and the planner's
# automatic indexes and table copies, which its one-key lookups never need), so the page does not
# download them.
target_compile_options(trackside_sqlite PRIVATE -w)
target_compile_definitions(
  trackside_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0
  SQLITE_OMIT_JSON SQLITE_OMIT_UTF16 SQLITE_OMIT_TRACE SQLITE_OMIT_PROGRESS_CALLBACK
  SQLITE_OMIT_SHARED_CACHE SQLITE_OMIT_DEPRECATED SQLITE_OMIT_COMPLETE SQLITE_OMIT_GET_TABLE
  SQLITE_OMIT_COMPILEOPTION_DIAGS SQLITE_OMIT_TCL_VARIABLE SQLITE_OMIT_DECLTYPE
  SQLITE_OMIT_AUTHORIZATION SQLITE_MAX_EXPR_DEPTH=0 SQLITE_LIKE_DOESNT_MATCH_BLOBS
  SQLITE_OMIT_DATETIME_FUNCS SQLITE_OMIT_INCRBLOB SQLITE_OMIT_AUTOMATIC_INDEX SQLITE_OMIT_XFER_OPT)
add_library(SQLite::SQLite3 ALIAS trackside_sqlite)

# The game's error paths (JSON parsing among them) use exceptions, which the toolchain leaves off
# unless asked: WebAssembly's own (every browser since 2022 has them), not the toolchain's
# emulation, which sends every call that may throw out through JavaScript and back: a larger
# program, and a slower one.
add_compile_options(-fwasm-exceptions)
# Its libc++ has coroutines only as <experimental/coroutine> (platform/core/Coroutine.h), which
# clang 14 warns will go; it is all this toolchain has.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# Optimised across the whole program at the link, where a function only one place calls melts into
# it: 13 KB less for the page to download, gzipped, for a link that takes a minute or two longer.
add_compile_options(-flto)
add_link_options(-flto)

# The toolchain's JavaScript optimizer needs Debian's acorn, which sits where Debian keeps its Node
# modules; a Node from elsewhere does not look there.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
