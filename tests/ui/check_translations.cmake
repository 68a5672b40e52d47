# Every text a user reads has its English translation: a copy of the
# English .ts file is brought up to date with the sources, and no message
# in it may be left unfinished (a new text, or one whose source changed).
# With -DLANGUAGE=ru -DPLURALS_ONLY=ON the same holds of the Russian forms
# of the texts with a count.
# Run as: cmake -DLUPDATE=... -DSOURCES=<src/ui> -DTS=<korvel_en.ts> -DWORK=<dir> -P check_translations.cmake
if(NOT LANGUAGE)
  set(LANGUAGE en)
endif()
set(only)
if(PLURALS_ONLY)
  set(only -pluralonly)
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${TS}" DESTINATION "${WORK}")
get_filename_component(name "${TS}" NAME)
execute_process(COMMAND "${LUPDATE}" -silent ${only} -source-language ru -target-language ${LANGUAGE} -no-obsolete
                        -I "${SOURCES}/.." "${SOURCES}" -ts "${WORK}/${name}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${out}${err}")
endif()
file(READ "${WORK}/${name}" text)
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"unfinished\"" untranslated "${text}")
if(untranslated)
  string(REPLACE ";" "\n" untranslated "${untranslated}")
  message(FATAL_ERROR "texts without a translation (update ${name}):\n${untranslated}")
endif()
