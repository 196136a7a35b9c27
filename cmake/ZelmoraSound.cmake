# Sound without a sound card, for the tests that play sound for real: a HOME for their Wine
# whose .asoundrc points ALSA's default device at its null device, which accepts audio and
# discards it. With it Wine's DirectSound finds a device and its MCI plays MP3 (decoded by
# GStreamer); without it both run silent.
include_guard(GLOBAL)

file(WRITE ${CMAKE_BINARY_DIR}/null-sound-home/.asoundrc "pcm.!default { type null }\n")

# zelmora_null_sound(test...): those tests run Wine with that HOME.
function(zelmora_null_sound)
  if(ZELMORA_RUN_TESTS)
    foreach(test ${ARGN})
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/null-sound-home")
    endforeach()
  endif()
endfunction()
