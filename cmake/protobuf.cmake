# orbitra_proto(TARGET target PROTO file NAMESPACE namespace DESCRIPTION variable)
#
# Compiles a schema file with protoc at build time into the build tree, beside where the file sits
# below src/ (src/a/b/x.proto gives the header "a/b/x.pb.h"), and adds the generated code to the
# target. The classes are generated for the runtime's lite part: they encode, decode, merge and size
# themselves and carry no description, so that loading the program parses no description (the full
# runtime parses every generated file's description, and its own, before the entry point). The
# file's own folder is the import path, so the file's bare name ("x.proto") is its path. The file's
# description, with the JSON names of its fields, is embedded gzip-compressed as
# `const std::string_view <namespace>::<variable>`; the message set registers it with its own
# registry (serverlibs/proto/registry.h).
function(orbitra_proto)
  cmake_parse_arguments(ARG "" "TARGET;PROTO;NAMESPACE;DESCRIPTION" "" ${ARGN})
  orbitra_embed_tool()
  get_filename_component(proto ${ARG_PROTO} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  get_filename_component(proto_dir ${proto} DIRECTORY)
  get_filename_component(stem ${proto} NAME_WE)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${proto_dir})
  set(out_dir ${CMAKE_BINARY_DIR}/generated/${folder})
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${out_dir}/${stem}.pb.cc ${out_dir}/${stem}.pb.h
    COMMAND protobuf::protoc --proto_path=${proto_dir} --cpp_out=lite:${out_dir} ${proto}
    DEPENDS ${proto} protobuf::protoc
    COMMENT "Compiling ${folder}/${stem}.proto"
    VERBATIM)
  # protoc writes a descriptor set: one record of field 1 around the file's description. The
  # description itself is what is embedded.
  add_custom_command(
    OUTPUT ${out_dir}/${stem}_description.cc
    COMMAND protobuf::protoc --proto_path=${proto_dir} --descriptor_set_out=${out_dir}/${stem}.desc
            ${proto}
    COMMAND orbitra_embed --bytes --unwrap ${out_dir}/${stem}_description.cc ${ARG_NAMESPACE}
            ${ARG_DESCRIPTION} ${out_dir}/${stem}.desc
    DEPENDS ${proto} protobuf::protoc orbitra_embed
    COMMENT "Embedding the description of ${folder}/${stem}.proto"
    VERBATIM)
  set(generated ${out_dir}/${stem}.pb.cc ${out_dir}/${stem}_description.cc)
  set_source_files_properties(${generated} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # protoc's own names (`_Foo_default_instance_`) are reserved ones.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set_source_files_properties(${generated} PROPERTIES COMPILE_OPTIONS -Wno-reserved-identifier)
  endif()
  target_sources(${ARG_TARGET} PRIVATE ${generated})
endfunction()
