#pragma once
// How the client starts, restarts and ends: Program_Start, the restart
// window frmRestart (its Restart flag and tmrRestart), and the departure
// "ODCHOD" that the main window's close sequence sends.

#include <string>
#include <vector>

#include "foundations/db_file.h"
#include "serverlink/dispatcher.h"
#include "serverlink/ports/client_ports.h"
#include "serverlink/ports/lobby_timers_port.h"
#include "serverlink/ports/session_port.h"
#include "serverlink/server_measures.h"
#include "serverlink/task_executor.h"
#include "serverlink/task_queue.h"

namespace dorva {

class ClientLifecycle {
public:
    // Installs the restart on the dispatcher's tmrRestart. Every reference
    // must outlive the lifecycle.
    ClientLifecycle(TaskQueue& queue, TaskExecutor& executor, Dispatcher& dispatcher, SessionPort& session,
                    LobbyTimersPort& lobby, ServerMeasures& measures, ClientPorts ports, DbStore& settings);

    // Program_Start; `arguments` are the command line's, without the program.
    // Exactly one "/n" is update mode. May end the program through the
    // process port (another copy runs, an update was handed over).
    void ProgramStart(const std::vector<std::string>& arguments);

    // The last step of the main window's close sequence (not in update mode,
    // not during a restart): ShuttingDown set and "ODCHOD" queued, signed.
    void Departure();

    // Writes the restart record "RSTR".
    void SaveRestartState();

    bool UpdateMode() const { return updateMode_; }
    // frmRestart's Restart: 1 while a restart is under way.
    int Restart() const { return restart_; }
    // The enciphered password of the last entry or sign-in attempt.
    const std::string& PasswordCipher() const { return passwordCipher_; }
    void SetPasswordCipher(std::string cipher) { passwordCipher_ = std::move(cipher); }

private:
    void StartUpdateMode();
    void QueueEntry();
    void RestartTick();

    TaskQueue& queue_;
    TaskExecutor& executor_;
    Dispatcher& dispatcher_;
    SessionPort& session_;
    LobbyTimersPort& lobby_;
    ServerMeasures& measures_;
    ClientPorts ports_;
    DbStore& settings_;

    bool updateMode_ = false;
    int restart_ = 0;
    std::string passwordCipher_;
};

}  // namespace dorva
