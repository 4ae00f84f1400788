// The random draws of the games' deals; a model takes the source handed in, so tests fix it.
#pragma once
#include <functional>

void g_randomArr(int* arr, int n);
// count distinct numbers of 0 .. range-1 into a; count <= range.
void g_getUnReaptRandNum(int range, int count, int* a);
// The same draws from a source handed in (the game hands in lrand48, tests a fixed sequence).
using RandomSource = std::function<long()>;
void g_randomArr(int* arr, int n, const RandomSource& rnd);
void g_getUnReaptRandNum(int range, int count, int* a, const RandomSource& rnd);
// lrand48 as a RandomSource.
long g_lrand48();
// Reseeds the generator from the engine's wall clock, in seconds.
void g_srandByClock();
