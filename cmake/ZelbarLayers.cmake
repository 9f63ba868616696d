# One static library per layer, each compiled against a view of the source
# tree that holds only its own folders and those of the layers it uses, so an
# include of a layer it may not use fails to compile ("No such file"), not
# just to link. A layer can only use layers declared before it, which keeps
# the graph free of cycles by construction.
#
# zelbar_layer(<target> FOLDERS <src folders...> [USES <layer targets...>]
#              [LINKS <other libraries...>] [INTERFACE])
function(zelbar_layer target)
  cmake_parse_arguments(L "INTERFACE" "" "FOLDERS;USES;LINKS" ${ARGN})
  set(folders ${L_FOLDERS})
  foreach(used ${L_USES})
    get_property(known GLOBAL PROPERTY ZELBAR_LAYER_FOLDERS_${used} SET)
    if(NOT known)
      message(FATAL_ERROR "layer ${target} uses ${used}, which is not a layer declared before it")
    endif()
    get_property(used_folders GLOBAL PROPERTY ZELBAR_LAYER_FOLDERS_${used})
    list(APPEND folders ${used_folders})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY ZELBAR_LAYER_FOLDERS_${target} ${folders})
  set_property(GLOBAL APPEND PROPERTY ZELBAR_LAYERS ${target})

  set(view ${CMAKE_BINARY_DIR}/layer-views/${target})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(folder ${folders})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  set_property(GLOBAL PROPERTY ZELBAR_LAYER_VIEW_${target} ${view})

  if(L_INTERFACE)
    target_link_libraries(${target} INTERFACE ${L_USES} ${L_LINKS})
  else()
    target_include_directories(${target} PRIVATE ${view})
    target_link_libraries(${target} PUBLIC ${L_USES} ${L_LINKS})
  endif()
endfunction()
