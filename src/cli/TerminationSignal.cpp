#include "TerminationSignal.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ruvo::cli {

#ifdef Q_OS_UNIX

namespace {

// Every signal whose default action ends the tool without a fault of its own:
// a closed terminal (SIGHUP), a reader that went away (SIGPIPE), a timer or a
// script's kill. Faults (SIGSEGV, SIGBUS, ...) are left to their default.
constexpr std::array terminating{SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM, SIGUSR1,
                                 SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO};

int pipeEnds[2] = {-1, -1};
std::array<struct sigaction, terminating.size()> previous;
std::array<bool, terminating.size()> taken{};

void onSignal(int)
{
    const char byte = 1;
    // Only what is async-signal-safe here: the event loop does the rest.
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &byte, 1);
}

} // namespace

TerminationSignal::TerminationSignal()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(pipeEnds[1], &byte, 1);
        Q_EMIT received();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < terminating.size(); ++i) {
        taken[i] = false;
        if (sigaction(terminating[i], nullptr, &previous[i]) != 0)
            continue;
        // A signal ignored by whoever started us stays ignored ("nohup ruvo-cli send").
        if (previous[i].sa_handler == SIG_IGN && terminating[i] != SIGPIPE)
            continue;
        taken[i] = sigaction(terminating[i], &action, nullptr) == 0;
    }
}

TerminationSignal::~TerminationSignal()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < terminating.size(); ++i) {
        if (taken[i])
            sigaction(terminating[i], &previous[i], nullptr);
    }
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

#else

TerminationSignal::TerminationSignal() = default;
TerminationSignal::~TerminationSignal() = default;

#endif

} // namespace ruvo::cli
