# The Zirvane package: find_package(Zirvane) gives the target Zirvane::engine,
# the static engine library with its public header <zirvane/zirvane.h>.
include(CMakeFindDependencyMacro)
find_dependency(PNG)
find_dependency(ZLIB)
find_dependency(Threads)
include(${CMAKE_CURRENT_LIST_DIR}/ZirvaneTargets.cmake)
