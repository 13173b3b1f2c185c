# The model must run on any x86-64 processor: outside the versions built for
# one instruction set (the *_avx2 and *_avx512 sources and the avx2/avx512f
# clones of the line loops, which run only where the processor has them),
# no code of the model library may hold an AVX instruction.
# Called with -DOBJDUMP=<GNU objdump> -DLIB=<the model library>.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIB} OUTPUT_VARIABLE code RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT code MATCHES "ComputeAtmosphereTerms")
  message(FATAL_ERROR "${OBJDUMP} -d ${LIB} failed")
endif()
# Object and function headers, and AVX instructions, in the order they come.
string(REGEX MATCHALL "\n[A-Za-z0-9_.-]+\\.o:[ ]+file format|\n[0-9a-f]+ <[^>\n]+>:|\tv[a-z0-9]+ |%[yz]mm" tokens "${code}")
set(object "")
set(function "")
foreach(token IN LISTS tokens)
  if(token MATCHES "^\n([A-Za-z0-9_.-]+\\.o):")
    set(object "${CMAKE_MATCH_1}")
  elseif(token MATCHES "^\n[0-9a-f]+ <([^>\n]+)>:")
    set(function "${CMAKE_MATCH_1}")
  elseif(NOT object MATCHES "_avx(2|512)\\.cpp\\.o$" AND NOT function MATCHES "\\.(avx2|avx512f)")
    message(FATAL_ERROR "${function} (${object}) holds an AVX instruction (${token}): "
                        "it runs on processors without AVX")
  endif()
endforeach()
