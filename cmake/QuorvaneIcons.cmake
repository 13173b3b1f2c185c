# quorvane_add_program_icon(<target> <name>)
# Gives <target> the PNGs of data/icons/hicolor/*/apps/<name>.png as Qt
# resources under ":/icons/<name>/", where qv::programIcon(<name>) finds them.
function(quorvane_add_program_icon target name)
  set(_base ${PROJECT_SOURCE_DIR}/data/icons/hicolor)
  file(GLOB _pngs CONFIGURE_DEPENDS ${_base}/*/apps/${name}.png)
  if(NOT _pngs)
    message(FATAL_ERROR "No PNG icons named ${name} under ${_base}")
  endif()
  qt_add_resources(${target} "${name}_icon" PREFIX "/icons/${name}" BASE ${_base} FILES ${_pngs})
endfunction()
