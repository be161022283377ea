# Script (cmake -P): compiles one header per probe with one library's include path.
#   -DCOMPILER=c++ -DINCLUDES=a,b -DDEFINES=X,Y=1 -DOWN=room/header.h -DFORBIDDEN=other/h.h,...
#   -DWORK=folder for the probes
# OWN must compile; each FORBIDDEN header must be missing from the path. Fails naming every breach.
string(REPLACE "," ";" includes "${INCLUDES}")
string(REPLACE "," ";" defines "${DEFINES}")
string(REPLACE "," ";" forbidden "${FORBIDDEN}")
set(flags -std=c++17 -fsyntax-only)
foreach(folder IN LISTS includes)
  list(APPEND flags -I${folder})
endforeach()
foreach(define IN LISTS defines)
  list(APPEND flags -D${define})
endforeach()
file(MAKE_DIRECTORY ${WORK})

# probe(HEADER RESULT OUTPUT): compiles a source that includes HEADER.
function(probe header result output)
  string(MAKE_C_IDENTIFIER "${header}" name)
  set(source ${WORK}/${name}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${source} RESULT_VARIABLE code
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

probe(${OWN} code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the control probe of ${OWN} does not compile:\n${out}")
endif()
set(breaches "")
foreach(header IN LISTS forbidden)
  probe(${header} code out)
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${header}")
  if(code EQUAL 0 OR NOT out MATCHES "${pattern}: No such file or directory")
    string(APPEND breaches "  ${header}\n")
  endif()
endforeach()
if(breaches)
  message(FATAL_ERROR "its include path reaches headers of rooms above or beside it:\n${breaches}")
endif()
list(LENGTH forbidden count)
message(STATUS "${OWN} compiles; none of the ${count} walled-off rooms' headers is found")
