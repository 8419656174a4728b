# The data files the program reads at run time (help pages, report
# templates): copied into the build's share/assegni/FOLDER, where the
# executables of the build tree find them, and installed into
# share/assegni/FOLDER beside bin/. The build tree is known by the marker file
# at its top (src/shell/DataFiles.cpp), never by a path compiled in, so that
# the installed programs hold no trace of the folder they were built in.
file(WRITE ${PROJECT_BINARY_DIR}/assegni-build-tree
     "The executables below this folder read their data files from share/assegni here.\n")
function(assegni_data_files folder)
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${PROJECT_BINARY_DIR}/share/assegni/${folder}/${name} COPYONLY)
  endforeach()
  install(FILES ${ARGN} DESTINATION ${CMAKE_INSTALL_DATADIR}/assegni/${folder})
endfunction()
