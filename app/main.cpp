// dorva: the five-in-a-row client.

#include <QApplication>
#include <QMetaObject>
#include <QtDebug>
#include <string>
#include <vector>

#include "app/client.h"
#include "makermenu/widgets/qt_maker_settings.h"
#include "platform/build_settings.h"
#include "platform/extra_certificates.h"
#include "platform/start_window.h"
#include "platform/termination_signals.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Closing the window is not the end: the program waits for the answer to
    // "ODCHOD" and ends through the client.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before any connection: every TLS connection of the program takes them.
    dorva::TrustExtraCertificates(dorva::ExtraCertificateSources::FromEnvironment(),
                                  [](const QString& line) { qInfo().noquote() << line; });

    dorva::ClientOptions options;
    options.programFolder = QCoreApplication::applicationDirPath().toStdString();
    const dorva::BuildSettings settings = dorva::BuildSettings::Read();
    options.serverUrl = settings.serverUrl;
    options.makerUrl = settings.makerUrl;
    options.makerSettingsFile = dorva::QtMakerSettings::UserFile().toStdString();
    options.updatePubKey = settings.updatePubKey;
    options.endProgram = [&app] {
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    dorva::Client client(std::move(options));

    // A restarting copy starts its successor minimised; start-up may then
    // still set the state the restart record keeps.
    if (dorva::TakeStartMinimised()) client.Window().SetWindowState(dorva::WindowState::Minimised);

    // A termination signal closes the client as its window's close does.
    // One that comes while the client is already on its way out (closed,
    // waiting for the answer to "ODCHOD", restarting) changes nothing: the
    // settings are saved and the farewell is under way, and a terminal's
    // Ctrl+C followed by the run script's SIGTERM must not cut it short.
    dorva::TerminationSignals termination;
    QObject::connect(&termination, &dorva::TerminationSignals::Received, &app, [&client](int) {
        if (client.ReplyDispatcher().ShuttingDown() || client.Process().Ended()) return;
        client.Window().close();
    });

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    client.Start(arguments);
    if (client.Process().Ended()) return 0;
    return QApplication::exec();
}
