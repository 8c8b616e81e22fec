#pragma once

// Ends the transport before the application object's children go: from then on no thread gets
// events, and Qt's network threads could no longer end the transfers aborted with it.
class TransportShutdown {
public:
    // Registers the end with the application of the moment, once per application (a new
    // application registers again).
    static void closeWithTheApplication();

private:
    // Cancels every request still waiting, then lets go of the network thread and the
    // process-wide manager.
    static void close();
};
