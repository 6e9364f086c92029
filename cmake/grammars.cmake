# The tree-sitter grammars, fetched from the npm registry at configure time by their pinned
# versions and built into the static library lum_grammars, with their highlight queries
# compiled in (syntax/grammar_table.h). Nothing of them lives in the repository.
#
# The downloaded packages are kept in LUM_GRAMMAR_CACHE (shared by the build folders), so
# that a rebuild or a second build folder needs no network. Debian's libtree-sitter reads
# grammars of ABI 13 and 14; a package whose parser says otherwise stops the configuration.

set(LUM_GRAMMAR_CACHE "${CMAKE_SOURCE_DIR}/build/grammars" CACHE PATH "Where the grammar packages are kept")

# One row each: name; npm package; version; folder of the grammar inside the package; the
# highlight query files (relative to the package), in the order their patterns count; and
# which of two patterns that capture one node wins, as the query was written for: "last"
# (most queries: general patterns first, special ones after) or "first".
# clang-format off
set(lum_grammar_rows
    "python|tree-sitter-python|0.23.6|.|queries/highlights.scm|last"
    "bash|tree-sitter-bash|0.23.3|.|queries/highlights.scm|last"
    "json|tree-sitter-json|0.24.8|.|queries/highlights.scm|first"
    "make|tree-sitter-make|1.1.1|.|queries/highlights.scm|last"
    "yaml|@tree-sitter-grammars/tree-sitter-yaml|0.7.1|.|queries/highlights.scm|last"
    "markdown|@tree-sitter-grammars/tree-sitter-markdown|0.3.2|tree-sitter-markdown|tree-sitter-markdown/queries/highlights.scm|last"
    "c|tree-sitter-c|0.23.6|.|queries/highlights.scm|last"
    "cpp|tree-sitter-cpp|0.23.4|.|@c/queries/highlights.scm,queries/highlights.scm|last"
)
# clang-format on

find_package(PkgConfig REQUIRED)
pkg_check_modules(TREE_SITTER REQUIRED IMPORTED_TARGET tree-sitter)
find_program(LUM_NPM npm)

# Makes sure the package NAME@VERSION lies unpacked in DEST, fetching it once.
function(lum_fetch_grammar package version dest)
    if(EXISTS "${dest}/package.json")
        return()
    endif()
    string(REGEX REPLACE "^@" "" tarball "${package}")
    string(REPLACE "/" "-" tarball "${tarball}")
    set(tarball "${LUM_GRAMMAR_CACHE}/${tarball}-${version}.tgz")
    if(NOT EXISTS "${tarball}")
        if(NOT LUM_NPM)
            message(FATAL_ERROR "npm is needed once to fetch the grammar ${package}@${version}")
        endif()
        file(MAKE_DIRECTORY "${LUM_GRAMMAR_CACHE}")
        message(STATUS "Fetching grammar ${package}@${version}")
        execute_process(COMMAND "${LUM_NPM}" pack --silent "${package}@${version}"
                        WORKING_DIRECTORY "${LUM_GRAMMAR_CACHE}" RESULT_VARIABLE failed OUTPUT_QUIET)
        if(failed OR NOT EXISTS "${tarball}")
            message(FATAL_ERROR "could not fetch the grammar ${package}@${version} from the npm registry")
        endif()
    endif()
    set(unpack "${dest}.unpack")
    file(REMOVE_RECURSE "${unpack}")
    file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${unpack}")
    file(REMOVE_RECURSE "${dest}")
    file(RENAME "${unpack}/package" "${dest}")
    file(REMOVE_RECURSE "${unpack}")
endfunction()

# The query text as a C++ string literal, cut in pieces that every compiler takes.
function(lum_query_literal file out)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" length)
    set(literal "")
    set(offset 0)
    while(offset LESS length)
        string(SUBSTRING "${hex}" ${offset} 4000 piece)
        string(REGEX REPLACE "(..)" "\\\\x\\1" piece "${piece}")
        string(APPEND literal "\n    \"${piece}\"")
        math(EXPR offset "${offset} + 4000")
    endwhile()
    set(${out} "${literal}" PARENT_SCOPE)
endfunction()

set(grammar_root "${CMAKE_BINARY_DIR}/grammars")
set(grammar_sources)
set(grammar_declarations "")
set(grammar_entries "")
foreach(row ${lum_grammar_rows})
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 package)
    list(GET fields 2 version)
    list(GET fields 3 folder)
    list(GET fields 4 queries)
    list(GET fields 5 precedence)
    set(dest "${grammar_root}/${name}-${version}")
    lum_fetch_grammar("${package}" "${version}" "${dest}")
    set(src "${dest}/${folder}/src")
    file(STRINGS "${src}/parser.c" abi REGEX "^#define LANGUAGE_VERSION [0-9]+")
    string(REGEX MATCH "[0-9]+$" abi "${abi}")
    if(abi GREATER 14 OR abi LESS 13)
        message(FATAL_ERROR "the grammar ${package}@${version} has ABI ${abi}; libtree-sitter 0.20 reads 13 and 14")
    endif()
    list(APPEND grammar_sources "${src}/parser.c")
    if(EXISTS "${src}/scanner.c")
        list(APPEND grammar_sources "${src}/scanner.c")
    endif()
    set(text "")
    string(REPLACE "," ";" queries "${queries}")
    foreach(query ${queries})
        if(query MATCHES "^@([a-z]+)/(.*)$")
            # A file of another grammar of the table (C++ reads its own patterns after C's, and the later pattern wins).
            file(GLOB other "${grammar_root}/${CMAKE_MATCH_1}-*")
            set(query "${other}/${CMAKE_MATCH_2}")
        else()
            set(query "${dest}/${query}")
        endif()
        lum_query_literal("${query}" literal)
        string(APPEND text "${literal}")
    endforeach()
    string(APPEND grammar_declarations "const TSLanguage* tree_sitter_${name}();\n")
    if(precedence STREQUAL "first")
        set(first true)
    else()
        set(first false)
    endif()
    string(APPEND grammar_entries
           "    {\"${name}\", \"${package}\", \"${version}\", tree_sitter_${name}, ${first},${text}},\n")
endforeach()

add_library(lum_grammars STATIC ${grammar_sources})
set_target_properties(lum_grammars PROPERTIES LINKER_LANGUAGE C POSITION_INDEPENDENT_CODE ON)
# Generated code of other projects: built optimised and without the project's warnings, and
# without the sanitizers, whose checks would only slow their tables down.
target_compile_options(lum_grammars PRIVATE -w -O2 -fno-sanitize=all)
target_link_libraries(lum_grammars PUBLIC PkgConfig::TREE_SITTER)

configure_file("${CMAKE_SOURCE_DIR}/cmake/grammar_table.cpp.in" "${CMAKE_BINARY_DIR}/generated/grammar_table.cpp" @ONLY)
