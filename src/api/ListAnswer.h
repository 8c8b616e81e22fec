#pragma once

#include <QByteArray>

// A list answer of the service as it arrived, not yet read into records of type T: its bytes
// and their digest, both made ready on a worker thread. The store reads the bytes only when the
// digest differs from that of the list it shows, so an unchanged list costs neither a decode nor
// a compare. Answers with the same digest have the same bytes.
template <typename T> struct ListAnswer {
    QByteArray digest;
    QByteArray body;
};
