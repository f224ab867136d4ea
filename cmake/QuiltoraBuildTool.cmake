# quiltora_build_tool(<target>): builds the target optimised and without sanitizers. Build tools (the
# asset generator and what it links) stay fast, and leaks inside GLib's and fontconfig's caches cannot
# fail a build.
function(quiltora_build_tool target)
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${target} ${property})
    if(options)
      list(FILTER options EXCLUDE REGEX "^-fsanitize|^-fno-sanitize|^-O")
      set_target_properties(${target} PROPERTIES ${property} "${options}")
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE -O2)
endfunction()
