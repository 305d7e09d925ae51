# kinrel-unicode.so: the ICU functions of the GEDCOM import in a module that kinrel loads only
# when a text needs them, so that no other run of the program pays for loading ICU. It is
# looked for beside the program (the build tree), else in ${CMAKE_INSTALL_LIBDIR}/kinrel as
# reached from ${CMAKE_INSTALL_BINDIR}, where cmake --install and the package put it.
add_library(kinrel-unicode MODULE ${CMAKE_SOURCE_DIR}/src/unicode/icu_unicode_functions.cpp)
set_target_properties(kinrel-unicode PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                                                VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kinrel-unicode PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kinrel-unicode PRIVATE PkgConfig::ICU)

file(RELATIVE_PATH unicode_module_from_bindir ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/kinrel)
target_compile_definitions(kr_gedcom PRIVATE KR_UNICODE_MODULE="kinrel-unicode.so"
                           KR_UNICODE_MODULE_FROM_BINDIR="${unicode_module_from_bindir}")
# The gedcom subsystem uses the library's UTF-8 macros, which need no library at run time.
target_include_directories(kr_gedcom PRIVATE ${ICU_INCLUDE_DIRS})
