#pragma once

#include <QObject>
#include <QTimer>

// A single-shot wait that a component ends a short confirmation with. It runs on a QTimer; a test
// hands the component a subclass that only records start() and stop() and times out when the test
// says so, so what the component does at the end of the wait does not hang on the machine's speed.
class OneShotTimer : public QObject {
    Q_OBJECT

public:
    explicit OneShotTimer(QObject* parent = nullptr);

    // Starts the wait, or starts it again from the beginning when it is running.
    virtual void start(int milliseconds);
    virtual void stop();
    virtual bool isActive() const;

Q_SIGNALS:
    void timeout();

private:
    QTimer m_timer;
};
