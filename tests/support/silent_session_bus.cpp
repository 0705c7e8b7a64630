/*
 * Serves the silent bus on its own thread. serve polls a wake pipe, the listening socket and every
 * client, and reads what clients send without replying. Each client is counted once, the first
 * time it sends anything, and waitForNextSpeaker waits on that count under the mutex. The
 * destructor writes one byte to the wake pipe so serve returns and the thread can be joined.
 */
#include "silent_session_bus.h"

#include "util/unix_socket.h"

#include <poll.h>
#include <unistd.h>

SilentSessionBus::SilentSessionBus(std::string socketPath)
    : m_path(std::move(socketPath)), m_listener(UnixSocket::listenAt(m_path)) {
    FileDescriptor::MakePipe(m_wakeRead, m_wakeWrite);
    m_thread = std::thread([this] { serve(); });
}

SilentSessionBus::~SilentSessionBus() {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite.get(), &byte, 1);
    m_thread.join();
}

void SilentSessionBus::waitForNextSpeaker() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Speakers counted since the previous call satisfy this at once, and several new speakers are
    // all used up by one call, since the seen count jumps to the total.
    m_spoken.wait(lock, [this] { return m_speakers > m_speakersSeen; });
    m_speakersSeen = m_speakers;
}

void SilentSessionBus::serve() {
    for (;;) {
        std::vector<pollfd> watched{{m_wakeRead.get(), POLLIN, 0}, {m_listener.get(), POLLIN, 0}};
        for (const Client& client : m_clients)
            watched.push_back({client.socket.get(), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents != 0)
            return;
        // Client events are copied before accepting, because acceptAll appends clients whose
        // sockets were not polled; readClients treats their missing entries as not readable.
        std::vector<short> events;
        for (std::size_t i = 2; i < watched.size(); ++i)
            events.push_back(watched[i].revents);
        readClients(events);
        if (watched[1].revents != 0 && !acceptAll())
            return;
    }
}

bool SilentSessionBus::acceptAll() {
    for (;;) {
        FileDescriptor client;
        switch (UnixSocket::accept(m_listener.get(), client)) {
        case UnixSocket::Accept::Connection:
            m_clients.push_back(Client{std::move(client)});
            break;
        case UnixSocket::Accept::None:
            return true;
        case UnixSocket::Accept::Failed:
            return false;
        }
    }
}

void SilentSessionBus::readClients(const std::vector<short>& events) {
    std::vector<Client> open;
    for (std::size_t i = 0; i < m_clients.size(); ++i) {
        Client& client = m_clients[i];
        std::string words;
        if (i < events.size() && events[i] != 0 &&
            UnixSocket::receive(client.socket.get(), words, 0) == UnixSocket::Read::Closed)
            continue;
        if (!words.empty() && !client.spoke) {
            client.spoke = true;
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_speakers;
            m_spoken.notify_all();
        }
        open.push_back(std::move(client));
    }
    m_clients = std::move(open);
}
