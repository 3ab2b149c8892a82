# The message ids and both message tables are generated from res/messages.txt at build time.
# Targets that use an output depend on launcher_messages, which holds the rule.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(LAUNCHER_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(LAUNCHER_MESSAGES_RC ${LAUNCHER_GENERATED_DIR}/messages.rc)
set(LAUNCHER_MESSAGES_CPP ${LAUNCHER_GENERATED_DIR}/message_table.cpp)
set(LAUNCHER_MESSAGE_IDS ${LAUNCHER_GENERATED_DIR}/core/message_ids.h)
add_custom_command(
  OUTPUT ${LAUNCHER_MESSAGES_RC} ${LAUNCHER_MESSAGES_CPP} ${LAUNCHER_MESSAGE_IDS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LAUNCHER_GENERATED_DIR}/core
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_messages.py
          ${CMAKE_SOURCE_DIR}/res/messages.txt ${LAUNCHER_MESSAGES_RC} ${LAUNCHER_MESSAGES_CPP}
          ${LAUNCHER_MESSAGE_IDS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_messages.py ${CMAKE_SOURCE_DIR}/res/messages.txt
  COMMENT "Generating the message tables"
  VERBATIM)
add_custom_target(launcher_messages
  DEPENDS ${LAUNCHER_MESSAGES_RC} ${LAUNCHER_MESSAGES_CPP} ${LAUNCHER_MESSAGE_IDS})

# The version the launcher names in its decision trace.
configure_file(${CMAKE_SOURCE_DIR}/cmake/launcher_version.h.in ${LAUNCHER_GENERATED_DIR}/core/launcher_version.h
               @ONLY)
