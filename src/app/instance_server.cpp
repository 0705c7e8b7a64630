#include "app/instance_server.h"

#include "app/hand_off_codec.h"
#include "util/program_paths.h"

#include <QLocalSocket>
#include <QWidget>
#include <memory>

InstanceServer::InstanceServer(QWidget* mainWindow, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

bool InstanceServer::listen(const std::string& socketPath) {
    const QString path = QString::fromStdString(socketPath);
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void InstanceServer::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<std::string>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
        const QByteArray data = socket->readAll();
        buffer->append(data.constData(), static_cast<std::size_t>(data.size()));
        HandOffCodec::Message message;
        for (;;) {
            const HandOffCodec::Take taken = HandOffCodec::take(*buffer, message);
            if (taken == HandOffCodec::Take::Incomplete)
                return;
            if (taken == HandOffCodec::Take::Invalid) {
                socket->abort();
                return;
            }
            if (message.kind == HandOffCodec::Identify) {
                answer(socket, HandOffCodec::Executable, ProgramPaths::currentExecutable());
                answer(socket, HandOffCodec::MainWindow, m_mainWindow->metaObject()->className());
            } else if (message.kind == HandOffCodec::Names) {
                std::vector<std::string> names;
                if (!HandOffCodec::decodeNames(message.payload, names)) {
                    socket->abort();
                    return;
                }
                emit activated();
                emit handOffReceived(names);
                answer(socket, HandOffCodec::Acknowledge, std::string());
            }
        }
    });
}

void InstanceServer::answer(QLocalSocket* socket, char kind, const std::string& payload) {
    const std::string message = HandOffCodec::encode(kind, payload);
    socket->write(message.data(), static_cast<qint64>(message.size()));
    socket->flush();
}
