#pragma once

struct SampleData;

// A large account for trying the console and measuring it: generated packages, keys, devices
// and accounts up to the given totals, with names in Vietnamese and English, unique key codes,
// dates over several years, and a share of locked and expired keys. Deterministic, so that every
// run serves the same data.
namespace SampleScale {

// Adds records until the data holds `count` keys, `count` devices, count/10 packages and
// count/10 accounts, the records already there included.
void scaleTo(SampleData& data, int count);

} // namespace SampleScale
