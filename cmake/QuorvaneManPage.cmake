# Writes the man page of quorvane-cli from the program's own help texts, so
# that it always lists the options the program takes: help2man makes the
# page from --help and --version, and the help of every command becomes a
# section COMMANDS through an include file. Run as a script:
#   cmake -DCLI=<quorvane-cli> -DHELP2MAN=<help2man> -DGZIP=<gzip> -DOUT=<page.1.gz> -P QuorvaneManPage.cmake
foreach(v CLI HELP2MAN GZIP OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "QuorvaneManPage.cmake needs -D${v}=...")
  endif()
endforeach()
get_filename_component(_dir "${OUT}" DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" _page "${OUT}")
set(_include "${_page}.include")

# roff text of a help: backslashes escaped, and a line that starts with a
# dot or a quote kept as text, between .nf and .fi so that the columns stay.
function(_roff_block text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

set(_text "[COMMANDS]\n")
foreach(command point sweep grid path slant dispersion annex2)
  execute_process(COMMAND "${CLI}" ${command} --help OUTPUT_VARIABLE _help RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${command} --help failed")
  endif()
  _roff_block("${_help}" _block)
  string(APPEND _text ".SS \"quorvane-cli ${command}\"\n${_block}")
endforeach()
foreach(command slant dispersion)
  execute_process(COMMAND "${CLI}" ${command} frequencies --help OUTPUT_VARIABLE _help RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${command} frequencies --help failed")
  endif()
  _roff_block("${_help}" _block)
  string(APPEND _text ".SS \"quorvane-cli ${command} ... frequencies\"\n${_block}")
endforeach()
string(APPEND _text "[SEE ALSO]\n/usr/share/doc/quorvane/README.md (the section \"Command line\"): the names of the\n"
                    "columns, the exit statuses and examples.\n")
file(WRITE "${_include}" "${_text}")

execute_process(
  COMMAND "${HELP2MAN}" --no-info --no-discard-stderr
          "--name=specific attenuation of the atmospheric gases (ITU-R P.676 Annex 1)"
          "--include=${_include}" "--output=${_page}" "${CLI}"
  RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${CLI}")
endif()
execute_process(COMMAND "${GZIP}" -9 -n -f "${_page}" RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${_page}")
endif()
