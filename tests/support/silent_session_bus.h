#pragma once

#include "util/file_descriptor.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A session bus that takes every connection and reads what its clients send, but never
// answers a word: what a hung bus daemon looks like to a client. Served on a thread of
// its own at a socket path, for as long as the object lives.
class SilentSessionBus {
public:
    explicit SilentSessionBus(std::string socketPath);
    ~SilentSessionBus();
    SilentSessionBus(const SilentSessionBus&) = delete;
    SilentSessionBus& operator=(const SilentSessionBus&) = delete;

    // The value for DBUS_SESSION_BUS_ADDRESS.
    std::string address() const { return "unix:path=" + m_path; }
    // Waits until one more client than at the last call has said something (it now waits
    // for an answer).
    void waitForNextSpeaker();

private:
    void serve();
    // Takes every waiting connection; false when the listener failed.
    bool acceptAll();
    // Reads from every readable client and forgets the ones that hung up.
    void readClients(const std::vector<short>& events);

    std::string m_path;
    FileDescriptor m_listener;
    FileDescriptor m_wakeRead;
    FileDescriptor m_wakeWrite;
    struct Client {
        FileDescriptor socket;
        bool spoke = false;
    };
    std::vector<Client> m_clients;
    std::mutex m_mutex;
    std::condition_variable m_spoken;
    std::size_t m_speakers = 0;
    std::size_t m_speakersSeen = 0;
    std::thread m_thread;
};
