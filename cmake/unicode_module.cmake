# kinrel-unicode.so: the ICU functions of the GEDCOM import in a module that kinrel loads only
# when a text needs them, so that no other run of the program pays for loading ICU. It is
# looked for in the build tree by a program inside it, else in ${CMAKE_INSTALL_FULL_LIBDIR}/kinrel,
# where cmake --install and the package put it.
add_library(kinrel-unicode MODULE ${CMAKE_SOURCE_DIR}/src/unicode/icu_unicode_functions.cpp)
set_target_properties(kinrel-unicode PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                                                VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kinrel-unicode PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kinrel-unicode PRIVATE PkgConfig::ICU)

# Loaded only from the absolute directory the installation puts it in, or, for a program inside
# this build tree (kinrel, the test programs), from the build tree.
target_compile_definitions(kr_gedcom PRIVATE KR_UNICODE_MODULE="kinrel-unicode.so"
                           KR_UNICODE_MODULE_DIR="${CMAKE_INSTALL_FULL_LIBDIR}/kinrel"
                           KR_BUILD_TREE="${CMAKE_BINARY_DIR}")
# The gedcom subsystem uses the library's UTF-8 macros, which need no library at run time.
target_include_directories(kr_gedcom PRIVATE ${ICU_INCLUDE_DIRS})
