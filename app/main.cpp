// dorva: the five-in-a-row client.

#include <QApplication>
#include <QMetaObject>
#include <string>
#include <vector>

#include "app/client.h"
#include "platform/build_settings.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Closing the window is not the end: the program waits for the answer to
    // "ODCHOD" and ends through the client.
    QApplication::setQuitOnLastWindowClosed(false);

    dorva::ClientOptions options;
    options.programFolder = QCoreApplication::applicationDirPath().toStdString();
    options.serverUrl = dorva::BuildSettings::Read().serverUrl;
    options.endProgram = [&app] {
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    dorva::Client client(std::move(options));

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    client.Start(arguments);
    if (client.process().Ended()) return 0;
    return QApplication::exec();
}
