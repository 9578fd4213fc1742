// The files of a run in the page, beyond what every platform gives: the
// inputs are the files the listener chose, which the page reads for the
// run; the load file is held in memory, for the page to save.
#pragma once

#include <cstddef>
#include <span>

namespace ravo {

// Whether the run created VUVORUZ.OUT: after a failure before that, there
// is none to offer.
bool LoadFileCreated();

// The bytes of VUVORUZ.OUT, in the order written: part `index` of
// LoadFileParts() of them, each but the last one full.
std::size_t LoadFileParts();
std::span<const char> LoadFilePart(std::size_t index);

}  // namespace ravo
