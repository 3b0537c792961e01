# Runs after CPack has made the packages. CMake 3.25 writes the debug symbols
# package's md5sums with the absolute paths of its staging folder, and leaves
# it without the documentation folder Debian asks of every package; debhelper's
# own debug packages point theirs at the main package's, as done here.
foreach(file IN LISTS CPACK_PACKAGE_FILES)
  if(NOT file MATCHES "-dbgsym_.*\\.ddeb$")
    continue()
  endif()
  get_filename_component(name ${file} NAME)
  string(REGEX REPLACE "_.*" "" package ${name})
  string(REGEX REPLACE "-dbgsym$" "" main_package ${package})
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/fix-${package})
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${file} ${tree} COMMAND_ERROR_IS_FATAL ANY)

  file(STRINGS ${tree}/DEBIAN/md5sums lines)
  set(fixed "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^([0-9a-f]+)  .*/(usr/lib/debug/.*)$" "\\1  \\2" line "${line}")
    string(APPEND fixed "${line}\n")
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${fixed}")

  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${main_package} ${tree}/usr/share/doc/${package} SYMBOLIC)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b ${tree} ${file}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
  message(STATUS "Repaired ${name}")
endforeach()
