# zt_check_layer_links(BASE DECLARED LAYER...)
# Refuses, when configuring, a target of a layer (a folder of BASE, the
# layers bottom first) that links a target of a higher layer; DECLARED names
# where the layers are declared, for the message. Targets outside BASE (the
# plug-in's below the tools, GoogleTest, system libraries) are no layer's.
function(zt_check_layer_links base declared)
  set(layers ${ARGN})
  foreach(layer ${layers})
    list(FIND layers ${layer} rank)
    get_property(targets DIRECTORY ${base}/${layer} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      foreach(linked ${links} ${interface})
        if(NOT TARGET ${linked})
          continue()
        endif()
        get_target_property(dir ${linked} SOURCE_DIR)
        cmake_path(RELATIVE_PATH dir BASE_DIRECTORY ${base} OUTPUT_VARIABLE linkedLayer)
        list(FIND layers ${linkedLayer} linkedRank)
        if(linkedRank GREATER rank)
          message(FATAL_ERROR "${target} (${layer}) links ${linked} of the higher layer "
            "${linkedLayer}: a target links targets of its own layer and of the layers below "
            "(${declared}, bottom first); move what it needs down to its layer or below, or "
            "the target up")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
