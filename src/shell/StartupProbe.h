#pragma once

#include <QObject>

class QWidget;

// Start-up measurement for the start-up benchmark. When the environment variable
// PELMAR_STARTUP_PROBE is set, the first completed paint of the watched window prints
// "startup-painted <monotonic ns> <process CPU ns>" on standard output and ends the process at
// once. Without the variable it does nothing.
class StartupProbe final : public QObject {
public:
    static constexpr char environmentVariable[] = "PELMAR_STARTUP_PROBE";

    // Watches `window` when the variable is set.
    static void watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StartupProbe(QObject* parent);
    void report();

    bool m_reported = false;
};
