// Must not compile: each FAULT is a table record<>() refuses.
#include "writers/record.hpp"

using namespace cobranca::writers;

#ifndef FAULT
#define FAULT 0
#endif

#if FAULT == 0  // the sound table, so that a failure below is the table's
constexpr auto r = record<10>({{1, 1, lit("0")}, {2, 9, blanks()}});
#elif FAULT == 1  // gap
constexpr auto r = record<10>({{1, 1, lit("0")}, {3, 8, blanks()}});
#elif FAULT == 2  // overlap
constexpr auto r = record<10>({{1, 2, lit("01")}, {2, 9, blanks()}});
#elif FAULT == 3  // wrong total width
constexpr auto r = record<400>({{1, 1, lit("0")}, {2, 9, blanks()}});
#elif FAULT == 4  // literal of the wrong length
constexpr auto r = record<10>({{1, 3, lit("0")}, {4, 7, blanks()}});
#endif

int main() { return static_cast<int>(r.fields.size()) - 2; }
