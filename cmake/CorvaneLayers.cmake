# SPDX-License-Identifier: MIT
# The layers' include roots. Every library is found as "<folder>/<header>.h", but each one
# exports only its own folder: a layer sees its own headers and those of the libraries it links,
# so an upward include (the model reaching for a view header) does not compile.
#
# The sources stay where they are. Each target gets a root of its own in the build tree holding
# one folder named as its headers are spelt, with a link to each header of the target's source
# folder and nothing else: no sources, and no subfolder (the view does not see view/qt).

# corvane_include_root(<target> <prefix> [<folder>]): exports the headers of <folder> (the
# current source folder unless given) as "<prefix>/<name>.h", PUBLIC.
function(corvane_include_root target prefix)
  if(ARGC GREATER 2)
    set(folder ${ARGV2})
  else()
    set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  set(staging ${root}/${prefix})

  # A header added or removed later reconfigures the build, so the links follow the folder.
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  if(NOT headers)
    message(FATAL_ERROR "corvane_include_root(${target}): no headers in ${folder}")
  endif()

  # Links of headers gone since the last run go; unlinking never touches the header itself.
  file(GLOB old ${staging}/*)
  if(old)
    file(REMOVE ${old})
  endif()
  file(MAKE_DIRECTORY ${staging})
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${staging}/${name} SYMBOLIC)
  endforeach()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
