# Sanitizer and fuzzing builds, each configured into a build folder of its own (sanitize.sh, fuzz.sh). Every target of
# such a build (engine modules, plugin modules, the maker's libraries, tests and programs) is compiled and linked with
# the same sanitizers: objects, delegates and callbacks cross module boundaries all the time, and a sanitizer only sees
# memory and types that instrumented code handled.
#
#   -DNORVO_SANITIZE=address,undefined  AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer
#   -DNORVO_SANITIZE=thread             ThreadSanitizer
#   -DNORVO_FUZZ=ON                     libFuzzer's coverage with address and undefined, and the fuzz targets (clang)
#
# Every report stops the process (-fno-sanitize-recover), so a test that trips one fails rather than passing on.

set(NORVO_SANITIZE "" CACHE STRING "Sanitizers to build every target with (address,undefined or thread); empty for none")
option(NORVO_FUZZ "Build the fuzz targets under Tests/Fuzz with libFuzzer (clang), address and undefined" OFF)

set(NORVO_SANITIZERS "${NORVO_SANITIZE}")
if(NORVO_FUZZ)
	if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
		message(FATAL_ERROR "The fuzz targets need clang (libFuzzer); configure with -DCMAKE_CXX_COMPILER=clang++")
	endif()
	if(NORVO_SANITIZERS STREQUAL "")
		set(NORVO_SANITIZERS "address,undefined")
	endif()
endif()

if(NOT NORVO_SANITIZERS STREQUAL "")
	add_compile_options(-fsanitize=${NORVO_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer
		# Line tables only: reports name files and lines, at a fraction of full debug info's build time.
		-g1)
	add_link_options(-fsanitize=${NORVO_SANITIZERS})
	if(NORVO_FUZZ)
		# Coverage for libFuzzer everywhere; only the fuzz targets link its driver (-fsanitize=fuzzer).
		add_compile_options(-fsanitize=fuzzer-no-link)
	endif()
endif()
