#pragma once

// The choice of the keys and devices lists' status filter: every row, the active ones or the
// locked ones. It is a value; only the filter's segments turn it into a word, to draw it.
enum class StatusFilter { all, active, locked };
