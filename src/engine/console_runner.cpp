#include "engine/console_runner.h"

#include "engine/child_process.h"
#include "engine/console_run_error.h"
#include "util/file_descriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const NotFoundMessage = "Could not find file ";
const char* const NotSupportedMessage = "Executable image is not a supported type";

[[noreturn]] void raiseSystemError(int error) {
    throw ConsoleRunError(std::strerror(error));
}

enum class Candidate { Missing, NotSupported, Runnable };

bool hasProgramSignature(const std::string& path) {
    char head[4] = {};
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // A file that cannot be looked at for want of descriptors is no wrong kind of file.
    if (file.get() < 0 && (errno == EMFILE || errno == ENFILE))
        raiseSystemError(errno);
    if (file.get() < 0 || ::read(file.get(), head, sizeof head) < 2)
        return false;
    return std::memcmp(head,
                       "\x7f"
                       "ELF",
                       4) == 0 ||
           std::memcmp(head, "#!", 2) == 0;
}

// A file is run only when the system can execute it by itself: an ELF program or a
// "#!" script. Anything else would need a shell's fallback, which the runner never uses.
Candidate examine(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return Candidate::Missing;
    if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0 || !hasProgramSignature(path))
        return Candidate::NotSupported;
    return Candidate::Runnable;
}

std::vector<std::string> searchFolders() {
    const char* path = std::getenv("PATH");
    const std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (;;) {
        const auto colon = list.find(':', start);
        const std::string folder = list.substr(start, colon - start);
        folders.push_back(folder.empty() ? "." : folder);
        if (colon == std::string::npos)
            return folders;
        start = colon + 1;
    }
}

// Descriptors held back for starting a program: a process that has run out of them
// (a flood of connections, say) can still start its encoder. The descriptor table is the
// process's own, so the reserve is too.
class DescriptorReserve {
public:
    static DescriptorReserve& ofThisProcess() {
        static DescriptorReserve reserve;
        return reserve;
    }
    void take() {
        m_taken = true;
        fill();
    }
    // Back to its size, as far as descriptors are free, once it has been taken.
    void fill() {
        while (m_taken && m_descriptors.size() < ConsoleRunner::ReservedDescriptors) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            m_descriptors.push_back(fd);
        }
    }
    void release() {
        for (const int fd : m_descriptors)
            ::close(fd);
        m_descriptors.clear();
    }

private:
    std::vector<int> m_descriptors;
    bool m_taken = false;
};

// Gives the reserve up for one start and takes back what is free again after it.
class ReserveReleased {
public:
    ReserveReleased() { DescriptorReserve::ofThisProcess().release(); }
    ~ReserveReleased() { DescriptorReserve::ofThisProcess().fill(); }
    ReserveReleased(const ReserveReleased&) = delete;
    ReserveReleased& operator=(const ReserveReleased&) = delete;
};

} // namespace

void ConsoleRunner::ReserveDescriptors() {
    DescriptorReserve::ofThisProcess().take();
}

std::string ConsoleRunner::findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        const Candidate found = examine(program);
        if (found == Candidate::Missing)
            throw ConsoleRunError(NotFoundMessage + program);
        if (found == Candidate::NotSupported)
            throw ConsoleRunError(NotSupportedMessage);
        return program;
    }
    bool sawUnsupported = false;
    if (!program.empty()) {
        for (const std::string& folder : searchFolders()) {
            const std::string path = folder + "/" + program;
            const Candidate found = examine(path);
            if (found == Candidate::Runnable)
                return path;
            sawUnsupported = sawUnsupported || found == Candidate::NotSupported;
        }
    }
    if (sawUnsupported)
        throw ConsoleRunError(NotSupportedMessage);
    throw ConsoleRunError(NotFoundMessage + program);
}

ConsoleRunner::Started ConsoleRunner::Start(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            std::optional<int> niceValue) {
    const ReserveReleased reserveReleased;
    const std::string path = findProgram(program);
    Started started;
    FileDescriptor writeEnd;
    if (const int error = FileDescriptor::MakePipe(started.output, writeEnd))
        raiseSystemError(error);
    started.child = std::make_unique<ChildProcess>(path, arguments, writeEnd.get(), niceValue);
    // Reading ends when the child and everything it started have closed the pipe, so
    // this process keeps no write end of its own: it closes here.
    return started;
}

ConsoleRunner::Started ConsoleRunner::StartPipeline(const Decoder& decoder,
                                                    const std::string& program,
                                                    const std::vector<std::string>& arguments,
                                                    std::optional<int> niceValue) {
    const ReserveReleased reserveReleased;
    const std::string decoderPath = findProgram(decoder.program);
    const std::string path = findProgram(program);
    Started started;
    FileDescriptor outputWrite, audioRead, audioWrite, errorsWrite;
    for (auto [read, write] :
         {std::pair{&started.output, &outputWrite}, std::pair{&audioRead, &audioWrite},
          std::pair{&started.decoderErrors, &errorsWrite}})
        if (const int error = FileDescriptor::MakePipe(*read, *write))
            raiseSystemError(error);
    started.child = std::make_unique<ChildProcess>(
        path, arguments,
        ChildProcess::Streams{audioRead.get(), outputWrite.get(), outputWrite.get()}, niceValue);
    // The encoder's group exists once its start has returned. Should the decoder not
    // start, the encoder goes with `started` and the audio pipe's write end.
    started.decoder = std::make_unique<ChildProcess>(
        decoderPath, decoder.arguments,
        ChildProcess::Streams{-1, audioWrite.get(), errorsWrite.get(), started.child->processId()},
        niceValue);
    // The encoder sees the end of the audio only when no write end is left here.
    return started;
}
