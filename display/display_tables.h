// X axes of the VIDEO and DATA graphs.
#pragma once

inline constexpr int kProfileSamples = 256;

extern double videoAxisTable[kProfileSamples];
extern double dataAxisTable[kProfileSamples];

// videoAxisTable[i] = 4 i, dataAxisTable[i] = i.
void FillDisplayTables();
// videoAxisTable[i] = i x step: the identified sensor's position range over the profile.
void FillVideoAxisTable(int step);
