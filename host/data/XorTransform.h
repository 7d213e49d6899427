#pragma once

#include <cstdint>

// The byte transform of record log entries: every byte is XOR-ed with the length when it is
// below 255, else with 255. Applying it twice restores the data.
void XorTransform(uint8_t* data, int32_t length);
