/*
 * Fills the x tables; FillVideoAxisTable must come after FillDisplayTables, which would set the
 * VIDEO step back to 4.
 */
#include "display/display_tables.h"

double videoAxisTable[kProfileSamples];
double dataAxisTable[kProfileSamples];

void FillDisplayTables() {
    for (int i = 0; i < kProfileSamples; ++i) {
        videoAxisTable[i] = 4.0 * i;
        dataAxisTable[i] = i;
    }
}

void FillVideoAxisTable(int step) {
    for (int i = 0; i < kProfileSamples; ++i) videoAxisTable[i] = static_cast<double>(i * step);
}
