# Checks that FILE is a 1360 x 1024 binary PGM with a picture in it.
file(SIZE ${FILE} size)
if(NOT size EQUAL 1392657)
  message(FATAL_ERROR "${FILE}: ${size} bytes, expected 1392657")
endif()
file(READ ${FILE} header LIMIT 17)
if(NOT header STREQUAL "P5\n1360 1024\n255\n")
  message(FATAL_ERROR "${FILE}: not a 1360 x 1024 PGM header")
endif()
# The camera's first row is the picture's bottom row, the file's last; on the simulated chart it
# holds a horizontal ramp.
math(EXPR bottom_row "17 + 1023 * 1360")
file(READ ${FILE} last_row OFFSET ${bottom_row} LIMIT 1360 HEX)
string(SUBSTRING ${last_row} 0 2 darkest)
string(SUBSTRING ${last_row} 2700 2 brightest)
if(darkest STREQUAL brightest)
  message(FATAL_ERROR "${FILE}: the bottom row is flat, expected the chart's ramp")
endif()
