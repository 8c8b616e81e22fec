#pragma once

// Where a list of the store stands since sign-in. A list screen shows its empty state only for a
// list that arrived empty: before that it would tell the user the account has nothing.
enum class ListArrival {
    // Not here yet; a load is running that will bring it.
    loading,
    // Not here, and nothing is loading it: the load that would have brought it failed.
    missing,
    // The service's answer arrived (it may be empty).
    arrived,
};
