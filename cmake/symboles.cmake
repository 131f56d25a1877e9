# The browser's symbols, drawn at build time (tools/symboles) and compiled into the program as a
# resource laid out as an icon theme: the interface shows them without an SVG renderer.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
find_program(GLIB_COMPILE_RESOURCES glib-compile-resources REQUIRED)
add_executable(sorvenia_dessiner_symboles ${CMAKE_SOURCE_DIR}/tools/symboles/dessiner_symboles.cpp)
target_link_libraries(sorvenia_dessiner_symboles PRIVATE PkgConfig::CAIRO)
set(SYMBOLES ${CMAKE_BINARY_DIR}/genere/symboles)
add_custom_command(OUTPUT ${SYMBOLES}/symboles.gresource.xml
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SYMBOLES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SYMBOLES}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:sorvenia_dessiner_symboles> ${SYMBOLES}
  DEPENDS sorvenia_dessiner_symboles
  COMMENT "Drawing the browser's symbols")
add_custom_command(OUTPUT ${SYMBOLES}/symboles.c
  COMMAND ${GLIB_COMPILE_RESOURCES} --sourcedir=${SYMBOLES} --generate-source --c-name=sorvenia_symboles
          --target=${SYMBOLES}/symboles.c ${SYMBOLES}/symboles.gresource.xml
  DEPENDS ${SYMBOLES}/symboles.gresource.xml
  COMMENT "Compiling the symbols into a resource")
# The generated file holds the images as one long string literal.
set_source_files_properties(${SYMBOLES}/symboles.c PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)
