// tracker: the game server, and the release signing tools beside it.

#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "foundations/windows1250.h"
#include "tracker/http/http_server.h"
#include "tracker/http/site_content.h"
#include "tracker/main/add_user.h"
#include "tracker/main/export_games.h"
#include "tracker/main/heap_trim.h"
#include "tracker/main/release_signing.h"
#include "tracker/main/service_wiring.h"
#include "tracker/main/tracker_options.h"

namespace {

using namespace dorva::tracker;

// Every connection is a descriptor; the usual soft limit of 1024 would cap
// the server far below its connection cap.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int Serve(const ServeOptions& options, const sigset_t& stopSignals) {
    SiteContent site;
    if (!options.package.empty()) site.package = LoadPackage(options.package);
    if (!options.programs.empty()) site.programs = LoadPrograms(options.programs);
    RaiseDescriptorLimit();

    // Declared first, so that it is flushed after everything that logs has ended.
    BufferedLog buffered(StandardErrorLog());
    const LogSink log = buffered.Sink();
    const auto service = MakeGameService(options, log);
    site.archive = &service->Archive();
    const Router router(service->Handler(), std::move(site));
    HttpServerOptions serverOptions;
    serverOptions.host = options.host;
    serverOptions.port = options.port;
    serverOptions.maxConnections = options.maxConnections;
    serverOptions.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    serverOptions.trustedProxies = options.trustedProxies;
    HttpServer server(router, serverOptions, log);
    server.Start();

    const bool ipv6 = options.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + options.host + "]" : options.host;
    std::printf("listening on http://%s:%u\n", host.c_str(), static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    buffered.Flush();  // the start-up notes

    // The main thread waits for a stop signal and gives the service its
    // ticks in between.
    HeapTrimmer trimmer = ProcessHeapTrimmer();
    const timespec second{1, 0};
    while (::sigtimedwait(&stopSignals, nullptr, &second) < 0) {
        try {
            service->Tick();
        } catch (const std::exception& error) {
            log(std::string("tick failed: ") + error.what() + "\n");
        }
        trimmer.Tick();
        buffered.Flush();
    }
    server.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Blocked before any thread starts, so that every thread inherits the
    // mask and the signals reach only the wait in Serve.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // The players list and the replies that carry it are rebuilt whole on
    // every change; with glibc's growing mmap threshold their freed blocks
    // stay in the heap. Large blocks from mmap go back to the system at once.
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // A client that hangs up must cost an error code, not the process.
    ::signal(SIGPIPE, SIG_IGN);

    TrackerCommand command;
    try {
        command = ParseTrackerCommand(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "tracker: " << error.what() << "\n" << kTrackerUsage;
        return 2;
    }
    try {
        if (std::holds_alternative<HelpCommand>(command)) {
            std::cout << kTrackerUsage;
            return 0;
        }
        if (const auto* keygen = std::get_if<KeygenCommand>(&command)) {
            WriteKeyPair(keygen->keyFile);
            return 0;
        }
        if (const auto* sign = std::get_if<SignCommand>(&command)) {
            SignPackage(sign->keyFile, sign->package);
            return 0;
        }
        // The database and its log hold password hashes and private messages:
        // whatever the server or add-user creates is the owner's only.
        ::umask(077);
        if (const auto* addUser = std::get_if<AddUserCommand>(&command)) {
            AddUser(*addUser, STDIN_FILENO, STDERR_FILENO);
            std::cout << "registered " << dorva::Cp1250ToUtf8(addUser->name) << "\n";
            return 0;
        }
        if (const auto* exporting = std::get_if<ExportCommand>(&command)) {
            ExportGames(*exporting, std::cout, std::cerr);
            return 0;
        }
        return Serve(std::get<ServeOptions>(command), stopSignals);
    } catch (const std::exception& error) {
        std::cerr << "tracker: " << error.what() << "\n";
        return 1;
    }
}
