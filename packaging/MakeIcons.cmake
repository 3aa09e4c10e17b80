# cmake -DFFMPEG=... -DSTILL=still.png -DOUT=folder -DSIZES=64,128,256 -P MakeIcons.cmake
# The middle square of the picture between the letterbox bands (568 rows of
# a 1024x768 still, from row 100), scaled to each size as OUT/SIZE/afterglow.png.
string(REPLACE "," ";" SIZES "${SIZES}")
foreach(size ${SIZES})
  file(MAKE_DIRECTORY ${OUT}/${size})
  execute_process(
    COMMAND ${FFMPEG} -loglevel error -nostdin -y -i ${STILL} -vf crop=568:568:228:100,scale=${size}:${size}:flags=lanczos
            -frames:v 1 ${OUT}/${size}/afterglow.png
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ffmpeg could not make the ${size} px icon from ${STILL}")
  endif()
endforeach()
