# kinrel-pdf.so: the typesetting of a printed report as PDF (Cairo, Pango and what they bring) in
# a module that kinrel loads only when it makes a PDF, so that no other run of the program pays
# for loading those libraries. Looked for as kinrel-unicode.so is (cmake/unicode_module.cmake).
add_library(kinrel-pdf MODULE ${CMAKE_SOURCE_DIR}/src/typesetting/pdf_typesetting.cpp)
set_target_properties(kinrel-pdf PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                                            VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kinrel-pdf PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kinrel-pdf PRIVATE PkgConfig::PANGOCAIRO fmt::fmt)
target_compile_definitions(kr_formats PRIVATE KR_PDF_MODULE="kinrel-pdf.so"
                           KR_PDF_MODULE_DIR="${CMAKE_INSTALL_FULL_LIBDIR}/kinrel"
                           KR_BUILD_TREE="${CMAKE_BINARY_DIR}")
