#pragma once

class QNetworkReply;

// The replies of the GUI thread waiting for their answer, so that a quitting application can
// end them.
class PendingReplies {
public:
    static void add(QNetworkReply* reply);
    static void remove(QNetworkReply* reply);
    // Cancels every reply still waiting; false when there was none.
    static bool cancelAll();
};
