#pragma once

#include <QNetworkAccessManager>

// The process-wide manager, made on first use and owned by the application object. Its replies
// would go with it unfinished, and the tasks awaiting them would never end: they are cancelled
// first.
class SharedNetworkAccessManager final : public QNetworkAccessManager {
public:
    static QNetworkAccessManager* instance();
    // None before the first use or once it is gone.
    static QNetworkAccessManager* existing();

    ~SharedNetworkAccessManager() override;

private:
    explicit SharedNetworkAccessManager(QObject* parent);
};
