// The record a crossword cell or a keyboard key is built from.
#pragma once
#include <cstdint>

struct TZ_BOX_PARA {
  char text[4] = {};  // a cell's Chinese character (3 bytes), or a key's letter
  char sm[4] = {};    // a cell's accepted initial
  char sm2[4] = {};   // a shared cell's second accepted initial, else empty
  int32_t x = 0;      // grid column of a cell
  int32_t y = 0;      // grid row of a cell, 0 at the bottom
};
