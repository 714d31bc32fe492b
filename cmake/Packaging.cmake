# The Debian package of both programs: `cpack` in a build folder writes
# minimization-labs_<version>_<arch>.deb with everything `cmake --install`
# puts under /usr. Its library dependencies are found by dpkg-shlibdeps from
# the executables. The maintainer field may be given on the configure command
# line: -DCPACK_PACKAGE_CONTACT="Name <address>".

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME minimization-labs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
if(NOT DEFINED CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "The contourlab and relieflab developers <maintainers@minimization-labs.example>")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "teaching programs for numerical minimization of functions of two variables")
# The long description under the summary; CPack indents it for the control
# file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Two desktop programs for students who learn numerical minimization by
watching the methods work on a quadratic, a biquadratic and a Rosenbrock
function, with steepest descent, conjugate gradients, Newton, generalized
Newton, Davidon-Fletcher-Powell, the regular simplex and Nelder-Mead.

contourlab steps a method over a map of level lines and lists every step in
a table. relieflab draws the function as an OpenGL surface, adds constraints
through Lagrange multipliers and plays a whole run back step by step. The
command-line runners contourlab-run and relieflab-run run the same methods
without a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (file dialogs, file errors, standard buttons) in the
# Russian window; without them those texts stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)

# The test command builds the package and checks it unpacked in a scratch
# folder; the desktop files exist only with the windows.
if(WITH_GUI)
  add_test(NAME package.deb COMMAND ${PROJECT_SOURCE_DIR}/tools/check-package ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(package.deb PROPERTIES TIMEOUT 600)
endif()
