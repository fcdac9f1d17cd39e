# The program's layers as libraries, from the ground up. Each layer's sources
# see only the folders of their own layer and of the layers below it: its
# include directory holds links to just those folders, so an include that
# runs up a floor does not compile. Used by the main build and the fuzz build.
#   orvanta_system    platform/ without devices: paths, the in-memory screen, code page, font
#   orvanta_platform  platform/ devices: machines, input scripts, PNG; SDL and libpng stay inside
#   orvanta_model     model/: the Workspace record, vector store, matrices, number texts (standard library only)
#   orvanta_cores     vectors/ files/ view/ print/ diffraction/ lattice/ symmetry/ quasi/: drawing-free commands; the CIF API and cairo inside
#   orvanta_widgets   widgets/: buttons, menus, entries, notes (no cores)
#   orvanta_ui        shell/: screens, dialogs and the commands that ask, run and show
set(ORVANTA_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
cmake_path(NORMAL_PATH ORVANTA_ROOT)
set(ORVANTA_CORE_FOLDERS vectors files view print diffraction lattice symmetry quasi)

# The CIF API (Debian libcif-dev) reads CIFs for files/; only the cores see it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBCIF REQUIRED IMPORTED_TARGET libcif)
# cairo draws the figures (PDF, PNG) for print/; only the cores see it.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# Structure factors share their reflections among the cores.
find_package(Threads REQUIRED)

# target's sources may include "FOLDER/..." for each folder named.
function(orvanta_layer_sees target)
  set(dir "${CMAKE_BINARY_DIR}/layers/${target}")
  file(MAKE_DIRECTORY "${dir}")
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK "${ORVANTA_ROOT}/${folder}" "${dir}/${folder}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC "${dir}")
endfunction()

function(orvanta_sources var)
  set(found)
  foreach(folder IN LISTS ARGN)
    file(GLOB sources CONFIGURE_DEPENDS "${ORVANTA_ROOT}/${folder}/*.cpp")
    list(APPEND found ${sources})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# The layers up to the cores (what the readers' fuzz targets need).
set(ORVANTA_SYSTEM_SOURCES platform/paths.cpp platform/working_folder.cpp platform/memory.cpp platform/graphics.cpp platform/cp437.cpp platform/font8x8.cpp)
list(TRANSFORM ORVANTA_SYSTEM_SOURCES PREPEND "${ORVANTA_ROOT}/")
add_library(orvanta_system STATIC ${ORVANTA_SYSTEM_SOURCES})
orvanta_layer_sees(orvanta_system platform)

orvanta_sources(ORVANTA_MODEL_SOURCES model)
add_library(orvanta_model STATIC ${ORVANTA_MODEL_SOURCES})
orvanta_layer_sees(orvanta_model model)

orvanta_sources(ORVANTA_CORES_SOURCES ${ORVANTA_CORE_FOLDERS})
add_library(orvanta_cores STATIC ${ORVANTA_CORES_SOURCES})
orvanta_layer_sees(orvanta_cores ${ORVANTA_CORE_FOLDERS} model platform)
target_link_libraries(orvanta_cores PUBLIC orvanta_model orvanta_system Threads::Threads PRIVATE PkgConfig::LIBCIF PkgConfig::CAIRO)

# The screen: devices, widgets and the shell (not in the fuzz build).
function(orvanta_screen_layers)
  orvanta_sources(platform_sources platform)
  list(REMOVE_ITEM platform_sources ${ORVANTA_SYSTEM_SOURCES})
  add_library(orvanta_platform STATIC ${platform_sources})
  orvanta_layer_sees(orvanta_platform platform)
  target_link_libraries(orvanta_platform PUBLIC orvanta_system PRIVATE PNG::PNG PkgConfig::SDL2)

  orvanta_sources(widgets_sources widgets)
  add_library(orvanta_widgets STATIC ${widgets_sources})
  orvanta_layer_sees(orvanta_widgets widgets model platform)
  target_link_libraries(orvanta_widgets PUBLIC orvanta_model orvanta_platform)

  orvanta_sources(shell_sources shell)
  add_library(orvanta_ui STATIC ${shell_sources})
  orvanta_layer_sees(orvanta_ui shell widgets ${ORVANTA_CORE_FOLDERS} model platform)
  target_link_libraries(orvanta_ui PUBLIC orvanta_cores orvanta_widgets)
endfunction()
