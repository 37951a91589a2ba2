#include "params/linearisation.h"

#include <algorithm>
#include <iterator>

uint16_t LinearisationTable[kLinearisationTableSize];

void ClearLinearisationTable() {
    std::fill(std::begin(LinearisationTable), std::end(LinearisationTable), 0);
}
